// The rules the full-screen backends share, without a terminal: the size message wrapped to the
// window, the fit from draw to draw, NO_COLOR, the stand-ins, the log, the last screen's runs and
// the names of UTF-8 locales.
#include "platform/full_screen_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace questmoor {
namespace {

using Lines = std::vector<std::string>;

TEST(TooSmallMessage, WrapsAtBlanksToTheWindow) {
  struct Case {
    WindowSize size;
    Lines lines;
  };
  const Case cases[] = {
      {{80, 23}, {"Please make the terminal at least 80x24; it is 80x23 now."}},
      {{57, 20}, {"Please make the terminal at least 80x24; it is 57x20 now."}},
      {{56, 20}, {"Please make the terminal at least 80x24; it is 56x20", "now."}},
      {{40, 10}, {"Please make the terminal at least 80x24;", "it is 40x10 now."}},
      {{12, 8}, {"Please make", "the terminal", "at least", "80x24; it is", "12x8 now."}},
      {{12, 3}, {"Please make", "the terminal", "at least"}},  // no more rows to show
      {{4, 2}, {"Plea", "se"}},                                // a word wider than the window
      {{0, 5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height));
    const Lines lines = tooSmallMessage(c.size);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(c.size.width)) << line;
    }
  }
}

TEST(WindowFit, TheMessageHoldsKeysBackAndTheScreenComesBackWhole) {
  using Show = WindowFit::Show;
  struct Step {
    WindowSize size;
    Show shown;
    bool holding;
  };
  const Step steps[] = {
      {{80, 25}, Show::screen, false},           {{80, 24}, Show::screen, false},
      {{79, 25}, Show::message, true},           {{80, 23}, Show::message, true},
      {{120, 40}, Show::screenFromBlank, false}, {{120, 40}, Show::screen, false},
  };
  WindowFit fit;
  EXPECT_FALSE(fit.holdsKeysBack()) << "before the first draw";
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.size.width) + "x" + std::to_string(step.size.height));
    EXPECT_EQ(fit.show(step.size), step.shown);
    EXPECT_EQ(fit.holdsKeysBack(), step.holding);
  }
}

TEST(NoColour, SetToAnythingButNothing) {
  EXPECT_FALSE(noColourAsked(nullptr));
  EXPECT_FALSE(noColourAsked(""));
  EXPECT_TRUE(noColourAsked("1"));
  EXPECT_TRUE(noColourAsked("0"));  // any value, as NO_COLOR asks
}

TEST(NoColour, GreyedIsDimTheBrightHalfBoldTheRestPlain) {
  struct Case {
    Colour colour;
    Emphasis emphasis;
  };
  const Case cases[] = {
      {Colour::darkGrey, Emphasis::dim},      // Save before a load
      {Colour::brightWhite, Emphasis::bold},  // the entries that can be chosen
      {Colour::lightBlue, Emphasis::bold},    // the title
      {Colour::yellow, Emphasis::bold},       // the credit
      {Colour::lightGrey, Emphasis::plain},   // the blank screen
      {Colour::black, Emphasis::plain},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(emphasisWithoutColours(c.colour), c.emphasis) << paletteIndex(c.colour);
  }
}

TEST(AsciiStandIn, TheGlyphIsAStarAnythingElseBeyondAsciiAQuestionMark) {
  EXPECT_EQ(asciiStandIn(U'a'), U'a');
  EXPECT_EQ(asciiStandIn(U'~'), U'~');
  EXPECT_EQ(asciiStandIn(U'\u263C'), U'*');
  EXPECT_EQ(asciiStandIn(U'\u00E9'), U'?');
  EXPECT_EQ(asciiStandIn(U'\U0001F600'), U'?');
}

TEST(ConsoleUnit, ACharacterBeyondTheBmpIsAStandInThatKeepsItApart) {
  EXPECT_EQ(consoleUnit(U'A', false, false), u'A');
  EXPECT_EQ(consoleUnit(U'\u65E5', true, true), u'\u65E5') << "a wide BMP character in both cells";
  EXPECT_EQ(consoleUnit(U'\uFFFF', false, false), u'\uFFFF');
  // Every emoji and every other character of plane 1's last 16384 in two cells: no two alike,
  // none blank, each cell a Braille pattern.
  std::set<std::pair<char16_t, char16_t>> seen;
  for (char32_t c = 0x1C000; c <= 0x1FFFF; ++c) {
    const char16_t first = consoleUnit(c, false, true);
    const char16_t second = consoleUnit(c, true, true);
    for (const char16_t unit : {first, second}) {
      ASSERT_GT(unit, 0x2800) << std::hex << static_cast<unsigned>(c);
      ASSERT_LE(unit, 0x28FF) << std::hex << static_cast<unsigned>(c);
    }
    seen.insert({first, second});
  }
  EXPECT_EQ(seen.size(), 0x4000u);
  // One cell: characters next to each other still differ.
  EXPECT_NE(consoleUnit(U'\U0001D400', false, false), consoleUnit(U'\U0001D401', false, false));
}

TEST(DeferredLog, EachLineNamedForTheProgramInTheOrderTheyCame) {
  DeferredLog log;
  EXPECT_EQ(log.text(), "");
  log.add("game.sav: Disk full");
  log.add("game.sav: Permission denied");
  EXPECT_EQ(log.text(),
            "questmoor-edit: game.sav: Disk full\nquestmoor-edit: game.sav: Permission denied\n");
}

TEST(LastScreen, RowsUpToTheLastTextEachAsRunsOfOneColour) {
  ScreenModel screen;
  screen.moveTo(1, 3);
  screen.setColour(Colour::yellow);
  screen.print("AB");
  screen.setColour(Colour::brightWhite);
  screen.print(" ");  // a blank in another colour changes nothing
  screen.setColour(Colour::yellow);
  screen.print("C");
  screen.setColour(Colour::darkGrey);
  screen.print("  D");
  screen.setColour(Colour::brightWhite);
  screen.print("   ");  // trailing blanks are left out
  screen.moveTo(3, 1);
  screen.print("x");
  const auto rows = lastScreenRows(screen);
  ASSERT_EQ(rows.size(), 3u) << "rows 4-25 hold nothing";
  EXPECT_EQ(rows[0], (std::vector<TextRun>{{1, 8, 3, Colour::yellow}, {9, 9, 9, Colour::darkGrey}}))
      << "the leading blanks before the first colour, the blanks between with the run before";
  EXPECT_TRUE(rows[1].empty());
  EXPECT_EQ(rows[2], (std::vector<TextRun>{{1, 1, 1, Colour::brightWhite}}));
  EXPECT_TRUE(lastScreenRows(ScreenModel{}).empty());
}

TEST(Locale, NamesOfAUtf8CharacterSet) {
  for (const char* name : {"C.UTF-8", "xx_YY.UTF-8", "en_US.utf8", "de_DE.UTF-8@euro", "x.Utf-8"})
    EXPECT_TRUE(namesUtf8(name)) << name;
  for (const char* name : {"C", "POSIX", "", "en_US", "en_US.ISO-8859-1", "UTF-8", "x.utf-16"})
    EXPECT_FALSE(namesUtf8(name)) << name;
}

}  // namespace
}  // namespace questmoor
