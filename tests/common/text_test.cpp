// UTF-8 decoding, strict about what is no text, and UTF-16 as Windows names files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/utf16.h"
#include "common/utf8.h"

namespace questmoor {
namespace {

// Runs UTF-8 bytes and UTF-16 units through the converters and compares whole results, so the
// number of replacement characters counts as much as the characters. In the malformed cases each
// unusable byte gives one replacement, and decoding resumes at the next byte: E2 98 before a
// letter gives two, then the letter.
TEST(Utf8, DecodingRefusesWhatIsNoText) {
  struct Case {
    std::string what;
    std::string bytes;
    std::vector<char32_t> decoded;
  };
  const char32_t bad = replacementCharacter;
  const Case cases[] = {
      {"ASCII", "Ab", {U'A', U'b'}},
      {"two bytes", "\xC3\xA9", {U'\u00E9'}},
      {"three bytes", "\xE2\x98\xBC", {U'\u263C'}},
      {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
      {"an overlong slash", "\xC0\xAF", {bad, bad}},
      {"an overlong three-byte form", "\xE0\x80\xAF", {bad, bad, bad}},
      {"a surrogate", "\xED\xA0\x80", {bad, bad, bad}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}},
      {"cut short before a letter",
       "\xE2\x98"
       "a",
       {bad, bad, U'a'}},
      {"cut short at the end", "a\xC3", {U'a', bad}},
      {"a lone continuation byte", "\x80z", {bad, U'z'}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.decoded) << c.what;
}

TEST(Utf16, BothWaysWithPairsAndLoneHalves) {
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00.
  EXPECT_EQ(utf16FromUtf8("a\xC3\xA9\xF0\x9F\x98\x80"),
            (std::u16string{u'a', u'\u00E9', 0xD83D, 0xDE00}));
  EXPECT_EQ(utf8FromUtf16(std::u16string{u'a', 0xD83D, 0xDE00}), "a\xF0\x9F\x98\x80");
  // EF BF BD is U+FFFD in UTF-8. The x must survive, not be swallowed as the missing low half.
  EXPECT_EQ(utf8FromUtf16(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx") << "a lone high half";
  EXPECT_EQ(utf8FromUtf16(std::u16string{0xDE00}), "\xEF\xBF\xBD") << "a lone low half";
}

}  // namespace
}  // namespace questmoor
