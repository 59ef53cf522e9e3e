// Display widths from the program's own table, the same on every system and in every locale.
#include "common/display_width_lookup.h"
#include "common/utf8.h"

namespace questmoor {

int displayWidth(char32_t character) {
  // A name of plain letters (most names) costs one look-up a character, not a search.
  if (character > lastCodePoint) return 1;
  const std::int8_t page = widthPages[character / widthPageSize];
  return page == mixedWidthPage ? searchedWidth(character) : page;
}

}  // namespace questmoor
