// The sixteen colours of the PC text palette, by their names; each backend maps them onto what
// its terminal or console calls them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace questmoor {

enum class Colour : std::uint8_t {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  lightGrey,  // a cell nothing was drawn in; the too-small message
  darkGrey,   // what cannot be chosen now; the help's "Press any key to go back."
  lightBlue,  // the titles; the credit at the goodbye
  lightGreen,
  lightCyan,
  lightRed,
  lightMagenta,
  yellow,       // the credit on the menu; headings
  brightWhite,  // the rest of what the screens draw
};

inline constexpr std::size_t paletteSize = 16;

// The colour's place in the palette, 0-15: what tables of the backends are indexed by.
constexpr std::size_t paletteIndex(Colour colour) {
  return static_cast<std::size_t>(colour);
}
// The bright half of the palette (8-15). A terminal of 8 colours draws 9-15 as their base colour
// in bold, and dark grey as a dim white (bold black would be invisible on black).
constexpr bool isBright(Colour colour) {
  return paletteIndex(colour) >= 8;
}

}  // namespace questmoor
