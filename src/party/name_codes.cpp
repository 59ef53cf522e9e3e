// Conversions between display names and the game's name codes.
#include "party/name_codes.h"

#include "common/utf8.h"

namespace questmoor {
namespace {

std::optional<char> characterOf(std::uint8_t code) {
  for (const auto& entry : nameCodeTable) {
    if (entry.code == code) return entry.character;
  }
  return std::nullopt;
}

// Compared at full width, so a character beyond one byte cannot pass for a table one: U+0141 cut
// to a byte would be 'A'.
std::optional<std::uint8_t> codeOf(char32_t character) {
  for (const auto& entry : nameCodeTable) {
    if (static_cast<char32_t>(entry.character) == character) return entry.code;
  }
  return std::nullopt;
}

}  // namespace

std::string decodeName(const NameCodes& codes) {
  std::string text;
  for (const std::uint8_t code : codes) {
    // A skipped code leaves no gap: later characters move up and the text can be shorter than
    // eight.
    if (const auto character = characterOf(code)) text.push_back(*character);
  }
  return text;
}

std::optional<std::uint8_t> encodeName(std::string_view name, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > name.size()) return std::nullopt;
  return codeOf(static_cast<unsigned char>(name[static_cast<std::size_t>(position - 1)]));
}

std::string sanitizeName(std::string_view typed) {
  const std::vector<char32_t> characters = decodeUtf8(typed);
  std::string name;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nameLength); ++i) {
    // The length is tested before the character is read. Short input is padded, so "Al" becomes
    // "Al" and six spaces, and characters after the eighth are dropped.
    const bool kept = i < characters.size() && codeOf(characters[i]).has_value();
    name.push_back(kept ? static_cast<char>(characters[i]) : ' ');
  }
  return name;
}

}  // namespace questmoor
