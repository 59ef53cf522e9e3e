// The screen model in display columns: wide characters take two cells, marks none.
#include "console/screen_model.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace questmoor
