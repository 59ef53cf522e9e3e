// The load dialog's listing of the folder: its entries in order, in 18-column cells.
#pragma once

#include <string>
#include <vector>

#include "system/folder.h"

namespace questmoor {

inline constexpr int listingCellWidth = 18;

// Entries in the listing's order ("." and ".." first, then by name); "File not found" for none
// (a folder deleted while the editor runs).
std::vector<DirectoryEntry> sortedListing(std::vector<DirectoryEntry> entries);

// The cell text of an entry: name padded to 8, a dot and the extension padded to 3, then "<DIR> "
// or six blanks. A name that does not fit is shown whole, over as many cells as it needs; widths
// are display columns.
std::string listingCell(const DirectoryEntry& entry);

}  // namespace questmoor
