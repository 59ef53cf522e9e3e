// Files and a folder in memory, for tests that hand the editor a System of their own: files are
// made byte by byte, changed as another program would change them, and read back whole.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "save_state/file_system.h"
#include "system/folder.h"

namespace questmoor::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  // A new file at a name, as a program that writes a new file and renames it over the old one
  // leaves it: another file (another identity) from then on.
  void put(const std::string& name, std::vector<std::uint8_t> bytes);
  // The file at a name written over in place: the same file, other bytes.
  void rewrite(const std::string& name, std::vector<std::uint8_t> bytes);
  void makeFolder(const std::string& name);
  void remove(const std::string& name);

  bool has(const std::string& name) const { return names_.contains(name); }
  // The bytes of the file at a name. Throws std::out_of_range where there is none.
  std::vector<std::uint8_t> bytes(const std::string& name) const;
  // Every name outside a folder, folders marked, in no particular order.
  std::vector<DirectoryEntry> entries() const;

  std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) override;
  bool missing(std::string_view name) override { return !has(std::string(name)); }

  struct Node {
    std::vector<std::uint8_t> bytes;
    std::uint64_t number = 0;
    bool folder = false;
  };

 private:
  std::map<std::string, std::shared_ptr<Node>> names_;
  std::uint64_t nextNumber_ = 1;
};

// The folder of a MemoryFileSystem: its names, "." and "..", under a path of the test's choice.
class MemoryFolder final : public Folder {
 public:
  explicit MemoryFolder(const MemoryFileSystem& files, std::string path = "/saves")
      : files_(files), path_(std::move(path)) {}

  std::string path() override { return path_; }
  std::vector<DirectoryEntry> entries() override;
  double freeBytes() override { return free; }

  double free = 1048576;

 private:
  const MemoryFileSystem& files_;
  std::string path_;
};

}  // namespace questmoor::testing
