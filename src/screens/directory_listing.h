// The load dialog's listing of the current folder: entries in 18-column cells.
#pragma once

#include <string>

#include "screens/folder.h"

namespace questmoor {

inline constexpr int listingCellWidth = 18;

// The cell text of an entry: name padded to 8, a dot and the extension padded to 3, then "<DIR> "
// or six blanks. A name that does not fit is shown whole, over as many cells as it needs; widths
// are display columns.
std::string listingCell(const DirectoryEntry& entry);

}  // namespace questmoor
