// Opening rules, positioned reads and writes, and every OS failure turned into the program's message.
#include "party/save_state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "common/failure.h"

namespace questmoor {
namespace {

int openWith(const std::string& name, int flags) {
  // O_NONBLOCK: a FIFO or a device given as the name must not hang the open.
  const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int descriptor = -1;
  do {
    descriptor = ::open(name.c_str(), flags | common, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool refusesAccess(int errorNumber) {
  return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS ||
         errorNumber == ETXTBSY;
}

off_t toOffset(std::size_t offset) { return static_cast<off_t>(offset); }

}  // namespace

SaveStateFile SaveStateFile::open(std::string_view name) {
  if (name.empty()) throw Failure(message::badFileNameOrNumber);
  if (name.find('\0') != std::string_view::npos) throw Failure(message::badFileName);
  const std::string path(name);
  int descriptor = openWith(path, O_RDWR | O_CREAT);
  if (descriptor < 0) {
    const int firstError = errno;
    if (!refusesAccess(firstError)) failWithErrno(firstError);
    descriptor = openWith(path, O_WRONLY);
    if (descriptor < 0) descriptor = openWith(path, O_RDONLY);
    if (descriptor < 0) failWithErrno(firstError);
  }
  SaveStateFile file(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) failWithErrno(errno);
  if (S_ISDIR(status.st_mode)) throw Failure(message::pathFileAccessError);
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

SaveStateFile::SaveStateFile(SaveStateFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

SaveStateFile& SaveStateFile::operator=(SaveStateFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

SaveStateFile::~SaveStateFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::vector<std::uint8_t> SaveStateFile::readRange(std::size_t offset, std::size_t length) const {
  std::vector<std::uint8_t> bytes(length, 0);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(descriptor_, bytes.data() + done, length - done, toOffset(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      failWithErrno(errno);
    }
    if (got == 0) break;  // end of file: the rest reads as 0
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::vector<std::uint8_t> SaveStateFile::readExisting(std::size_t offset, std::size_t length) const {
  std::vector<std::uint8_t> bytes(length, 0);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(descriptor_, bytes.data() + done, length - done, toOffset(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      failWithErrno(errno);
    }
    if (got == 0) throw Failure(message::deviceIoError);
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

void SaveStateFile::write(std::size_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, toOffset(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      failWithErrno(errno);
    }
    if (put == 0) throw Failure(message::deviceIoError);
    done += static_cast<std::size_t>(put);
  }
}

void SaveStateFile::extendWithZeros(std::size_t size) {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) failWithErrno(errno);
  if (!S_ISREG(status.st_mode)) return;
  const auto oldSize = static_cast<std::size_t>(status.st_size);
  if (oldSize >= size) return;
  // Real zero bytes, not a hole: the blocks are taken now, so a full disk shows here, before any
  // field is changed, and the file goes back to its old length.
  const std::vector<std::uint8_t> zeros(size - oldSize, 0);
  try {
    write(oldSize, zeros);
  } catch (const Failure&) {
    if (::ftruncate(descriptor_, static_cast<off_t>(oldSize)) != 0) {
      // The failure already on its way says what went wrong; nothing more can be done here.
    }
    throw;
  }
}

void SaveStateFile::sync() {
  if (::fdatasync(descriptor_) == 0) return;
  // Devices and some file systems cannot sync; the read-back that follows still checks the bytes.
  if (errno == EINVAL || errno == EROFS || errno == ENOTSUP) return;
  failWithErrno(errno);
}

}  // namespace questmoor
