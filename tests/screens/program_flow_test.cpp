// The main menu, load dialog, member list and exit screen, driven with keys in-process.
#include <gtest/gtest.h>

#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::rowText;
using testing::textAt;

const std::string glyph{cursorGlyph};  // as the screens print it

// Frame 0 is what the screen holds while the first key is waited for, so the menu is judged before
// the 4 is taken.
TEST(MainMenu, DrawsItsChoicesGreyedBeforeALoad) {
  EditorHarness h;
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  const ScreenModel& menu = h.frame(0);
  struct Item {
    int row, column;
    std::string text;
    Colour colour;
  };
  const Item items[] = {
      {3, 15, "Questmoor Savestate Editor", Colour::lightBlue},
      {4, 23, std::string(creditLine), Colour::yellow},
      {7, 28, "1 Load", Colour::brightWhite},
      {8, 28, "2 Save", Colour::darkGrey},
      {9, 28, "3 Edit", Colour::darkGrey},
      {10, 28, "4 Exit", Colour::brightWhite},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.text);
    EXPECT_EQ(textAt(menu, item.row, item.column), item.text);
    // The length shows that nothing follows the text on its row: "1 Load" at column 28 needs 27 +
    // 6 = 33 characters.
    EXPECT_EQ(rowText(menu, item.row).size(),
              static_cast<std::size_t>(item.column - 1) + item.text.size());
    EXPECT_EQ(menu.cell(item.row, item.column).colour, item.colour) << item.text;
  }
  // The goodbye stays as the last screen.
  const ScreenModel& last = h.terminal.finalScreen();
  // Fourteen blanks put the word at column 15 and eight put the credit line at column 9, the cells
  // whose colours are checked below.
  EXPECT_EQ(rowText(last, 10), std::string(14, ' ') + "goodbye");
  EXPECT_EQ(rowText(last, 11), std::string(8, ' ') + std::string(creditLine));
  EXPECT_EQ(last.cell(10, 15).colour, Colour::brightWhite);
  EXPECT_EQ(last.cell(11, 9).colour, Colour::lightBlue);
}

// The nine keys in the loop must stay silent, with 0 and 5 just outside the menu's range. The 2
// and the 3, blocked until a file is loaded, account for the two bells.
TEST(MainMenu, BlockedChoicesBeepAndOtherKeysAreIgnored) {
  EditorHarness h;
  for (const Key key : {characterKey('x'), key::up, key::enter, key::escape, characterKey('0'),
                        characterKey('5'), key::home, key::function, key::invalid}) {
    h.press(key);
  }
  h.press("2");
  h.press("3");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(h.terminal.bells(), 2);
  EXPECT_EQ(textAt(h.lastFrame(), 8, 28), "2 Save") << "the menu is redrawn after a beep";
  EXPECT_EQ(h.fileBytes(), testing::fixtureSaveState()) << "nothing is written";
}

TEST(MainMenu, AfterALoadLoadIsGreyedAndBeeps) {
  EditorHarness h;
  h.load();
  // If this opened the load dialog again, the 4 after it would go into the file name instead of
  // choosing Exit.
  h.press("1");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(h.terminal.bells(), 1);
  const ScreenModel& menu = h.lastFrame();
  EXPECT_EQ(menu.cell(7, 28).colour, Colour::darkGrey);
  EXPECT_EQ(menu.cell(8, 28).colour, Colour::brightWhite);
  EXPECT_EQ(menu.cell(9, 28).colour, Colour::brightWhite);
  EXPECT_TRUE(h.editor.loaded());
}

TEST(LoadDialog, ListsTheFolderAndAsksForTheFile) {
  EditorHarness h;
  h.press("1");
  h.typeLine("game.sav");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  // Frame 1 comes after the 1 is taken and before the first letter of the name, so the prompt is
  // still empty.
  const ScreenModel& dialog = h.frame(1);
  EXPECT_EQ(rowText(dialog, 1), "/saves");
  // Each entry takes 18 columns: 12 for the name, 5 for the folder mark or blanks, and one between
  // entries.
  EXPECT_EQ(rowText(dialog, 2), ".           <DIR> ..          <DIR> game    .sav");
  EXPECT_TRUE(rowText(dialog, 3).ends_with("Bytes free"));
  EXPECT_EQ(dialog.rowText(4), "Load what file?");
  EXPECT_EQ(dialog.row(), 4);
  // The prompt fills columns 1 to 15 and a blank follows, so typing starts at 17.
  EXPECT_EQ(dialog.column(), 17);
  EXPECT_EQ(h.editor.session.party().member(1).name, "Brannoc ");
}

TEST(LoadDialog, NamesThatCannotBeOpenedEndWithTheReport) {
  struct Case {
    std::string name;
    std::string text;
  };
  const Case cases[] = {
      {"", "Bad file name or number"},
      {"nowhere/game.sav", "Path not found"},
      {"folder", "Path/File access error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EditorHarness h;
    // The third name exists but is a folder, which must be reported differently from a path that
    // is not there.
    h.fake.disk.makeFolder("folder");
    h.press("1");
    h.typeLine(c.name);
    h.press("x");  // the key the report waits for
    EXPECT_EQ(h.run(), ExitStatus::failureReport) << c.text;
    const ScreenModel& last = h.terminal.finalScreen();
    // The report's row is not fixed here, so it is searched for. Stopping at 25 means not found,
    // and a match at 24 or above leaves room for the line checked below it.
    int row = 1;
    while (row < 25 && rowText(last, row) != c.text) ++row;
    ASSERT_LT(row, 25) << "no row reads " << c.text;
    EXPECT_EQ(rowText(last, row + 1), "Hit any key to return to system");
    EXPECT_FALSE(h.editor.loaded());
  }
}

TEST(MemberList, ShowsTheNamesAndKeepsTheCursorBetweenVisits) {
  EditorHarness h;
  h.load();
  h.press("3");
  const std::size_t list = h.mark();
  const std::size_t up = h.press(key::up);           // already at slot 1
  // Eleven moves from slot 1 reach slot 12; the two after them must change nothing.
  h.press(key::down, 11);                            // to slot 12
  const std::size_t bottom = h.press(key::down, 2);  // stays
  h.press(key::escape);
  const std::size_t again = h.press("3");
  h.press(key::escape);
  h.press("4");
  ASSERT_EQ(h.run(), ExitStatus::done);
  // Slot n is on row n + 5, so slot 7 is on row 12. Column 25 holds the glyph on the chosen slot
  // and a blank on the others.
  EXPECT_EQ(textAt(h.frame(list), 6, 25), h.glyph + "1 Brannoc");
  EXPECT_EQ(textAt(h.frame(list), 12, 25), " 7 Mara");
  EXPECT_EQ(textAt(h.frame(list), 17, 25), " 12");
  EXPECT_EQ(textAt(h.frame(up), 6, 25), h.glyph + "1 Brannoc") << "no move above slot 1";
  EXPECT_EQ(textAt(h.frame(bottom), 17, 25), h.glyph + "12");
  EXPECT_EQ(textAt(h.frame(bottom), 6, 25), " 1 Brannoc");
  EXPECT_EQ(textAt(h.frame(again), 17, 25), h.glyph + "12")
      << "the list keeps the slot last chosen";
  EXPECT_EQ(h.editor.state.currentSlot, 12);
}

// With no key scripted, the menu's first wait already fails. The run must still return a status
// and leave the message on the last screen, on whichever row.
TEST(Editor, KeysRunningOutEndWithInputPastEndOfFile) {
  questmoor::ScriptedTerminal script(false);
  testing::FakeSystem fake;
  Editor editor(fake.system, script);
  EXPECT_EQ(editor.run(), ExitStatus::failureReport);
  EXPECT_TRUE(script.finished());
  bool found = false;
  for (int row = 1; row <= 25; ++row)
    found |= script.finalScreen().rowText(row) == "Input past end of file";
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace questmoor
