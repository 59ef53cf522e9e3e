// The Esc delay from the environment, as the terminal library reads it too.
#include "console/escape_delay.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace questmoor {

std::chrono::milliseconds escapeDelay() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr) return defaultEscapeDelay;
  const std::string_view value(text);
  int milliseconds = 0;
  const auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), milliseconds);
  if (error != std::errc() || end != value.data() + value.size() || milliseconds < 0 ||
      milliseconds > 10000) {
    return defaultEscapeDelay;
  }
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace questmoor
