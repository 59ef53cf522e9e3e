// Temporary folders and whole-file reads and writes for tests.
#include "support/temp_dir.h"

#include <stdlib.h>
#include <sys/mount.h>

#include <cstdio>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace questmoor::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "questmoor-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // Readable by an unprivileged user, for the tests that drop root's rights.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all |
                                          std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

WorkingDirectory::WorkingDirectory(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

ScratchDisk::ScratchDisk(const std::filesystem::path& mountPoint, const std::string& size)
    : mountPoint_(mountPoint) {
  std::filesystem::create_directories(mountPoint_);
  const std::string options = "size=" + size;
  mounted_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ScratchDisk::~ScratchDisk() {
  if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

void ScratchDisk::fill() const {
  const std::vector<char> block(4096, 0);
  FILE* filler = std::fopen((mountPoint_ / "filler").c_str(), "wb");
  while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  if (filler) std::fclose(filler);
  // Whatever is left is less than a block; take it byte by byte.
  filler = std::fopen((mountPoint_ / "filler2").c_str(), "wb");
  while (filler && std::fputc(0, filler) != EOF && std::fflush(filler) == 0) {
  }
  if (filler) std::fclose(filler);
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + file.string());
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace questmoor::testing
