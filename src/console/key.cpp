// Keys written out by name, for test messages.
#include "console/key.h"

#include <array>
#include <iomanip>
#include <string_view>

#include "common/utf8.h"

namespace questmoor {

std::ostream& operator<<(std::ostream& out, const Key& key) {
  static constexpr std::array<std::string_view, 17> names{
      "character", "Up",        "Down", "Left", "Right",    "PageUp",  "PageDown", "Home",  "End",
      "Enter",     "Backspace", "Esc",  "F1",   "Function", "Ignored", "Invalid",  "Pasted"};
  // Names are looked up by KeyName's value, so they must keep the enum's order; this checks only
  // their count, with pasted as the last name.
  static_assert(names.size() == static_cast<std::size_t>(KeyName::pasted) + 1);
  if (key.is(KeyName::pasted)) {
    out << "Pasted ";
    if (key.character == '\r') return out << "line end";
  } else if (!key.isCharacter()) {
    return out << names[static_cast<std::size_t>(key.name)];
  }
  if (key.character >= 0x20 && key.character < 0x7F)
    return out << '\'' << static_cast<char>(key.character) << '\'';
  // Base, case and fill would stay set on the caller's stream, so they are put back below; the
  // width lasts for one output.
  const auto flags = out.flags();
  const auto fill = out.fill('0');
  // A pasted 0 comes out as "Pasted U+0000".
  out << "U+" << std::hex << std::uppercase << std::setw(4)
      << static_cast<std::uint32_t>(key.character);
  out.flags(flags);
  out.fill(fill);
  return out;
}

}  // namespace questmoor
