// The one open save-state file: opened by name, read and written at byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace questmoor {

class SaveStateFile {
 public:
  // Opens for reading and writing, creating an empty file when the name does not exist; a file
  // that refuses that is opened for writing only, else for reading only. Throws a Failure.
  static SaveStateFile open(std::string_view name);

  SaveStateFile(SaveStateFile&& other) noexcept;
  SaveStateFile& operator=(SaveStateFile&& other) noexcept;
  SaveStateFile(const SaveStateFile&) = delete;
  SaveStateFile& operator=(const SaveStateFile&) = delete;
  ~SaveStateFile();

  // Bytes at [offset, offset + length); bytes at or beyond the end of the file read as 0.
  std::vector<std::uint8_t> readRange(std::size_t offset, std::size_t length) const;
  // Like readRange, but a byte that is not there is a "Device I/O error": for checking a write.
  std::vector<std::uint8_t> readExisting(std::size_t offset, std::size_t length) const;
  void write(std::size_t offset, std::span<const std::uint8_t> bytes);
  // Lengthens a regular file shorter than size with zero bytes; anything else is left alone.
  void extendWithZeros(std::size_t size);
  // Flushes written bytes to the disk, where the kind of file allows it.
  void sync();

 private:
  explicit SaveStateFile(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

}  // namespace questmoor
