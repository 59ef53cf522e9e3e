// The files given to the web page, as the program's Folder (see system/folder.h).
#pragma once

#include "system/folder.h"

namespace questmoor {

class PageFolder final : public Folder {
 public:
  std::string path() override;
  std::vector<DirectoryEntry> entries() override;
  double freeBytes() override;
};

}  // namespace questmoor
