// The save-state file on POSIX: the opening rules, pread and pwrite, the sync, the blocks, the
// file-size limit and the page cache.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "common/failure.h"
#include "platform/errno_messages.h"
#include "platform/native_system.h"
#include "platform_features.h"

namespace questmoor {
namespace {

int openWith(const std::string& name, int flags) {
  // O_NONBLOCK: a FIFO or a device given as the name must not hang the open.
  int common = O_NOCTTY | O_NONBLOCK;
#if QUESTMOOR_HAVE_O_CLOEXEC
  common |= O_CLOEXEC;
#endif
  int descriptor = -1;
  do {
    descriptor = ::open(name.c_str(), flags | common, 0666);
  } while (descriptor < 0 && errno == EINTR);
#if !QUESTMOOR_HAVE_O_CLOEXEC
  // A program started from the editor must not inherit the save file.
  if (descriptor >= 0) ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
#endif
  return descriptor;
}

bool refusesAccess(int errorNumber) {
  return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS ||
         errorNumber == ETXTBSY;
}

off_t toOffset(std::size_t offset) {
  return static_cast<off_t>(offset);
}

// The open did not wait; reads and writes on the file do.
void makeBlocking(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
}

struct stat statusOf(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) failWithErrno(errno);
  return status;
}

class PosixFile final : public SystemFile {
 public:
  PosixFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  std::size_t readAt(std::size_t offset, std::span<std::uint8_t> into) override {
    for (;;) {
      const ssize_t got = ::pread(descriptor_, into.data(), into.size(), toOffset(offset));
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) failWithErrno(errno);
    }
  }

  std::size_t writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    for (;;) {
      const ssize_t put = ::pwrite(descriptor_, bytes.data(), bytes.size(), toOffset(offset));
      if (put > 0) return static_cast<std::size_t>(put);
      if (put == 0) throw Failure(message::deviceIoError);
      if (errno != EINTR) failWithErrno(errno);
    }
  }

  std::size_t sizeAllowingGrowthTo(std::size_t needed) override {
    const struct stat status = statusOf(descriptor_);
    if (!S_ISREG(status.st_mode)) return needed;
    // Under `ulimit -f` the bytes past the limit cannot be written; find that out before the
    // first field byte changes, not halfway through the save (file-size signal ignored: EFBIG).
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < needed) {
      failWithErrno(EFBIG);
    }
    return static_cast<std::size_t>(status.st_size);
  }

  void truncateTo(std::size_t size) noexcept override {
    // Only ever called on the way out of a save that already failed or was refused: the reason
    // on its way says what went wrong, and the file's fields are as they were.
    (void)::ftruncate(descriptor_, static_cast<off_t>(size));
  }

  bool takeBlocks([[maybe_unused]] std::size_t offset,
                  [[maybe_unused]] std::size_t length) override {
    if (!S_ISREG(statusOf(descriptor_).st_mode)) return true;
#if QUESTMOOR_HAVE_FALLOCATE
    int result = 0;
    do {
      result = ::fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, toOffset(offset), toOffset(length));
    } while (result != 0 && errno == EINTR);
    if (result == 0) return true;
    // Not every file system can: there the span's bytes are written back instead.
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO) failWithErrno(errno);
#endif
    return false;
  }

  void sync() override {
#if QUESTMOOR_HAVE_F_FULLFSYNC
    // macOS: fsync leaves the bytes in the drive's own cache; this asks the drive to write them.
    if (::fcntl(descriptor_, F_FULLFSYNC) == 0) return;
#endif
#if QUESTMOOR_HAVE_FDATASYNC
    const int result = ::fdatasync(descriptor_);
#else
    const int result = ::fsync(descriptor_);
#endif
    if (result == 0) return;
    // Some file systems cannot sync; the read-back that follows still checks the bytes.
    if (errno == EINVAL || errno == EROFS || errno == ENOTSUP) return;
    failWithErrno(errno);
  }

  std::unique_ptr<SystemFile> forReadBack() override {
#if QUESTMOOR_HAVE_POSIX_FADVISE
    // The system drops only the cached blocks that lie wholly inside the range it is given, and
    // those blocks are not single pages: the page cache holds a small file in folios of 16 KiB
    // or more, so a range of the pages under the fields drops nothing. The whole file is asked
    // for; after the sync its pages are clean and may go. Advice only: where the system cannot
    // follow it, the read-back reads what it can.
    (void)::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_DONTNEED);
#else
    // No way to drop the cache: a descriptor opened now sees the file as a program that opens it
    // now does (a network file system checks it again at open); see doc/DEVELOPING.md.
    const int fresh = openWith(path_, O_RDONLY);
    if (fresh >= 0) {
      auto reader = std::make_unique<PosixFile>(fresh, path_);
      if (reader->identity().sameFileAs(identity())) return reader;
    }
#endif
    const int copy = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) failWithErrno(errno);
    return std::make_unique<PosixFile>(copy, path_);
  }

  FileIdentity identity() override {
    const struct stat status = statusOf(descriptor_);
    return FileIdentity{status.st_dev, status.st_ino, static_cast<std::uint64_t>(status.st_size)};
  }

  void close() override {
    // Never retried, EINTR included: the descriptor is gone either way, and whether the bytes
    // reached the file is not known, so the save is not reported done.
    const int descriptor = std::exchange(descriptor_, -1);
    if (descriptor >= 0 && ::close(descriptor) != 0) failWithErrno(errno);
  }

 private:
  int descriptor_;
  std::string path_;  // the name it was opened by
};

// The system's files on POSIX as the FileSystem a save-state file is opened through: stateless,
// every call opens through the system.
class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) override {
    if (name.empty()) throw Failure(message::badFileNameOrNumber);
    if (name.find('\0') != std::string_view::npos) throw Failure(message::badFileName);
    const std::string path(name);
    int descriptor = openWith(path, O_RDWR | (creation == Creation::createMissing ? O_CREAT : 0));
    if (descriptor < 0) {
      const int firstError = errno;
      if (!refusesAccess(firstError)) failWithErrno(firstError);
      descriptor = openWith(path, O_WRONLY);
      if (descriptor < 0) descriptor = openWith(path, O_RDONLY);
      if (descriptor < 0) failWithErrno(firstError);
    }
    auto file = std::make_unique<PosixFile>(descriptor, path);
    const struct stat status = statusOf(descriptor);
    if (S_ISDIR(status.st_mode)) throw Failure(message::pathFileAccessError);
    // /dev/null would load as an empty party and swallow the save, /dev/zero and /dev/full
    // likewise: a device is no save state. (A FIFO or a socket fails on its own, at the read.)
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
      throw Failure(message::deviceUnavailable);
    makeBlocking(descriptor);
    return file;
  }

  bool missing(std::string_view name) override {
    struct stat status {};
    // Through links: a link to nothing names no file either.
    return !name.empty() && ::stat(std::string(name).c_str(), &status) != 0 && errno == ENOENT;
  }
};

}  // namespace

std::unique_ptr<FileSystem> NativeSystem::makeFiles() {
  return std::make_unique<PosixFileSystem>();
}

// Every save is written where the file was loaded from: its confirmation is "Save complete!", and
// the player's end of the program is a choice of their own.
std::unique_ptr<Delivery> NativeSystem::makeDelivery() {
  return std::make_unique<InPlaceDelivery>();
}

}  // namespace questmoor
