// What the folder listing does the same on every system: the order of its entries.
#include "screens/folder.h"

#include <algorithm>

#include "common/failure.h"

namespace questmoor {

std::vector<DirectoryEntry> sortedListing(std::vector<DirectoryEntry> entries) {
  if (entries.empty()) throw Failure(message::fileNotFound);
  const auto rank = [](const DirectoryEntry& e) {
    return e.name == "." ? 0 : e.name == ".." ? 1 : 2;
  };
  std::sort(entries.begin(), entries.end(), [&](const DirectoryEntry& a, const DirectoryEntry& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.name < b.name;
  });
  return entries;
}

}  // namespace questmoor
