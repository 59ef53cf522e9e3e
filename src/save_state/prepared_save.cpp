// The phases of a save: lengthening and taking the blocks, the look at the fields on disk, and
// the commit with its sync and read-back, or the lengthening undone.
#include "save_state/prepared_save.h"

#include <algorithm>
#include <span>

#include "common/failure.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_layout.h"

namespace questmoor {

PreparedSave::PreparedSave(SaveStateFile& file, std::span<const std::uint8_t> restore)
    : file_(file), sizeMade_(std::max(saveStateExtent, restore.size())) {
  sizeBefore_ = file_.makeRoomFor(sizeMade_, restore);
  try {
    // Every block under the bytes to be written is taken now, so a full disk stops the save
    // here, before any field changes, in a sparse file too.
    for (const ByteRun& span : fieldRuns(readGapAllowance))
      file_.takeBlocks(span.offset, span.length);
  } catch (const Failure&) {
    abandon();
    throw;
  }
}

PreparedSave::~PreparedSave() {
  if (open_) abandon();
}

std::vector<std::uint8_t> PreparedSave::fieldsOnDiskNow() const {
  return readFieldImage(file_);
}

void PreparedSave::abandon() {
  open_ = false;
  if (sizeBefore_ < sizeMade_) file_.truncateTo(sizeBefore_);
}

void PreparedSave::commit(const std::vector<std::uint8_t>& image) {
  // From the first field byte on, the lengthening stays: the fields past the old end may hold
  // what this save wrote.
  open_ = false;
  const auto fieldBytes = [&](const ByteRun& run) {
    return std::span(image).subspan(run.offset, run.length);
  };
  for (const ByteRun& run : fieldRuns(0)) file_.write(run.offset, fieldBytes(run));
  file_.sync();
  // Read back what the disk now holds, not what the page cache remembers: a device that
  // swallows writes must not pass for a save.
  SaveStateFile reader = file_.forReadBack();
  for (const ByteRun& span : fieldRuns(readGapAllowance)) {
    const auto stored = reader.readExisting(span.offset, span.length);
    for (const ByteRun& run : fieldRuns(0)) {
      if (run.offset < span.offset || run.end() > span.end()) continue;
      const auto expected = fieldBytes(run);
      if (!std::equal(expected.begin(), expected.end(),
                      stored.begin() + static_cast<std::ptrdiff_t>(run.offset - span.offset))) {
        throw Failure(message::deviceIoError);
      }
    }
  }
  // A file system that stores the file when it is closed fails here, after a write, a sync and
  // a read-back that all went through: the save is not done until both are let go of.
  reader.close();
  file_.close();
}

}  // namespace questmoor
