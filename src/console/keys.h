// The keys as the screens see them: one character, or character 0 and a scan code for arrows.
#pragma once

#include <string_view>

namespace questmoor::key {

inline constexpr std::string_view up{"\0H", 2};
inline constexpr std::string_view down{"\0P", 2};
inline constexpr std::string_view enter{"\r"};
inline constexpr std::string_view escape{"\x1B"};
inline constexpr std::string_view backspace{"\b"};

}  // namespace questmoor::key
