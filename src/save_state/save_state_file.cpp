// What the save-state file does the same on every system: the loops that read and write whole
// ranges, the lengthening and the taking of blocks.
#include "save_state/save_state_file.h"

#include <algorithm>

#include "common/failure.h"

namespace questmoor {

SaveStateFile SaveStateFile::open(FileSystem& system, std::string_view name, Creation creation) {
  return SaveStateFile(system.open(name, creation));
}

std::vector<std::uint8_t> SaveStateFile::readWhole(std::size_t offset, std::size_t length,
                                                   PastTheEnd pastTheEnd) const {
  std::vector<std::uint8_t> bytes(length, 0);
  std::size_t done = 0;
  while (done < length) {
    const std::size_t got = file_->readAt(offset + done, std::span(bytes).subspan(done));
    if (got == 0) {
      if (pastTheEnd == PastTheEnd::isAFailure) throw Failure(message::deviceIoError);
      break;  // end of file: the rest reads as 0
    }
    done += got;
  }
  return bytes;
}

std::vector<std::uint8_t> SaveStateFile::readRange(std::size_t offset, std::size_t length) const {
  return readWhole(offset, length, PastTheEnd::readsAsZero);
}

std::vector<std::uint8_t> SaveStateFile::readExisting(std::size_t offset,
                                                      std::size_t length) const {
  return readWhole(offset, length, PastTheEnd::isAFailure);
}

std::size_t SaveStateFile::makeRoomFor(std::size_t size, std::span<const std::uint8_t> fill) {
  const std::size_t oldSize = file_->sizeAllowingGrowthTo(size);
  if (oldSize >= size) return oldSize;
  // Real bytes, not a hole: the blocks are taken now, so a full disk shows here, before any
  // field is changed, and the file goes back to its old length.
  std::vector<std::uint8_t> tail(size - oldSize, 0);
  if (fill.size() > oldSize) {
    const auto from = fill.subspan(oldSize, std::min(fill.size(), size) - oldSize);
    std::copy(from.begin(), from.end(), tail.begin());
  }
  try {
    write(oldSize, tail);
  } catch (const Failure&) {
    truncateTo(oldSize);
    throw;
  }
  return oldSize;
}

void SaveStateFile::takeBlocks(std::size_t offset, std::size_t length) {
  // Writing a span's own bytes back changes nothing in it, and takes the blocks of any hole under
  // it now: a full disk fails here, before the first changed byte. The span lies within the file
  // (made room for): a byte that does not read back is a failure, never a zero written over it.
  if (!file_->takeBlocks(offset, length)) write(offset, readExisting(offset, length));
}

void SaveStateFile::write(std::size_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) done += file_->writeAt(offset + done, bytes.subspan(done));
}

}  // namespace questmoor
