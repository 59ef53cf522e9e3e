// What the save-state file does the same on every system: owning the handle, and the loops that
// read and write whole ranges.
#include "party/save_state_file.h"

#include "common/failure.h"

namespace questmoor {

SaveStateFile::SaveStateFile(SaveStateFile&& other) noexcept
    : handle_(std::exchange(other.handle_, noHandle)),
      writable_(other.writable_),
      path_(std::move(other.path_)) {}

SaveStateFile& SaveStateFile::operator=(SaveStateFile&& other) noexcept {
  if (this != &other) {
    if (handle_ != noHandle) closeHandle(handle_);
    handle_ = std::exchange(other.handle_, noHandle);
    writable_ = other.writable_;
    path_ = std::move(other.path_);
  }
  return *this;
}

SaveStateFile::~SaveStateFile() {
  if (handle_ != noHandle) closeHandle(handle_);
}

std::vector<std::uint8_t> SaveStateFile::readAll(std::size_t offset, std::size_t length,
                                                 bool mustExist) const {
  std::vector<std::uint8_t> bytes(length, 0);
  std::size_t done = 0;
  while (done < length) {
    const std::size_t got = readAt(offset + done, std::span(bytes).subspan(done));
    if (got == 0) {
      if (mustExist) throw Failure(message::deviceIoError);
      break;  // end of file: the rest reads as 0
    }
    done += got;
  }
  return bytes;
}

std::vector<std::uint8_t> SaveStateFile::readRange(std::size_t offset, std::size_t length) const {
  return readAll(offset, length, false);
}

std::vector<std::uint8_t> SaveStateFile::readExisting(std::size_t offset,
                                                      std::size_t length) const {
  return readAll(offset, length, true);
}

std::size_t SaveStateFile::makeRoomFor(std::size_t size) {
  const auto oldSize = regularFileSize();
  if (!oldSize) return size;  // a device or a pipe: nothing to lengthen
  checkSizeLimit(size);
  if (*oldSize >= size) return *oldSize;
  // Real zero bytes, not a hole: the blocks are taken now, so a full disk shows here, before any
  // field is changed, and the file goes back to its old length.
  const std::vector<std::uint8_t> zeros(size - *oldSize, 0);
  try {
    write(*oldSize, zeros);
  } catch (const Failure&) {
    truncateTo(*oldSize);
    throw;
  }
  return *oldSize;
}

void SaveStateFile::write(std::size_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) done += writeAt(offset + done, bytes.subspan(done));
}

}  // namespace questmoor
