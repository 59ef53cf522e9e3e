// A save in its two phases: the file made ready for the fields without changing one, then the
// fields written, synced and read back, or the readying undone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "save_state/save_state_file.h"

namespace questmoor {

// A save in two phases. Preparing makes the file ready for the fields (lengthened to the last
// one, the disk blocks under them taken) without changing a field byte; then the caller looks at
// the file (look, the last step before the first field byte) and either commits (writes the
// fields, syncs and reads them back) or abandons (the lengthening undone, nothing written).
class PreparedSave {
 public:
  // Throws a Failure, with the lengthening undone, when the file cannot be made ready. A file
  // shorter than `restore` is lengthened with its bytes (a save state put back as it was
  // loaded), one shorter than the last field with zero bytes past that.
  explicit PreparedSave(SaveStateFile& file, std::span<const std::uint8_t> restore = {});
  PreparedSave(const PreparedSave&) = delete;
  PreparedSave& operator=(const PreparedSave&) = delete;
  // A save that is neither committed nor abandoned (a Failure on its way) is abandoned.
  ~PreparedSave();

  // The field bytes the file holds now, and its size before the save lengthened it.
  std::vector<std::uint8_t> fieldsOnDiskNow() const;
  std::size_t sizeBefore() const { return sizeBefore_; }
  // The size the file has from the preparing on.
  std::size_t sizeAfter() const { return std::max(sizeBefore_, sizeMade_); }
  // Writes the fields of the image, syncs and reads them back. Throws a Failure (the file then
  // keeps its new length: fields may hold the image's bytes).
  void commit(const std::vector<std::uint8_t>& image);
  // Nothing was written: the file goes back to its size.
  void abandon();

 private:
  SaveStateFile& file_;
  std::size_t sizeBefore_ = 0;
  std::size_t sizeMade_ = 0;  // the size the preparing lengthens the file to
  bool open_ = true;          // neither committed nor abandoned yet
};

}  // namespace questmoor
