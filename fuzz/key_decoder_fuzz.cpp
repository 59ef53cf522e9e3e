// Fuzzes the keyboard decoder: any bytes give the same keys whether they arrive at once or one
// by one, no more keys than bytes, and every character key is one valid code point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

using namespace questmoor;

namespace {

std::vector<Key> drain(KeyDecoder& decoder, bool settle) {
  std::vector<Key> keys;
  while (auto key = decoder.next(settle)) keys.push_back(*key);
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
  whole.feed(bytes);
  std::vector<Key> wholeKeys = drain(whole, false);
  for (const Key& key : drain(whole, true)) wholeKeys.push_back(key);
  if (whole.holding()) std::abort();

  KeyDecoder piecewise;
  std::vector<Key> pieceKeys;
  for (const char byte : bytes) {
    piecewise.feed(std::string_view(&byte, 1));
    for (const Key& key : drain(piecewise, false)) pieceKeys.push_back(key);
  }
  for (const Key& key : drain(piecewise, true)) pieceKeys.push_back(key);

  if (wholeKeys != pieceKeys) std::abort();
  if (wholeKeys.size() > bytes.size()) std::abort();
  for (const auto& key : wholeKeys) {
    if (!validKey(key)) std::abort();
  }
  return 0;
}
