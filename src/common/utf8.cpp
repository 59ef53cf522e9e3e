// Decoding and encoding of UTF-8, strict about overlong forms and surrogates.
#include "common/utf8.h"

#include <algorithm>

namespace questmoor {
namespace {

// Does no checking of its own: it reads length bytes by index, so the caller must have made sure
// they are there and well formed.
char32_t decodeSequence(std::string_view bytes, int length) {
  const auto byte = [&](int i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]));
  };
  if (length == 1) return byte(0);
  // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
  // 0x07 for four. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t value = byte(0) & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) value = (value << 6) | (byte(i) & 0x3Fu);
  return value;
}

}  // namespace

int utf8SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  int length = 0;
  if (lead < 0x80) return 1;
  // C0 and C1 could begin only overlong forms, and F5 upwards only values past 0x10FFFF, so they
  // fall through to -1.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return -1;
  for (int i = 1; i < length; ++i) {
    // Bytes are judged in order, so E2 82 asks for more with 0, while E2 41 is already refused
    // with -1.
    if (static_cast<std::size_t>(i) >= bytes.size()) return 0;
    const auto next = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return -1;
  }
  const char32_t value = decodeSequence(bytes, length);
  // The lead byte alone can't rule these out: E0 80 80 decodes to 0, ED A0 80 to 0xD800, F4 90 80
  // 80 to 0x110000.
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (overlong || surrogate || value > 0x10FFFF) return -1;
  return length;
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> result;
  forEachCodePoint(text, [&](char32_t character) { result.push_back(character); });
  return result;
}

char32_t decodeUtf8Sequence(std::string_view bytes, int length) {
  return decodeSequence(bytes, length);
}

// Surrogates and values above 0x10FFFF are not refused here; the caller must pass a valid code
// point.
std::string encodeUtf8(char32_t codePoint) {
  std::string out;
  const auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
  return out;
}

std::size_t textWidth(std::string_view text) {
  // Every byte below 0x80 is one column: a printable one is itself, a control is shown as '?'.
  // So a plain ASCII name is as wide as it is long, and is measured without decoding.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  if (ascii) return text.size();
  std::size_t width = 0;
  forEachCodePoint(text, [&](char32_t character) {
    width += shownAsStandIn(character) ? 1 : static_cast<std::size_t>(displayWidth(character));
  });
  return width;
}

}  // namespace questmoor
