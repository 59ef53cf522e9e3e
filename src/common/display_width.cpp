// Display widths from the program's own table, the same on every system and in every locale.
#include <algorithm>
#include <iterator>

#include "common/display_width_table.h"
#include "common/utf8.h"

namespace questmoor {
namespace {

constexpr bool inOrderWithoutOverlaps() {
  for (std::size_t i = 0; i < widthRanges.size(); ++i) {
    if (widthRanges[i].first > widthRanges[i].last) return false;
    if (i > 0 && widthRanges[i - 1].last >= widthRanges[i].first) return false;
  }
  return true;
}
static_assert(inOrderWithoutOverlaps(), "the search below needs the ranges in order, apart");

}  // namespace

int displayWidth(char32_t character) {
  const auto after =
      std::upper_bound(widthRanges.begin(), widthRanges.end(), character,
                       [](char32_t c, const WidthRange& range) { return c < range.first; });
  if (after == widthRanges.begin()) return 1;
  const WidthRange& range = *std::prev(after);
  return character <= range.last ? range.width : 1;
}

}  // namespace questmoor
