// The save-state file: opened by name through the System's FileSystem, read and written at byte
// offsets in whole ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "save_state/file_system.h"

namespace questmoor {

class SaveStateFile {
 public:
  // Opens a name as the FileSystem says. Throws a Failure.
  static SaveStateFile open(FileSystem& system, std::string_view name, Creation creation);

  explicit SaveStateFile(std::unique_ptr<SystemFile> file) : file_(std::move(file)) {}

  // Bytes at [offset, offset + length); bytes at or beyond the end of the file read as 0.
  std::vector<std::uint8_t> readRange(std::size_t offset, std::size_t length) const;
  // Like readRange, but a byte that is not there is a "Device I/O error": for checking a write.
  std::vector<std::uint8_t> readExisting(std::size_t offset, std::size_t length) const;
  void write(std::size_t offset, std::span<const std::uint8_t> bytes);
  // Makes the file ready to hold size bytes: a Failure (Disk full) when the file-size limit is
  // below that, and a shorter file lengthened with the bytes of `fill` at the same offsets, zero
  // bytes past its end (cut back if that fails). Gives the size the file had before.
  std::size_t makeRoomFor(std::size_t size, std::span<const std::uint8_t> fill = {});
  // Cuts the file back to a size (a lengthening undone); a failure to do so is not reported.
  void truncateTo(std::size_t size) { file_->truncateTo(size); }
  // Flushes written bytes to the disk.
  void sync() { file_->sync(); }
  // Takes the disk blocks under a range without changing the file's size or its bytes (by
  // writing them back where the system cannot reserve them); a full disk is a Failure here.
  void takeBlocks(std::size_t offset, std::size_t length);
  // The file to read a save back from (see SystemFile::forReadBack). Throws a Failure.
  SaveStateFile forReadBack() const { return SaveStateFile(file_->forReadBack()); }

  FileIdentity identity() const { return file_->identity(); }
  // Lets go of the file, a failure to do so reported (see SystemFile::close).
  void close() { file_->close(); }

 private:
  // What a read that meets the end of the file does with the rest of the range.
  enum class PastTheEnd { readsAsZero, isAFailure };
  std::vector<std::uint8_t> readWhole(std::size_t offset, std::size_t length,
                                      PastTheEnd pastTheEnd) const;

  std::unique_ptr<SystemFile> file_;
};

}  // namespace questmoor
