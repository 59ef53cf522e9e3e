// A file system that wraps another and goes wrong on purpose: the k-th operation (or every one
// from it on) fails with an error the system could give there (or a read comes back short),
// writes are taken and forgotten or torn, the file is stored only when it is closed, as network
// and FUSE file systems do, or another program changes the file right before the k-th operation.
#pragma once

#include <array>
#include <functional>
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
  // Every operation from failAt on fails, not only the one at failAt: a disk that went away.
  bool persistent = false;
  // Every write is reported done, but only its first byte reaches the file: a torn write that
  // a read-back of part of each range would take for a whole one.
  bool tornWrites = false;
  // Every write is reported done and never reaches the file: only a read-back from the disk
  // can tell.
  bool forgetWrites = false;
  // Writes are held (the file and its read-back copy read them) and reach the file only at a
  // close that goes through: a close that fails leaves the file as it was.
  bool storeAtClose = false;
  // Another program's change to the file (a rename over the name, a rewrite, a delete), made
  // right before the operation counted changeAt.
  int changeAt = 0;
  std::function<void()> otherProgram;

  int count = 0;
  std::vector<Operation> done;

  // Counts an operation, after letting the other program in at changeAt; true when it is to come
  // back short. Throws the chosen Failure at failAt (from failAt on, when persistent).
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
