// Files in memory that behave as a disk's do: reads past the end give nothing, writes lengthen,
// a folder is no file, and every file has an identity of its own.
#include "support/memory_file_system.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "common/failure.h"

namespace questmoor::testing {
namespace {

class MemoryFile final : public SystemFile {
 public:
  explicit MemoryFile(std::shared_ptr<MemoryFileSystem::Node> node) : node_(std::move(node)) {}

  std::size_t readAt(std::size_t offset, std::span<std::uint8_t> into) override {
    const auto& bytes = usable().bytes;
    if (offset >= bytes.size()) return 0;
    const std::size_t count = std::min(into.size(), bytes.size() - offset);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
    return count;
  }
  std::size_t writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    auto& stored = usable().bytes;
    if (stored.size() < offset + bytes.size()) stored.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), stored.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes.size();
  }
  std::size_t sizeAllowingGrowthTo(std::size_t) override { return usable().bytes.size(); }
  void truncateTo(std::size_t size) noexcept override {
    if (!closed_) node_->bytes.resize(size, 0);
  }
  bool takeBlocks(std::size_t, std::size_t) override {
    usable();
    return true;
  }
  void sync() override { usable(); }
  std::unique_ptr<SystemFile> forReadBack() override {
    usable();
    return std::make_unique<MemoryFile>(node_);
  }
  FileIdentity identity() override {
    return FileIdentity{1, usable().number, usable().bytes.size()};
  }
  void close() override {
    usable();
    closed_ = true;
  }

 private:
  // A file used after its close is a fault of the code under test, not a failure of the disk.
  MemoryFileSystem::Node& usable() {
    if (closed_) throw std::logic_error("a memory file used after its close");
    return *node_;
  }

  std::shared_ptr<MemoryFileSystem::Node> node_;
  bool closed_ = false;
};

}  // namespace

void MemoryFileSystem::put(const std::string& name, std::vector<std::uint8_t> bytes) {
  auto node = std::make_shared<Node>();
  node->bytes = std::move(bytes);
  node->number = nextNumber_++;
  names_[name] = std::move(node);
}

void MemoryFileSystem::rewrite(const std::string& name, std::vector<std::uint8_t> bytes) {
  names_.at(name)->bytes = std::move(bytes);
}

void MemoryFileSystem::makeFolder(const std::string& name) {
  put(name, {});
  names_[name]->folder = true;
}

void MemoryFileSystem::remove(const std::string& name) {
  // A folder goes with everything in it.
  std::erase_if(names_, [&](const auto& entry) {
    return entry.first == name || entry.first.starts_with(name + "/");
  });
}

std::vector<std::uint8_t> MemoryFileSystem::bytes(const std::string& name) const {
  return names_.at(name)->bytes;
}

std::vector<DirectoryEntry> MemoryFileSystem::entries() const {
  std::vector<DirectoryEntry> entries;
  for (const auto& [name, node] : names_) {
    if (name.find('/') == std::string::npos) entries.push_back({name, node->folder});
  }
  return entries;
}

std::unique_ptr<SystemFile> MemoryFileSystem::open(std::string_view name, Creation creation) {
  // The same answers as a disk's for the same names.
  if (name.empty()) throw Failure(message::badFileNameOrNumber);
  const std::string key(name);
  if (!has(key)) {
    // A name in a folder that is not there is a path that is not there.
    const std::size_t slash = key.rfind('/');
    const bool inFolder = slash == std::string::npos ||
                          (has(key.substr(0, slash)) && names_.at(key.substr(0, slash))->folder);
    if (creation == Creation::refuseMissing || !inFolder) throw Failure(message::pathNotFound);
    put(key, {});
  }
  const auto& node = names_.at(key);
  if (node->folder) throw Failure(message::pathFileAccessError);
  return std::make_unique<MemoryFile>(node);
}

std::vector<DirectoryEntry> MemoryFolder::entries() {
  std::vector<DirectoryEntry> entries{{".", true}, {"..", true}};
  for (auto& entry : files_.entries()) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace questmoor::testing
