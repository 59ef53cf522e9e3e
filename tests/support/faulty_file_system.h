// A file system that wraps another and goes wrong on purpose: the k-th operation fails with an
// error the system could give there (or a read comes back short), writes are taken and
// forgotten, or the file is stored only when it is closed, as network and FUSE file systems do.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "save_state/file_system.h"

namespace questmoor::testing {

enum class Operation { open, identity, read, write, size, takeBlocks, sync, readBack, close };

// The error each kind of operation fails with: one the system could give there.
inline constexpr std::array<std::string_view, 9> chosenErrors{
    message::permissionDenied,  // open
    message::diskNotReady,      // identity
    message::diskMediaError,    // read
    message::diskFull,          // write
    message::deviceIoError,     // size
    message::diskFull,          // takeBlocks
    message::deviceIoError,     // sync
    message::tooManyFiles,      // readBack
    message::diskFull,          // close: a quota met when the file is stored
};
constexpr std::string_view chosenError(Operation operation) {
  return chosenErrors[static_cast<std::size_t>(operation)];
}

// Which operation goes wrong, and how; every operation is counted, from 1.
struct FaultPlan {
  int failAt = 0;          // 0: none
  bool shortRead = false;  // the read at failAt gives no byte instead of failing
  // Every write is reported done and never reaches the file: only a read-back from the disk
  // can tell.
  bool forgetWrites = false;
  // Writes are held (the file and its read-back copy read them) and reach the file only at a
  // close that goes through: a close that fails leaves the file as it was.
  bool storeAtClose = false;

  int count = 0;
  std::vector<Operation> done;

  // Counts an operation; true when it is to come back short. Throws the chosen Failure at failAt.
  bool next(Operation operation);
};

class FaultyFileSystem final : public FileSystem {
 public:
  FaultyFileSystem(FileSystem& files, FaultPlan& plan) : files_(files), plan_(plan) {}
  std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) override;
  bool missing(std::string_view name) override { return files_.missing(name); }

 private:
  FileSystem& files_;
  FaultPlan& plan_;
};

}  // namespace questmoor::testing
