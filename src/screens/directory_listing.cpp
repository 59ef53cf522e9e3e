// Ordering the entries of a folder and laying them out in the cells of the listing.
#include "screens/directory_listing.h"

#include <algorithm>

#include "common/failure.h"
#include "common/utf8.h"

namespace questmoor {
namespace {

// Display columns, so that every cell starts on the 18-column grid whatever a name holds.
std::size_t widthOf(const std::string& text) {
  return textWidth(text);
}

std::string padded(std::string text, std::size_t width) {
  const std::size_t length = widthOf(text);
  if (length < width) text.append(width - length, ' ');
  return text;
}

}  // namespace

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

std::string listingCell(const DirectoryEntry& entry) {
  const std::string suffix = entry.directory ? "<DIR> " : "      ";
  const std::string& name = entry.name;
  const std::size_t dot = name.rfind('.');
  const bool special = name == "." || name == "..";
  const bool hasExtension = !special && dot != std::string::npos && dot > 0;
  // No character's bytes hold a dot, so the name is as wide as its base, the dot and its
  // extension together: a name wider than eight, a dot and three fits no short cell, and is
  // measured once (a folder may hold thousands of long names).
  const std::size_t nameWidth = widthOf(name);
  if (nameWidth <= 12) {
    const std::string base = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot + 1) : "";
    if (widthOf(base) <= 8 && widthOf(extension) <= 3) {
      // "." and ".." are the folder itself and the one above, not names; every other entry is
      // shown as eight, a dot and three, with or without an extension.
      if (special) return padded(base, 12) + suffix;
      return padded(base, 8) + "." + padded(extension, 3) + suffix;
    }
  }
  const std::size_t used = nameWidth + 1 + suffix.size();
  const std::size_t cells = (used + listingCellWidth - 1) / listingCellWidth;
  std::string cell = name;
  cell.append(cells * listingCellWidth - suffix.size() - nameWidth, ' ');
  return cell + suffix;
}

}  // namespace questmoor
