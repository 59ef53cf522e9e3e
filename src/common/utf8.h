// UTF-8 text: code points, and the columns they take on a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace questmoor {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// Length in bytes of the valid UTF-8 sequence at the start of bytes, 0 when more bytes are needed
// to tell, or -1 when the first byte does not start a valid sequence.
int utf8SequenceLength(std::string_view bytes);

// The code point of a valid sequence of the given length (from utf8SequenceLength).
char32_t decodeUtf8Sequence(std::string_view bytes, int length);

// Calls use(character) for each code point of a UTF-8 text, in order; a byte that does not start
// a valid sequence is one U+FFFD. Nothing is allocated: a screen's print and a listing's widths
// walk thousands of names.
template <typename Use>
void forEachCodePoint(std::string_view text, Use&& use) {
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
      use(static_cast<char32_t>(lead));
      text.remove_prefix(1);
      continue;
    }
    const int length = utf8SequenceLength(text);
    if (length <= 0) {
      use(replacementCharacter);
      text.remove_prefix(1);
      continue;
    }
    use(decodeUtf8Sequence(text, length));
    text.remove_prefix(static_cast<std::size_t>(length));
  }
}

// The code points of a UTF-8 text, as forEachCodePoint gives them.
std::vector<char32_t> decodeUtf8(std::string_view text);

std::string encodeUtf8(char32_t codePoint);

// Characters never sent to a terminal as they are, shown as '?' instead: the control characters
// (below 32, 127 to 159), and the invisible ones that reorder or hide the text around them (the
// bidirectional embeddings, overrides and isolates, U+202A to U+202E and U+2066 to U+2069, and
// the zero-width spaces, joiners and direction marks, U+200B to U+200F).
constexpr bool shownAsStandIn(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0) ||
         (character >= 0x200B && character <= 0x200F) ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

// Columns a character takes on a terminal: 2 for wide (CJK, most emoji) characters, 0 for
// combining marks and format characters, 1 for the rest (controls too). One table
// (display_width_table.h) made from Unicode's data, whatever the system or locale.
int displayWidth(char32_t character);
// Columns a UTF-8 text takes, a character shown as '?' taking one.
std::size_t textWidth(std::string_view text);

}  // namespace questmoor
