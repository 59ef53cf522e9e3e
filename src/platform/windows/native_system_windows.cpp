// The machine's own System on Windows: its host, its folder and its files; every save is
// written where the file was loaded from.
#include "platform/native_system.h"
#include "platform/windows/file_system_windows.h"
#include "platform/windows/folder_windows.h"
#include "platform/windows/host_windows.h"

namespace questmoor {

struct NativeSystem::Parts {
  WindowsFileSystem files;
  WindowsFolder folder;
  WindowsHost host;
  InPlaceDelivery delivery;
};

NativeSystem::NativeSystem()
    : parts_(std::make_unique<Parts>()),
      system_{parts_->files, parts_->folder, parts_->host, parts_->delivery} {}

NativeSystem::~NativeSystem() = default;

}  // namespace questmoor
