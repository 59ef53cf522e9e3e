// A save-state file in memory for fuzz targets: refilled for each input, opened by its name.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace questmoor::fuzzing {

class MemoryFile {
 public:
  MemoryFile() : descriptor_(memfd_create("save-state", 0)) {
    if (descriptor_ < 0) std::abort();
  }

  // The name the editor opens it by, as it opens any save state.
  std::string path() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

  void fill(const std::uint8_t* data, std::size_t size) const {
    if (ftruncate(descriptor_, 0) != 0) std::abort();
    if (size > 0 && pwrite(descriptor_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  }

  // The whole content.
  std::vector<std::uint8_t> bytes() const {
    const off_t size = lseek(descriptor_, 0, SEEK_END);
    if (size < 0) std::abort();
    std::vector<std::uint8_t> content(static_cast<std::size_t>(size));
    if (pread(descriptor_, content.data(), content.size(), 0) != static_cast<ssize_t>(size))
      std::abort();
    return content;
  }

 private:
  int descriptor_;
};

}  // namespace questmoor::fuzzing
