// The faults of a FaultyFileSystem, each made on the way to the file it wraps.
#include "support/faulty_file_system.h"

#include <algorithm>
#include <map>
#include <utility>

namespace questmoor::testing {
namespace {

// Bytes written but not yet stored, by offset; shared by a file and its read-back copy, which
// are one open file to the file system.
using HeldWrites = std::map<std::size_t, std::vector<std::uint8_t>>;

// Each counted operation goes through the plan before it reaches the wrapped file, so an injected
// failure throws with that file untouched.
class FaultyFile final : public SystemFile {
 public:
  FaultyFile(std::unique_ptr<SystemFile> file, FaultPlan& plan, std::shared_ptr<HeldWrites> held)
      : file_(std::move(file)), plan_(plan), held_(std::move(held)) {}

  std::size_t readAt(std::size_t offset, std::span<std::uint8_t> into) override {
    if (plan_.next(Operation::read)) return 0;
    std::size_t got = file_->readAt(offset, into);
    // What is held reads as the file's, past its stored end too.
    for (const auto& [at, bytes] : *held_) {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Copies only the overlap: with 4 bytes held at 10 and a read of 8 from 12, bytes 2 and 3
        // land in into[0] and into[1], and got is at least 2.
        if (at + i < offset || at + i >= offset + into.size()) continue;
        into[at + i - offset] = bytes[i];
        got = std::max(got, at + i - offset + 1);
      }
    }
    return got;
  }
  std::size_t writeAt(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    // The result is ignored because next returns true for reads only; a write fails by the throw.
    // Forgotten writes win over torn ones, and torn over held.
    plan_.next(Operation::write);
    if (plan_.forgetWrites) return bytes.size();
    if (plan_.tornWrites) {
      file_->writeAt(offset, bytes.first(1));  // reported whole, stored in part
      return bytes.size();
    }
    if (plan_.storeAtClose) {
      (*held_)[offset] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
      return bytes.size();
    }
    return file_->writeAt(offset, bytes);
  }
  std::size_t sizeAllowingGrowthTo(std::size_t needed) override {
    plan_.next(Operation::size);
    return file_->sizeAllowingGrowthTo(needed);
  }
  // Not counted: next may throw, which would end the process from a noexcept function.
  void truncateTo(std::size_t size) noexcept override { file_->truncateTo(size); }
  bool takeBlocks(std::size_t offset, std::size_t length) override {
    plan_.next(Operation::takeBlocks);
    return file_->takeBlocks(offset, length);
  }
  void sync() override {
    plan_.next(Operation::sync);
    file_->sync();
  }
  std::unique_ptr<SystemFile> forReadBack() override {
    plan_.next(Operation::readBack);
    return std::make_unique<FaultyFile>(file_->forReadBack(), plan_, held_);
  }
  FileIdentity identity() override {
    plan_.next(Operation::identity);
    return file_->identity();
  }
  void close() override {
    // Must come before the loop: a throw here leaves the held bytes unstored and the wrapped file
    // open.
    plan_.next(Operation::close);
    for (const auto& [at, bytes] : *held_) {
      std::size_t done = 0;
      while (done < bytes.size()) done += file_->writeAt(at + done, std::span(bytes).subspan(done));
    }
    // The map is shared with the read-back copy, so emptying it keeps the other's close from
    // storing the same bytes again.
    held_->clear();
    file_->close();
  }

 private:
  std::unique_ptr<SystemFile> file_;
  FaultPlan& plan_;
  std::shared_ptr<HeldWrites> held_;
};

}  // namespace

bool FaultPlan::next(Operation operation) {
  ++count;
  done.push_back(operation);
  if (count == changeAt && otherProgram) otherProgram();
  // With failAt 3, only operation 3 goes on to fail, or 3, 4, 5 and so on when persistent.
  if (failAt == 0 || count < failAt || (count > failAt && !persistent)) return false;
  if (shortRead && operation == Operation::read) return true;
  throw Failure(chosenError(operation));
}

std::unique_ptr<SystemFile> FaultyFileSystem::open(std::string_view name, Creation creation) {
  // Counted before the wrapped open, so a failure here creates no file.
  plan_.next(Operation::open);
  return std::make_unique<FaultyFile>(files_.open(name, creation), plan_,
                                      std::make_shared<HeldWrites>());
}

}  // namespace questmoor::testing
