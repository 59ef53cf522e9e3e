// A key as the screens see it: a named key (arrows, page keys, Enter, Esc, ...) or one character.
#pragma once

#include <cstdint>
#include <ostream>

namespace questmoor {

enum class KeyName : std::uint8_t {
  character,  // one typed character, in Key::character
  up,
  down,
  left,
  right,
  pageUp,
  pageDown,
  home,
  end,
  enter,
  backspace,
  escape,
  help,      // F1
  function,  // any other function key: it does nothing, but it is a key
  ignored,   // a terminal report (a mouse click, a title string), taken whole: dropped below the
             // screens, which never see one
  invalid,   // a byte that is no character in the keyboard's encoding
  pasted,    // a character of a paste's first line, in Key::character (0: a byte that is no
             // character), or its line end ('\r'); only a typed answer takes one
};

struct Key {
  KeyName name = KeyName::invalid;
  char32_t character = 0;

  constexpr bool is(KeyName other) const { return name == other; }
  constexpr bool isCharacter() const { return name == KeyName::character; }
  constexpr bool isCharacter(char32_t c) const {
    return name == KeyName::character && character == c;
  }
  constexpr bool operator==(const Key&) const = default;
};

constexpr Key characterKey(char32_t c) {
  return {KeyName::character, c};
}

constexpr Key pastedKey(char32_t c) {
  return {KeyName::pasted, c};
}

namespace key {
inline constexpr Key up{KeyName::up};
inline constexpr Key down{KeyName::down};
inline constexpr Key left{KeyName::left};
inline constexpr Key right{KeyName::right};
inline constexpr Key pageUp{KeyName::pageUp};
inline constexpr Key pageDown{KeyName::pageDown};
inline constexpr Key home{KeyName::home};
inline constexpr Key end{KeyName::end};
inline constexpr Key enter{KeyName::enter};
inline constexpr Key backspace{KeyName::backspace};
inline constexpr Key escape{KeyName::escape};
inline constexpr Key help{KeyName::help};
inline constexpr Key function{KeyName::function};
inline constexpr Key ignored{KeyName::ignored};
inline constexpr Key invalid{KeyName::invalid};
}  // namespace key

// "Up", "'a'", "U+00E9": for test messages and diagnostics.
std::ostream& operator<<(std::ostream& out, const Key& key);

}  // namespace questmoor
