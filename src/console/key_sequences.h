// The byte sequences keys send: the common forms after Esc, the PC's 0-and-scan-code pairs, the
// terminal's own, and what a control sequence makes as far as it has come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace questmoor {

// The key of a PC scan code that came after a 0, if it is one.
std::optional<KeyName> scanCodeKey(char code);

// What the bytes at the front, starting with an Esc, make so far.
struct SequenceReading {
  enum class Is : std::uint8_t {
    key,          // length bytes are the key
    incomplete,   // more may come; if the wait ends first, length bytes are the key
    report,       // a control sequence that is a report, its introducer length bytes long
    mouseReport,  // ESC [ M: three raw bytes follow
  };
  Is is;
  std::size_t length;
  Key key = key::ignored;
};

// ESC [ and what follows: a key's sequence or a report's start, taken whole however it is cut.
SequenceReading readControlSequence(std::string_view bytes);
// ESC O and one byte: the application-mode arrows and F1 to F4; anything else is Esc alone.
SequenceReading readSingleShift(std::string_view bytes);

// Sequences from the terminal's own description, beyond the common forms.
class TerminalSequences {
 public:
  // Only a sequence that starts with an Esc and holds more is kept.
  void add(std::string bytes, KeyName key);

  struct Match {
    std::size_t length = 0;  // of the longest sequence bytes start with; 0: none
    KeyName key = KeyName::function;
    bool mayGrow = false;  // bytes are the start of a longer sequence
  };
  Match match(std::string_view bytes) const;

 private:
  struct Sequence {
    std::string bytes;
    KeyName key;
  };
  std::vector<Sequence> sequences_;
};

}  // namespace questmoor
