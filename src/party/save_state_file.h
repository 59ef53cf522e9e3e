// The save-state file: opened by name, read and written at byte offsets. The parts that talk to
// the system are one file per system (save_state_file_posix.cpp, save_state_file_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace questmoor {

// Which file an open file is: the same device and inode (on Windows, volume serial number and
// file index) is the same file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  bool sameFileAs(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// Whether opening a name that does not exist creates it (the load prompt) or fails (a name given
// on the command line, where a typing mistake must not leave an empty save behind).
enum class Creation { createMissing, refuseMissing };

class SaveStateFile {
 public:
  // Opens for reading and writing, creating an empty file when the name does not exist (and
  // creation allows it); a file that refuses that is opened for writing only, else for reading
  // only. Throws a Failure.
  static SaveStateFile open(std::string_view name, Creation creation = Creation::createMissing);
  // The name names no file: nothing, or a link to nothing (opening it would create it).
  static bool missing(std::string_view name);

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
  // Makes a regular file ready to hold size bytes: a Failure (Disk full) when the file-size limit
  // is below that, and a shorter file lengthened with zero bytes. Gives the size the file had
  // before; for what is no regular file (a device), nothing is done and size is given.
  std::size_t makeRoomFor(std::size_t size);
  // Cuts the file back to a size (a lengthening undone); a failure to do so is not reported.
  void truncateTo(std::size_t size);
  // Flushes written bytes to the disk, where the kind of file allows it.
  void sync();
  // Takes the disk blocks under a range without changing the file's size or its bytes (by
  // writing them back where the file system cannot reserve them); a full disk is a Failure here.
  void allocate(std::size_t offset, std::size_t length);
  // The file to read a save back from, so that the read asks the file system and not the page
  // cache: the same file with its cached pages dropped, or where that cannot be done, the file
  // opened again by its name. Throws a Failure.
  SaveStateFile forReadBack() const;

  FileIdentity identity() const;
  // Opened with the right to write (not read-only).
  bool writable() const { return writable_; }

 private:
  // A POSIX descriptor or a Windows HANDLE; -1 is none on both.
  using Handle = std::intptr_t;
  static constexpr Handle noHandle = -1;

  SaveStateFile(Handle handle, bool writable, std::string path)
      : handle_(handle), writable_(writable), path_(std::move(path)) {}
  // The system's part: bytes read at an offset (0 at the end of the file), bytes written (at
  // least one), and the handle closed. Both throw a Failure.
  std::size_t readAt(std::size_t offset, std::span<std::uint8_t> into) const;
  std::size_t writeAt(std::size_t offset, std::span<const std::uint8_t> bytes);
  static void closeHandle(Handle handle) noexcept;
  // The size of a regular file; nothing for a device or a pipe.
  std::optional<std::size_t> regularFileSize() const;
  // A Failure (Disk full) when the process may not make a file that long (POSIX: ulimit -f).
  void checkSizeLimit(std::size_t size) const;
  // Reads a range; past the end of the file the rest reads as 0, or is a "Device I/O error".
  std::vector<std::uint8_t> readAll(std::size_t offset, std::size_t length, bool mustExist) const;

  Handle handle_ = noHandle;
  bool writable_ = false;
  std::string path_;  // the name it was opened by
};

}  // namespace questmoor
