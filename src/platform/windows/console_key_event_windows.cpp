// The virtual key codes the editor tells apart, and characters from UTF-16 units.
#include "platform/windows/console_key_event_windows.h"

#include <array>

namespace questmoor {
namespace {

struct VirtualKey {
  std::uint16_t code;
  KeyName key;
};

// VK_* codes, as the console reports them.
constexpr std::array virtualKeys{
    VirtualKey{0x08, KeyName::backspace}, VirtualKey{0x0D, KeyName::enter},
    VirtualKey{0x1B, KeyName::escape},    VirtualKey{0x21, KeyName::pageUp},
    VirtualKey{0x22, KeyName::pageDown},  VirtualKey{0x23, KeyName::end},
    VirtualKey{0x24, KeyName::home},      VirtualKey{0x25, KeyName::left},
    VirtualKey{0x26, KeyName::up},        VirtualKey{0x27, KeyName::right},
    VirtualKey{0x28, KeyName::down},      VirtualKey{0x2D, KeyName::function},  // Insert
    VirtualKey{0x2E, KeyName::function},                                        // Delete
    VirtualKey{0x70, KeyName::help},                                            // F1
};
constexpr std::uint16_t firstOtherFunctionKey = 0x71;  // F2
constexpr std::uint16_t lastFunctionKey = 0x87;        // F24

bool isHigh(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<Key> ConsoleKeyTranslator::translate(const ConsoleKeyEvent& event) {
  for (const VirtualKey& known : virtualKeys) {
    if (known.code == event.virtualKey) {
      highSurrogate_ = 0;
      return Key{known.key};
    }
  }
  if (event.virtualKey >= firstOtherFunctionKey && event.virtualKey <= lastFunctionKey)
    return key::function;
  const char16_t unit = event.unit;
  if (unit == 0) return std::nullopt;  // Shift, Ctrl, Alt alone
  // Ctrl-H types the backspace character under its own virtual key (H): it erases, as the
  // Backspace key does and as Ctrl-H does on a POSIX terminal and in piped keys.
  if (unit == 0x08) {
    highSurrogate_ = 0;
    return key::backspace;
  }
  // AltGr is Ctrl and Alt together: what it types is a character like any other.
  if (isHigh(unit)) {
    highSurrogate_ = unit;
    return std::nullopt;
  }
  if (isLow(unit)) {
    const char16_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (high == 0) return key::invalid;
    return characterKey(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                        (unit - 0xDC00u));
  }
  highSurrogate_ = 0;
  return characterKey(unit);
}

}  // namespace questmoor
