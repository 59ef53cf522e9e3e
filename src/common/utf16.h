// UTF-16, as Windows names files and passes the command line.
#pragma once

#include <string>
#include <string_view>

namespace questmoor {

// A UTF-8 text as UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);
// A UTF-16 text as UTF-8; a lone surrogate (a name Windows allows but no text holds) becomes
// U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

}  // namespace questmoor
