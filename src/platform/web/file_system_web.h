// The files given to the web page as the FileSystem a save-state file is opened through: the
// page's script keeps them.
#pragma once

#include "save_state/file_system.h"

namespace questmoor {

class PageFileSystem final : public FileSystem {
 public:
  std::unique_ptr<SystemFile> open(std::string_view name, Creation creation) override;
  bool missing(std::string_view name) override;
};

}  // namespace questmoor
