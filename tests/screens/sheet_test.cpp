// The character sheet of a fixture member, row by row, and the edit menu's cursor.
#include <gtest/gtest.h>

#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::rowText;
using testing::textAt;

// Keys are queued first and handled only in run(), so a frame is named by its mark before it
// exists and read afterwards.
TEST(Sheet, ShowsEveryFieldOfTheMember) {
  EditorHarness h;
  h.openSheet(1);
  const std::size_t sheetFrame = h.mark();
  // Were this key to act on the sheet, the marked frame would still show the state before it.
  h.press("4");  // ignored on the sheet; the keys then run out
  h.run();
  const ScreenModel& sheet = h.frame(sheetFrame);
  // Item slot n stands on row 14 + n, so slot 1 is on row 15 and slot 8 on row 22.
  const std::pair<int, std::string> rows[] = {
      {2, "Name > > > >:Brannoc"},
      {3, "Sex/Class   :M Hero"},
      {4, "Strength    : 12"},
      {5, "Agility     : 34"},
      {6, "Intelligence: 56"},
      {7, "Luck        : 7"},
      {8, "Vitality    : 99"},
      {9, "Current HP  : 999"},
      {10, "Current MP  : 16"},
      {11, "Maximum HP  : 1000"},
      {12, "Maximum MP  : 32"},
      {13, "Experience  : 9999999"},
      {14, "Group Gold  : 1234"},
      {15, "Item Slot 1 :Club"},
      {16, "Item Slot 2 :Broad Sword"},
      {17, "Item Slot 3 :nothing"},
      {18, "Item Slot 4 :@Cypress stick"},
      {19, "Item Slot 5 :'empty somthing'"},
      {22, "Item Slot 8 :nothing"},
  };
  // Reading from column 7 skips the cursor's column, so a row compares the same with or without
  // the cursor on it.
  for (const auto& [row, text] : rows) EXPECT_EQ(textAt(sheet, row, 7), text) << "row " << row;
  EXPECT_EQ(rowText(sheet, 1), "");
  EXPECT_EQ(rowText(sheet, 23), "");
  EXPECT_EQ(textAt(sheet, 3, 1), "    " + h.glyph + " Sex/Class   :M Hero")
      << "cursor starts on row 3";
}

// The number is printed after a # in place of a label, and the empty name leaves its row ending at
// the colon.
TEST(Sheet, ClassCodeWithoutALabelShowsItsNumber) {
  EditorHarness h;
  h.openSheet(10);
  h.run();
  EXPECT_EQ(textAt(h.lastFrame(), 3, 7), "Sex/Class   :#23");
  EXPECT_EQ(textAt(h.lastFrame(), 2, 7), "Name > > > >:");
}

// The system hears of each change of a value on the sheet, an undo too (a web page then asks
// before it is left), and of nothing that left the party as it was.
TEST(Sheet, TellsTheSystemOfEachChangeThatIsInNoFileYet) {
  EditorHarness h;
  h.openSheet(7);
  h.enterRow(3, 4);
  h.typeLine("99");  // strength 40 -> 99
  h.enterRow(4, 4);
  h.typeLine("99");  // 99 again: nothing changed
  h.press("u");      // back to 40
  h.press("u");      // nothing left to undo: a beep
  h.run();
  EXPECT_EQ(h.fake.delivery.heldFor, (std::vector<std::string>{h.savePath, h.savePath}));
  EXPECT_EQ(h.terminal.bells(), 1);
}

// The sheet opens with the cursor on row 3, so one Up reaches row 2 and three more must leave it
// there. From row 2, thirty Downs would reach row 32 if nothing stopped them at 22.
TEST(EditMenu, CursorStaysWithinRowsTwoToTwentyTwo) {
  EditorHarness h;
  h.openSheet(7);
  const std::size_t oneUp = h.press(key::up);
  const std::size_t top = h.press(key::up, 3);
  const std::size_t bottom = h.press(key::down, 30);
  const std::size_t list = h.press(key::escape);
  const std::size_t menu = h.press(key::escape);
  // 4 ends the run only from the main menu, so the exit status also shows that two Escs led back
  // there.
  h.press("4");
  ASSERT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(textAt(h.frame(oneUp), 2, 5), h.glyph + " Name > > > >:Mara");
  EXPECT_EQ(textAt(h.frame(top), 2, 5), h.glyph + " Name > > > >:Mara") << "not above row 2";
  EXPECT_EQ(textAt(h.frame(top), 3, 5), "  Sex/Class   :F Sage");
  EXPECT_EQ(textAt(h.frame(bottom), 22, 5), h.glyph + " Item Slot 8 :Cypress stick")
      << "not below row 22";
  EXPECT_EQ(textAt(h.frame(bottom), 23, 1), "");
  // Esc goes back to the list, then to the menu.
  EXPECT_EQ(textAt(h.frame(list), 12, 25), h.glyph + "7 Mara");
  EXPECT_EQ(textAt(h.frame(menu), 10, 28), "4 Exit");
}

}  // namespace
}  // namespace questmoor
