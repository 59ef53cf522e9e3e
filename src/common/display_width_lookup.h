// The width table searched by range, and a width per page of 256 code points where one holds.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "common/display_width_table.h"

namespace questmoor {

constexpr bool widthRangesInOrder() {
  for (std::size_t i = 0; i < widthRanges.size(); ++i) {
    if (widthRanges[i].first > widthRanges[i].last) return false;
    if (i > 0 && widthRanges[i - 1].last >= widthRanges[i].first) return false;
  }
  return true;
}
static_assert(widthRangesInOrder(), "the search below needs the ranges in order, apart");

// The width the table gives a character: a binary search of the ranges, 1 outside them all.
constexpr int searchedWidth(char32_t character) {
  const auto after =
      std::upper_bound(widthRanges.begin(), widthRanges.end(), character,
                       [](char32_t c, const WidthRange& range) { return c < range.first; });
  if (after == widthRanges.begin()) return 1;
  const WidthRange& range = *std::prev(after);
  return character <= range.last ? range.width : 1;
}

inline constexpr char32_t widthPageSize = 256;
inline constexpr char32_t lastCodePoint = 0x10FFFF;
inline constexpr std::size_t widthPageCount = (lastCodePoint + 1) / widthPageSize;
// A page whose code points do not all take the same columns: the table is searched.
inline constexpr std::int8_t mixedWidthPage = -1;

// The width of each page's code points where one width holds for the whole page (ASCII and
// Latin-1, most of CJK, most of the planes), mixedWidthPage where it does not.
constexpr std::array<std::int8_t, widthPageCount> makeWidthPages() {
  std::array<std::int8_t, widthPageCount> pages{};
  pages.fill(1);
  // The ranges do not overlap: a page one range covers whole has no other range in it.
  for (const WidthRange& range : widthRanges) {
    for (char32_t page = range.first / widthPageSize; page <= range.last / widthPageSize; ++page) {
      const char32_t first = page * widthPageSize;
      const bool whole = range.first <= first && range.last >= first + widthPageSize - 1;
      pages[page] = whole ? static_cast<std::int8_t>(range.width) : mixedWidthPage;
    }
  }
  return pages;
}
inline constexpr std::array<std::int8_t, widthPageCount> widthPages = makeWidthPages();
static_assert(widthPages[0] == 1, "ASCII and Latin-1 take one column each, no search needed");

}  // namespace questmoor
