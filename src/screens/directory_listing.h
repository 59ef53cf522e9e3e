// The load dialog's listing of the current folder: entries in 18-column cells.
#pragma once

#include <string>
#include <vector>

namespace questmoor {

struct DirectoryEntry {
  std::string name;
  bool directory = false;
};

inline constexpr int listingCellWidth = 18;

// The cell text of an entry: name padded to 8, a dot and the extension padded to 3, then "<DIR> "
// or six blanks. A name that does not fit is shown whole, over as many cells as it needs; widths
// are display columns.
std::string listingCell(const DirectoryEntry& entry);

// Every entry of a folder, "." and ".." first, sorted by name. Throws a Failure.
std::vector<DirectoryEntry> readDirectory(const std::string& path);

}  // namespace questmoor
