// The labels of the sixteen sex/class codes.
#pragma once

#include <array>
#include <string_view>

namespace questmoor {

inline constexpr int classCount = 16;

inline constexpr std::array<std::string_view, classCount> classNames{
    "M Hero",    "M Wizard",   "M Pilgrim", "M Sage",     "M Soldier", "M Merchant",
    "M Fighter", "M Goof-Off", "F Hero",    "F Wizard",   "F Pilgrim", "F Sage",
    "F Soldier", "F Merchant", "F Fighter", "F Goof-Off",
};

// The label of a code 0-15.
constexpr std::string_view classLabel(int code) {
  return classNames.at(static_cast<std::size_t>(code));
}

}  // namespace questmoor
