// The columns characters take, from the program's own table: the same on every system and in
// every locale (the tests run in whatever locale ctest has, often C).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/display_width_lookup.h"
#include "common/utf8.h"

namespace questmoor {
namespace {

// Checks the width look-ups in two ways: against widths written by hand, and against
// searchedWidth, the plain search of the ranges. Single code points go through displayWidth. Whole
// texts go through textWidth, whose answer is also held against a sum built one character at a
// time by widthCharacterByCharacter. The tests share no state, so they can run in any order.
TEST(DisplayWidth, EachKindOfCharacterTakesItsColumns) {
  struct Case {
    char32_t character;
    int width;
    std::string_view what;
  };
  // Several rows sit close together on purpose: U+1F680 is 2 but U+1F6C6 is 1, so one width for
  // the whole block would fail. U+302A lies among wide characters yet must give 0, so being a mark
  // has to win over being wide.
  constexpr Case cases[] = {
      {U'A', 1, "ASCII"},
      {U'\u00E9', 1, "a Latin letter with its accent"},
      {U'\u263C', 1, "the selection glyph"},
      {0x07, 1, "a control (shown as '?')"},
      {0x9B, 1, "a C1 control (shown as '?')"},
      {U'\u00AD', 1, "the soft hyphen, which terminals show"},
      {U'\uFF61', 1, "a halfwidth form"},
      {U'\uE000', 1, "private use"},
      {0x10FFFF, 1, "the last code point"},
      {U'\u0301', 0, "a combining acute accent"},
      {U'\u20DD', 0, "an enclosing circle"},
      {U'\u200B', 0, "a zero-width space"},
      {U'\u200D', 0, "the zero-width joiner"},
      {U'\u202E', 0, "a bidi override"},
      {U'\uFE0F', 0, "the emoji variation selector"},
      {0xE0100, 0, "a supplementary variation selector"},
      {U'\u1160', 0, "a Hangul vowel, joined to the consonant before it"},
      {U'\u302A', 0, "an ideographic tone mark (wide, but a mark)"},
      {U'\u1100', 2, "a Hangul leading consonant"},
      {U'\uAC00', 2, "a Hangul syllable"},
      {U'\u65E5', 2, "a CJK ideograph"},
      {U'\u3000', 2, "the ideographic space (fullwidth)"},
      {U'\uFF21', 2, "a fullwidth Latin letter"},
      {U'\u3042', 2, "hiragana"},
      {0x4DBF, 2, "the end of CJK extension A"},
      {0x20000, 2, "CJK extension B"},
      {0x2FFFD, 2, "an unassigned code point of plane 2 (wide by default)"},
      {0x1F600, 2, "an emoticon"},
      {0x1F680, 2, "the rocket, the first transport symbol"},
      {0x1F6D5, 2, "a transport symbol of Unicode 12"},
      {0x1F6FC, 2, "the last wide transport symbol"},
      {0x1F6C6, 1, "a transport symbol drawn narrow"},
      {0x1F6E0, 1, "the hammer and wrench, narrow"},
      {0x1FA70, 2, "the ballet shoes, the first of symbols extended-A"},
      {0x1FAF8, 2, "the last symbol of extended-A"},
      {0x1FA60, 1, "a xiangqi piece, narrow"},
      {0x1F9FF, 2, "a supplemental symbol"},
  };
  for (const Case& c : cases) {
    // Every row fails on this same line, so the message has to name the character.
    EXPECT_EQ(displayWidth(c.character), c.width)
        << c.what << " (U+" << std::hex << static_cast<std::uint32_t>(c.character) << ")";
  }
}

TEST(DisplayWidth, TextIsTheSumOfItsCharacters) {
  EXPECT_EQ(textWidth("a\u65E5b"), 4u);
  EXPECT_EQ(textWidth("e\u0301"), 1u);
  EXPECT_EQ(textWidth("\U0001F680\U0001FA70"), 4u);
  EXPECT_EQ(textWidth("\xFF"), 1u) << "a bad byte is one U+FFFD";
}

// The look-up by page answers for every code point what a search of the ranges does, and past the
// last code point too.
TEST(DisplayWidth, EveryCodePointTakesWhatTheTableSays) {
  int differences = 0;
  // Runs 256 values past the last code point, and takes in the surrogates, which decoded text
  // could not deliver.
  for (char32_t character = 0; character <= lastCodePoint + 0x100; ++character) {
    if (displayWidth(character) == searchedWidth(character)) continue;
    // Only the first ten differences are printed, but all are counted, so a broken table does not
    // flood the log with over a million failures.
    if (++differences <= 10) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(character) << ": "
                    << displayWidth(character) << " by page, " << searchedWidth(character)
                    << " in the table";
    }
  }
  EXPECT_EQ(differences, 0);
  // The largest 32-bit value, far beyond where the loop stops, must still get an answer.
  EXPECT_EQ(displayWidth(0xFFFFFFFF), 1);
}

// A text's width without decoding (plain ASCII) or decoded (any other) is the sum the table and
// the stand-in rule give its characters, one by one.
std::size_t widthCharacterByCharacter(std::string_view text) {
  std::size_t width = 0;
  for (const char32_t character : decodeUtf8(text))
    width += shownAsStandIn(character) ? 1 : static_cast<std::size_t>(searchedWidth(character));
  return width;
}

TEST(DisplayWidth, EveryAsciiByteTakesOneColumnAloneAndInAName) {
  // Starts at 0, so the NUL byte is covered too.
  for (int byte = 0; byte < 0x80; ++byte) {
    SCOPED_TRACE(byte);
    // Built from a count and a character because a C string would end at the NUL and come out
    // empty.
    const std::string alone(1, static_cast<char>(byte));
    EXPECT_EQ(textWidth(alone), 1u);
    EXPECT_EQ(textWidth(alone), widthCharacterByCharacter(alone));
    // The ideograph makes the text non-ASCII, so the same byte is now measured by decoding: 2 + 1
    // + 2 + 1 = 6.
    const std::string inName = "ab" + alone + "\u65E5" + alone;
    EXPECT_EQ(textWidth(inName), 6u);
    EXPECT_EQ(textWidth(inName), widthCharacterByCharacter(inName));
  }
}

TEST(DisplayWidth, MixedTextsTakeTheSumOfTheirCharacters) {
  struct Case {
    std::string_view text;
    std::size_t width;
    std::string_view what;
  };
  // The bidi row's literal is split because a \x escape takes every hex digit that follows, and
  // the b would become part of it.
  const Case cases[] = {
      {"", 0, "nothing"},
      {"game.sav", 8, "plain ASCII"},
      {"tab\there\x7F", 9, "controls, each shown as one '?'"},
      {"caf\u00E9.sav", 8, "a Latin-1 letter"},
      {"cafe\u0301.sav", 8, "a combining accent after ASCII"},
      {"\u65E5\u672C\u8A9E.sav", 10, "CJK ideographs"},
      {"\uAC00\u1100\u1160", 4, "Hangul: a syllable, a leading consonant, a joined vowel"},
      {"a\u200Bb", 3, "a zero-width space, shown as '?'"},
      {"a\xE2\x80\xAE"
       "b",
       3, "a bidi override (U+202E), shown as '?'"},
      {"\u0085", 1, "a C1 control, shown as '?'"},
      {"x\xFFy", 3, "a byte that is no character"},
      {"\xE6\x97", 2, "a sequence cut short: two bytes, two U+FFFD"},
      {"\xC0\xAF", 2, "an overlong slash: two bytes, two U+FFFD"},
      {"\xED\xA0\x80", 3, "a surrogate: three U+FFFD"},
      {"\uFF21\uFF61", 3, "a fullwidth and a halfwidth form (one page, both widths)"},
      {"\U0001F680a\U0001F6C6", 4, "a wide and a narrow transport symbol"},
      {"\U0002FFFD\U0002FFFE", 3, "the wide range of plane 2 ends inside its last page"},
      {"\U000E0100", 0, "a supplementary variation selector"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The number by hand relies on neither decodeUtf8 nor the table, so it catches a mistake there
    // that the helper's sum would repeat.
    EXPECT_EQ(textWidth(c.text), c.width);
    EXPECT_EQ(textWidth(c.text), widthCharacterByCharacter(c.text));
  }
}

}  // namespace
}  // namespace questmoor
