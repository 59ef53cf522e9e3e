// The machine's own System on POSIX: its host, its folder and its files; every save is
// written where the file was loaded from.
#include "platform/native_system.h"
#include "platform/posix/file_system_posix.h"
#include "platform/posix/folder_posix.h"
#include "platform/posix/host_posix.h"

namespace questmoor {

struct NativeSystem::Parts {
  PosixFileSystem files;
  PosixFolder folder;
  PosixHost host;
  InPlaceDelivery delivery;
};

NativeSystem::NativeSystem()
    : parts_(std::make_unique<Parts>()),
      system_{parts_->files, parts_->folder, parts_->host, parts_->delivery} {}

NativeSystem::~NativeSystem() = default;

}  // namespace questmoor
