// The screen model in display columns: wide characters take two cells, marks none.
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace questmoor {
namespace {

// Widths come from the program's own table, whatever the locale.
TEST(WideText, WideCharactersTakeTwoCellsAndMarksNone) {
  ScreenModel screen;
  screen.moveTo(2, 1);
  screen.print("a日b");
  EXPECT_EQ(screen.column(), 5);
  EXPECT_EQ(screen.cell(2, 2).character, U'日');
  EXPECT_EQ(screen.cell(2, 3).character, Cell::rightHalf);
  EXPECT_EQ(screen.cell(2, 4).character, U'b');
  screen.print("e\u0301x");
  EXPECT_EQ(screen.column(), 7) << "the acute accent sits on the e";
  EXPECT_EQ(screen.cell(2, 5).marks[0], U'\u0301');
  EXPECT_EQ(screen.rowText(2), "a日be\u0301x");
}

TEST(WideText, AWideCharacterNeverStraddlesTheRowEnd) {
  ScreenModel screen;
  screen.moveTo(3, 80);
  screen.print("日");
  EXPECT_EQ(screen.cell(3, 80).character, U' ');
  EXPECT_EQ(screen.cell(4, 1).character, U'日');
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 3);
}

TEST(WideText, WritingOverHalfAWideCharacterBlanksTheOtherHalf) {
  ScreenModel screen;
  screen.print("日本");
  screen.moveTo(1, 2);
  screen.print("x");
  EXPECT_EQ(screen.rowText(1), " x本");
  screen.moveTo(1, 3);
  screen.print("y");
  EXPECT_EQ(screen.rowText(1), " xy");
}

TEST(WideText, EraseBackToAPositionSurvivesScrolling) {
  ScreenModel screen;
  screen.moveTo(25, 78);
  const ScreenPosition start = screen.position();
  screen.print("ab日");  // the wide character goes to a new row, and the screen scrolls
  EXPECT_EQ(screen.rowText(24), std::string(77, ' ') + "ab");
  screen.eraseBackTo(start);
  EXPECT_EQ(screen.rowText(24), "");
  EXPECT_EQ(screen.rowText(25), "");
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 78);
}

// A listing scrolls the screen thousands of times before it is shown: every row still reads the
// line written there, in its colour, and the row that came in at the bottom is blank.
TEST(Scrolling, RowsReadWhatWasWrittenAfterAnyNumberOfScrolls) {
  for (const int lines : {24, 25, 26, 49, 50, 51, 1000}) {
    SCOPED_TRACE(lines);
    ScreenModel screen;
    for (int line = 1; line <= lines; ++line) {
      screen.setColour(line % 2 == 0 ? Colour::yellow : Colour::lightGrey);
      screen.print("line " + std::to_string(line));
      screen.lineEnd();
    }
    const int scrolls = std::max(0, lines - 24);
    EXPECT_EQ(screen.position().line, 25 + scrolls);
    for (int row = 1; row <= 24; ++row) {
      const int line = row + scrolls;
      EXPECT_EQ(screen.rowText(row), line <= lines ? "line " + std::to_string(line) : "");
      if (line <= lines) {
        EXPECT_EQ(screen.cell(row, 1).colour, line % 2 == 0 ? Colour::yellow : Colour::lightGrey);
      }
    }
    EXPECT_EQ(screen.rowText(25), "");
    EXPECT_EQ(screen.row(), 25);
    EXPECT_THROW(static_cast<void>(screen.rowText(26)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(screen.cell(0, 1)), std::out_of_range);
  }
}

// Two screens that show the same cells, cursor and scroll count are equal, whichever row of each
// was scrolled in last; one cell apart, they differ.
TEST(Scrolling, ScreensCompareByWhatTheyShow) {
  ScreenModel clearedAfter;
  for (int line = 0; line < 31; ++line) clearedAfter.lineEnd();
  clearedAfter.clear();
  ScreenModel scrolledAfter;
  scrolledAfter.clear();
  for (int line = 0; line < 31; ++line) scrolledAfter.lineEnd();
  for (ScreenModel* screen : {&clearedAfter, &scrolledAfter}) {
    screen->moveTo(3, 5);
    screen->print("same");
  }
  EXPECT_EQ(clearedAfter.rowText(3), "    same");
  EXPECT_EQ(scrolledAfter.rowText(3), "    same");
  EXPECT_EQ(clearedAfter, scrolledAfter);
  scrolledAfter.moveTo(25, 80);
  scrolledAfter.print("x");
  scrolledAfter.moveTo(3, 9);
  EXPECT_NE(clearedAfter, scrolledAfter);
}

}  // namespace
}  // namespace questmoor
