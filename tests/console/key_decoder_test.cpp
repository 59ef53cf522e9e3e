// Key decoding from bytes, with no I/O: known sequences, split reads, a lone Esc and UTF-8.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include "console/keys.h"

namespace questmoor {
namespace {

// Feeds each chunk in turn, taking the keys complete so far; settles at the end.
std::vector<std::string> decode(std::vector<std::string> chunks) {
  KeyDecoder decoder;
  std::vector<std::string> keys;
  for (const auto& chunk : chunks) {
    decoder.feed(chunk);
    while (auto key = decoder.next(false)) keys.push_back(*key);
  }
  while (auto key = decoder.next(true)) keys.push_back(*key);
  return keys;
}

TEST(KeyDecoder, KnownSequences) {
  const std::string up(key::up), down(key::down), enter(key::enter), esc(key::escape);
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {{"\r"}, {enter}},
      {{"\n"}, {enter}},
      {{"\r\n"}, {enter}},
      {{"\r", "\n"}, {enter}},  // CR LF split between two reads is still one Enter
      {{"\r\r"}, {enter, enter}},
      {{"\n\n"}, {enter, enter}},
      {{"\x1B[A\x1B[B"}, {up, down}},
      {{"\x1BOA\x1BOB"}, {up, down}},
      {{std::string("\0H\0P", 4)}, {up, down}},
      {{"\x1B[", "A"}, {up}},  // a sequence split between reads
      {{"\x1B"}, {esc}},
      {{"\x1B" "1"}, {esc, "1"}},
      {{"\x1B\x1B"}, {esc, esc}},
      {{"\x1B[C4"}, {"4"}},     // Right arrow does nothing
      {{"\x1B[15~x"}, {"x"}},   // F5 does nothing
      {{"\x7F\b"}, {std::string(key::backspace), std::string(key::backspace)}},
      {{"\xC3\xA9"}, {"\xC3\xA9"}},
      {{"\xC3", "\xA9"}, {"\xC3\xA9"}},
      {{"\xE2\x98\xBC" "a"}, {"\xE2\x98\xBC", "a"}},
      {{"\xFF" "a"}, {"a"}},    // not UTF-8: dropped
      {{std::string("\0X1", 3)}, {"1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.chunks), c.keys) << ::testing::PrintToString(c.chunks);
}

TEST(KeyDecoder, LoneEscapeWaitsOnlyUntilSettled) {
  KeyDecoder decoder;
  decoder.feed("\x1B");
  EXPECT_EQ(decoder.next(false), std::nullopt) << "an Esc may still start an arrow";
  EXPECT_TRUE(decoder.holding());
  EXPECT_EQ(decoder.next(true), std::string(key::escape));
  EXPECT_FALSE(decoder.holding());
}

}  // namespace
}  // namespace questmoor
