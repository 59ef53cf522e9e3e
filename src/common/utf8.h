// UTF-8 text split into the characters a user sees, one code point each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace questmoor {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// The code points of a UTF-8 text; a byte that does not start a valid sequence is one U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

// Length in bytes of the valid UTF-8 sequence at the start of bytes, 0 when more bytes are needed
// to tell, or -1 when the first byte does not start a valid sequence.
int utf8SequenceLength(std::string_view bytes);

std::string encodeUtf8(char32_t codePoint);

}  // namespace questmoor
