// The folder the editor runs in, as the load dialog lists it: its path, its entries and the free
// space of its disk. Each system implements it; a test hands in one of its own.
#pragma once

#include <string>
#include <vector>

namespace questmoor {

struct DirectoryEntry {
  std::string name;  // UTF-8; what the system could not give as text is U+FFFD
  bool directory = false;
};

class Folder {
 public:
  virtual ~Folder() = default;
  // The folder's full path. Throws a Failure.
  virtual std::string path() = 0;
  // Every entry, "." and ".." among them where the system has them, in no particular order; none
  // at all for a folder deleted while the editor runs. Throws a Failure.
  virtual std::vector<DirectoryEntry> entries() = 0;
  // The bytes free for the user on the disk that holds the folder. Throws a Failure.
  virtual double freeBytes() = 0;
};

}  // namespace questmoor
