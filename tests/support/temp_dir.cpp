// Temporary folders and whole-file reads and writes for tests.
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifndef _WIN32
#include <sys/mount.h>
#endif

namespace questmoor::testing {

// Gives tests a folder of their own, a small disk that can be filled up, and fixture files read
// and written as raw bytes. TempDir and ScratchDisk tie what they set up to their lifetime: the
// destructor removes the folder or detaches the mount. Check that a ScratchDisk is mounted before
// calling fill, which writes until the file system under the mount point refuses more.
TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("questmoor-test-" + std::to_string(random()));
    // False means the name is already taken, so the loop draws another number; other errors throw.
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
  }
  if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
  // Readable by an unprivileged user, for the tests that drop root's rights.
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

ScratchDisk::ScratchDisk(const std::filesystem::path& mountPoint,
                         [[maybe_unused]] const std::string& size)
    : mountPoint_(mountPoint) {
  std::filesystem::create_directories(mountPoint_);
#ifndef _WIN32
  const std::string options = "size=" + size;
  // A refused mount, as without root's rights, only leaves mounted_ false, so the test can ask and
  // skip.
  mounted_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0;
#endif
}

ScratchDisk::~ScratchDisk() {
#ifndef _WIN32
  // MNT_DETACH lets the unmount succeed even while a file on the disk is still open.
  if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
#endif
}

void ScratchDisk::fill() const {
  const std::vector<char> block(4096, 0);
  FILE* filler = std::fopen((mountPoint_ / "filler").string().c_str(), "wb");
  // A short write means that no whole block fits any more.
  while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  if (filler) std::fclose(filler);
  // Whatever is left is less than a block; take it byte by byte.
  filler = std::fopen((mountPoint_ / "filler2").string().c_str(), "wb");
  // Flushing after each byte makes a full disk show at once, instead of after stdio's buffer
  // fills.
  while (filler && std::fputc(0, filler) != EOF && std::fflush(filler) == 0) {
  }
  if (filler) std::fclose(filler);
}

void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  // On Windows, setting an empty value removes the variable.
  _putenv_s(name, value ? value : "");
#else
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + file.string());
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace questmoor::testing
