// Conversions between UTF-8 and UTF-16, with surrogate pairs and U+FFFD for what is no text.
#include "common/utf16.h"

#include "common/utf8.h"

namespace questmoor {

std::u16string utf16FromUtf8(std::string_view text) {
  std::u16string out;
  for (const char32_t c : decodeUtf8(text)) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // Taking off 0x10000 leaves 20 bits, ten for each surrogate: U+1F600 leaves 0xF600, which
      // gives 0xD83D and then 0xDE00.
      const char32_t v = c - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

std::string utf8FromUtf16(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // The length is tested before the next unit is read, so a high surrogate that ends the text
    // falls to the U+FFFD branch.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out += encodeUtf8(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                        (text[i + 1] - 0xDC00u));
      // The low half is already used; without this step it would add a U+FFFD of its own.
      ++i;
    } else if (high || low) {
      out += encodeUtf8(replacementCharacter);
    } else {
      out += encodeUtf8(unit);
    }
  }
  return out;
}

}  // namespace questmoor
