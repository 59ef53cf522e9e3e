// Display widths on Windows, which has no wcwidth: the wide (East Asian) and the zero-width
// (combining, joining) ranges of Unicode that names of files and typed answers use.
#include <algorithm>
#include <array>

#include "common/utf8.h"

namespace questmoor {
namespace {

// Gives a code point zero, one or two columns by looking it up in two constant tables of inclusive
// ranges, and one column when neither holds it. No state is kept, so calls may come in any order.
struct Range {
  char32_t first;
  char32_t last;
};

constexpr std::array zeroWidth{
    Range{0x0300, 0x036F}, Range{0x0483, 0x0489}, Range{0x0591, 0x05BD},   Range{0x05BF, 0x05BF},
    Range{0x05C1, 0x05C2}, Range{0x05C4, 0x05C5}, Range{0x05C7, 0x05C7},   Range{0x0610, 0x061A},
    Range{0x064B, 0x065F}, Range{0x0670, 0x0670}, Range{0x06D6, 0x06DC},   Range{0x06DF, 0x06E4},
    Range{0x06E7, 0x06E8}, Range{0x06EA, 0x06ED}, Range{0x0900, 0x0902},   Range{0x093A, 0x093A},
    Range{0x093C, 0x093C}, Range{0x0941, 0x0948}, Range{0x094D, 0x094D},   Range{0x0951, 0x0957},
    Range{0x0E31, 0x0E31}, Range{0x0E34, 0x0E3A}, Range{0x0E47, 0x0E4E},   Range{0x1AB0, 0x1AFF},
    Range{0x1DC0, 0x1DFF}, Range{0x200B, 0x200F}, Range{0x202A, 0x202E},   Range{0x2060, 0x2064},
    Range{0x20D0, 0x20FF}, Range{0x302A, 0x302D}, Range{0x3099, 0x309A},   Range{0xFE00, 0xFE0F},
    Range{0xFE20, 0xFE2F}, Range{0xFEFF, 0xFEFF}, Range{0xE0100, 0xE01EF},
};

constexpr std::array wide{
    Range{0x1100, 0x115F},   Range{0x231A, 0x231B},   Range{0x2329, 0x232A},
    Range{0x2E80, 0x303E},   Range{0x3041, 0x33FF},   Range{0x3400, 0x4DBF},
    Range{0x4E00, 0x9FFF},   Range{0xA000, 0xA4CF},   Range{0xA960, 0xA97F},
    Range{0xAC00, 0xD7A3},   Range{0xF900, 0xFAFF},   Range{0xFE10, 0xFE19},
    Range{0xFE30, 0xFE6F},   Range{0xFF00, 0xFF60},   Range{0xFFE0, 0xFFE6},
    Range{0x1F300, 0x1F64F}, Range{0x1F900, 0x1F9FF}, Range{0x20000, 0x2FFFD},
    Range{0x30000, 0x3FFFD},
};

// A linear scan that counts both ends of a range as inside, so the tables need no sorting for it
// to work.
template <std::size_t n>
bool within(const std::array<Range, n>& ranges, char32_t c) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

}  // namespace

int displayWidth(char32_t character) {
  // Both tables start at or above U+0300, so this skips the scans for Latin text; control
  // characters and NUL count as one column too.
  if (character < 0x300) return 1;
  // Must come before the wide test, because the tables overlap: U+3099 is in 0x3099-0x309A here
  // and in 0x3041-0x33FF there, and has to give 0, not 2.
  if (within(zeroWidth, character)) return 0;
  if (within(wide, character)) return 2;
  return 1;
}

}  // namespace questmoor
