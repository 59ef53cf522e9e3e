// The one open save-state file: opened by name, read and written at byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace questmoor {

// Which file a descriptor or a name stands for: the same device and inode is the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  bool sameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

class SaveStateFile {
 public:
  // Opens for reading and writing, creating an empty file when the name does not exist; a file
  // that refuses that is opened for writing only, else for reading only. Throws a Failure.
  static SaveStateFile open(std::string_view name);
  // Opens an existing file for reading and writing, or nothing when it cannot be.
  static std::optional<SaveStateFile> reopenForWriting(std::string_view name);
  // The file at a name now, or nothing when the name names none (deleted, a folder gone).
  static std::optional<FileIdentity> identityOfName(std::string_view name);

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
  // Takes the disk blocks under a range without changing the file's size, where the file system
  // can; a full disk is a Failure here.
  void allocate(std::size_t offset, std::size_t length);
  // Forgets the cached pages of a range, so the next read asks the file system.
  void dropCachedPages(std::size_t offset, std::size_t length);

  FileIdentity identity() const;
  // Opened with the right to write (not read-only).
  bool writable() const { return writable_; }

 private:
  SaveStateFile(int descriptor, bool writable) : descriptor_(descriptor), writable_(writable) {}
  int descriptor_ = -1;
  bool writable_ = false;
};

}  // namespace questmoor
