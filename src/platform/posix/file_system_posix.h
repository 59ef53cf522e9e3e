// The system's files on POSIX as the FileSystem a save-state file is opened through: stateless,
// every call opens through the system.
#pragma once

#include "save_state/file_system.h"

namespace questmoor {

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) override;
  bool missing(std::string_view name) override;
};

}  // namespace questmoor
