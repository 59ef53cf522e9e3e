// Everything that differs by system, handed to the editor as one object: the files a save state
// is opened from, the folder the load dialog lists, the process's host, and how a save reaches
// the player. main builds the machine's own (platform/native_system.h); a test builds one in
// memory.
#pragma once

#include "save_state/file_system.h"
#include "system/delivery.h"
#include "system/folder.h"
#include "system/host.h"

namespace questmoor {

struct System {
  FileSystem& files;
  Folder& folder;
  Host& host;
  Delivery& delivery;
};

}  // namespace questmoor
