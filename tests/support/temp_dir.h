// A temporary folder for a test, with helpers to make and read fixture files byte by byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace questmoor::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A small tmpfs mounted on a folder for as long as it lives (root on Linux only); unmounted
// however the test ends.
class ScratchDisk {
 public:
  ScratchDisk(const std::filesystem::path& mountPoint, const std::string& size);
  ~ScratchDisk();
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Writes a filler file until the disk is full.
  void fill() const;

 private:
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
};

// Sets an environment variable for the tests' own process, or removes it (nullptr).
void setEnvironment(const char* name, const char* value);

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);

}  // namespace questmoor::testing
