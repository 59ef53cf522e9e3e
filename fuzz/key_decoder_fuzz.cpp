// Fuzzes the keyboard decoder: any bytes give the same keys whether they arrive at once, one by
// one, or one by one each a little later within the escape delay (and all within the second a
// report may take from its introducer); no more keys than bytes, and every character key is one
// valid code point.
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
std::vector<Key> piecewise(std::string_view bytes, std::chrono::milliseconds gap) {
  KeyDecoder decoder;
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
  if (!key.isCharacter()) return key.name <= KeyName::invalid;
  const char32_t c = key.character;
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && c != 0x1B && c != '\r' && c != '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  KeyDecoder whole;
  whole.feed(bytes, Time{});
  std::vector<Key> wholeKeys = drain(whole, Time{});
  for (const Key& key : drain(whole, KeyDecoder::inputEnded)) wholeKeys.push_back(key);
  if (whole.holding()) std::abort();

  if (wholeKeys != piecewise(bytes, std::chrono::milliseconds(0))) std::abort();
  // Bytes later than a second after a report's introducer are keys, not the report's: the slow
  // feed stays inside that second.
  const auto withinASecond =
      std::chrono::milliseconds(990) / static_cast<int>(std::max<std::size_t>(size, 1));
  const auto gap = std::min<std::chrono::milliseconds>(
      defaultEscapeDelay - std::chrono::milliseconds(1),
      std::chrono::duration_cast<std::chrono::milliseconds>(withinASecond));
  if (wholeKeys != piecewise(bytes, gap)) std::abort();
  if (wholeKeys.size() > bytes.size()) std::abort();
  for (const auto& key : wholeKeys) {
    if (!validKey(key)) std::abort();
  }
  return 0;
}
