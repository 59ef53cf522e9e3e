// The program's names: the command, and the title its screens show.
#pragma once

#include <string_view>

namespace questmoor {

inline constexpr std::string_view programName = "questmoor-edit";
inline constexpr std::string_view programTitle = "Questmoor Savestate Editor";

}  // namespace questmoor
