// Fuzzes the keyboard decoder: any bytes give the same keys whether they arrive at once or one
// by one, and every key is one the screens know or one whole character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"
#include "console/key_decoder.h"
#include "console/keys.h"

using namespace questmoor;

namespace {

std::vector<std::string> drain(KeyDecoder& decoder, bool settle) {
  std::vector<std::string> keys;
  while (auto key = decoder.next(settle)) keys.push_back(std::move(*key));
  return keys;
}

bool validKey(const std::string& key) {
  if (key == key::up || key == key::down) return true;
  return !key.empty() && utf8SequenceLength(key) == static_cast<int>(key.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  KeyDecoder whole;
  whole.feed(bytes);
  std::vector<std::string> wholeKeys = drain(whole, false);
  for (auto& key : drain(whole, true)) wholeKeys.push_back(std::move(key));
  if (whole.holding()) std::abort();

  KeyDecoder piecewise;
  std::vector<std::string> pieceKeys;
  for (const char byte : bytes) {
    piecewise.feed(std::string_view(&byte, 1));
    for (auto& key : drain(piecewise, false)) pieceKeys.push_back(std::move(key));
  }
  for (auto& key : drain(piecewise, true)) pieceKeys.push_back(std::move(key));

  if (wholeKeys != pieceKeys) std::abort();
  for (const auto& key : wholeKeys) {
    if (!validKey(key)) std::abort();
  }
  return 0;
}
