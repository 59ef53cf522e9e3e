// A key event of the Windows console (virtual key code, UTF-16 unit, control keys) as the same
// typed Key that the keyboard gives on POSIX. No Windows header: the numbers are the console's,
// so the translation is built and tested on every system.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"

namespace questmoor {

struct ConsoleKeyEvent {
  std::uint16_t virtualKey = 0;
  char16_t unit = 0;  // the character typed, one UTF-16 unit; 0 for none
  std::uint32_t controlKeys = 0;
};

class ConsoleKeyTranslator {
 public:
  // The key of a key-down event, or nothing (a modifier alone, the first half of a surrogate pair).
  std::optional<Key> translate(const ConsoleKeyEvent& event);

 private:
  char16_t highSurrogate_ = 0;  // the first half of a character outside the BMP, waiting
};

}  // namespace questmoor
