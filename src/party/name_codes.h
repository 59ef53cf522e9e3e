// The game's 8-bit name codes and the characters they stand for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "party/party.h"

namespace questmoor {

struct NameCode {
  char character;
  std::uint8_t code;
};

// 71 entries, searched from the first: letters, punctuation, digits and the space.
inline constexpr std::array<NameCode, 71> nameCodeTable = [] {
  std::array<NameCode, 71> table{};
  std::size_t e = 0;
  for (int i = 0; i < 26; ++i)
    table[e++] = {static_cast<char>('A' + i), static_cast<std::uint8_t>(37 + i)};
  for (int i = 0; i < 26; ++i)
    table[e++] = {static_cast<char>('a' + i), static_cast<std::uint8_t>(11 + i)};
  for (const NameCode punctuation :
       {NameCode{'!', 112}, NameCode{'(', 109}, NameCode{')', 110}, NameCode{'-', 107},
        NameCode{'?', 111}, NameCode{',', 106}, NameCode{'.', 108}, NameCode{'\'', 104}}) {
    table[e++] = punctuation;
  }
  for (int i = 0; i < 10; ++i)
    table[e++] = {static_cast<char>('0' + i), static_cast<std::uint8_t>(1 + i)};
  table[e++] = {' ', 63};
  return table;
}();

using NameCodes = std::array<std::uint8_t, nameLength>;

// Display text of stored codes; a code without a character is skipped.
std::string decodeName(const NameCodes& codes);

// Game code of the character at a 1-based position, or nothing past the end of the text.
std::optional<std::uint8_t> encodeName(std::string_view name, int position);

// Exactly eight table characters from what the user typed (UTF-8): anything else becomes a space.
std::string sanitizeName(std::string_view typed);

}  // namespace questmoor
