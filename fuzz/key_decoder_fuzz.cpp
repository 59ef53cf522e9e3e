// Fuzzes the keyboard decoder, pastes marked and not: any bytes give the same keys whether they
// arrive at once, one by one, or one by one each a little later within the escape delay (and all
// within the second a report may take from its introducer); no more keys than bytes, and every
// character key is one valid code point.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

using namespace questmoor;

namespace {

using Time = KeyDecoder::Time;

std::vector<Key> drain(KeyDecoder& decoder, Time now) {
  std::vector<Key> keys;
  while (auto key = decoder.next(now)) keys.push_back(*key);
  return keys;
}

// Fed a byte at a time, each gap long after the bytes before, but within the escape delay.
std::vector<Key> piecewise(std::string_view bytes, std::chrono::milliseconds gap, bool marked) {
  KeyDecoder decoder;
  if (marked) decoder.markPastes();
  Time now{};
  std::vector<Key> keys;
  for (const char byte : bytes) {
    decoder.feed(std::string_view(&byte, 1), now);
    for (const Key& key : drain(decoder, now)) keys.push_back(key);
    now += gap;
  }
  for (const Key& key : drain(decoder, KeyDecoder::inputEnded)) keys.push_back(key);
  if (decoder.holding()) std::abort();
  return keys;
}

bool validKey(const Key& key) {
  const char32_t c = key.character;
  // A pasted key: a character that is no control, a byte that is none (0), or the line end.
  if (key.is(KeyName::pasted)) {
    return c == 0 || c == '\r' ||
           (c >= 0x20 && c != 0x7F && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
  }
  if (!key.isCharacter()) return key.name <= KeyName::invalid;
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && c != 0x1B && c != '\r' && c != '\n';
}

void checkDecoding(std::string_view bytes, bool marked) {
  KeyDecoder whole;
  if (marked) whole.markPastes();
  whole.feed(bytes, Time{});
  std::vector<Key> wholeKeys = drain(whole, Time{});
  for (const Key& key : drain(whole, KeyDecoder::inputEnded)) wholeKeys.push_back(key);
  if (whole.holding()) std::abort();

  if (wholeKeys != piecewise(bytes, std::chrono::milliseconds(0), marked)) std::abort();
  // Bytes later than a second after a report's introducer are keys, not the report's: the slow
  // feed stays inside that second.
  const auto withinASecond =
      std::chrono::milliseconds(990) / static_cast<int>(std::max<std::size_t>(bytes.size(), 1));
  const auto gap = std::min<std::chrono::milliseconds>(
      defaultEscapeDelay - std::chrono::milliseconds(1),
      std::chrono::duration_cast<std::chrono::milliseconds>(withinASecond));
  if (wholeKeys != piecewise(bytes, gap, marked)) std::abort();
  if (wholeKeys.size() > bytes.size()) std::abort();
  for (const auto& key : wholeKeys) {
    if (!validKey(key)) std::abort();
    // Unmarked, nothing is pasted.
    if (!marked && key.is(KeyName::pasted)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkDecoding(bytes, false);
  checkDecoding(bytes, true);
  return 0;
}
