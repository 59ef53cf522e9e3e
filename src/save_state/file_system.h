// What a save-state file needs of the system's files: a name opened as a SystemFile, read and
// written at byte offsets. Each system implements it (platform/SYSTEM/file_system_SYSTEM.cpp); a
// test hands in one of its own (in memory, failing at a chosen step).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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

// One open file as the system sees it. Every operation that can fail throws a Failure carrying
// the program's message for the system's error.
class SystemFile {
 public:
  virtual ~SystemFile() = default;
  // Bytes read into `into` at an offset; 0 only at the end of the file.
  virtual std::size_t readAt(std::size_t offset, std::span<std::uint8_t> into) = 0;
  // Bytes written at an offset: at least one.
  virtual std::size_t writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) = 0;
  // The size of the file, checked against the longest the process may make it (POSIX:
  // `ulimit -f`): a Failure (Disk full) when `needed` is past that. What is not a regular file
  // (a pipe) gives `needed`: there is nothing to lengthen.
  virtual std::size_t sizeAllowingGrowthTo(std::size_t needed) = 0;
  // Cuts the file to a size, only on the way out of a failed or refused save: a failure to do so
  // is not reported, the reason already on its way says what went wrong.
  virtual void truncateTo(std::size_t size) noexcept = 0;
  // Takes the disk blocks under a range without changing its bytes (true too where there is
  // nothing to take); false where the system has no call for it, and the caller must write the
  // range's own bytes back.
  virtual bool takeBlocks(std::size_t offset, std::size_t length) = 0;
  // Flushes written bytes to the disk.
  virtual void sync() = 0;
  // The file to read a save back from, so that the read asks the file system and not a cache:
  // the same file with its cached pages dropped, or the file opened again by its name.
  virtual std::unique_ptr<SystemFile> forReadBack() = 0;
  virtual FileIdentity identity() = 0;
  // Lets go of the file at the end of a save. Where a file system stores a file when it is
  // closed (network and FUSE file systems, cloud-synced folders), this is where its write fails:
  // a Failure then, and the save did not happen. A file dropped without it is let go of quietly.
  virtual void close() = 0;
};

// Where names are opened: the system's files, or a test's wrapper around them.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens for reading and writing, creating an empty file when the name does not exist (and
  // creation allows it); a file that refuses that is opened for writing only, else for reading
  // only. A folder is a "Path/File access error", anything else that is not a file on a disk (a
  // device) "Device unavailable".
  virtual std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) = 0;
  // The name names no file: nothing, or a link to nothing (opening it would create it).
  virtual bool missing(std::string_view name) = 0;
};

}  // namespace questmoor
