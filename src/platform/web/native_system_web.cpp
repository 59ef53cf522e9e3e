// The machine's own System in the web page: the page as host, the files given to it as its
// folder and files, and the page's own delivery of a save it cannot write in place.
#include "platform/native_system.h"
#include "platform/web/delivery_web.h"
#include "platform/web/file_system_web.h"
#include "platform/web/folder_web.h"
#include "platform/web/host_web.h"

namespace questmoor {

struct NativeSystem::Parts {
  PageFileSystem files;
  PageFolder folder;
  PageHost host;
  PageDelivery delivery;
};

NativeSystem::NativeSystem()
    : parts_(std::make_unique<Parts>()),
      system_{parts_->files, parts_->folder, parts_->host, parts_->delivery} {}

NativeSystem::~NativeSystem() = default;

}  // namespace questmoor
