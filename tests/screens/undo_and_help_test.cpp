// Undo on the character sheet, and the help screen on F1.
#include <gtest/gtest.h>

#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::textAt;

const std::string glyph{cursorGlyph};  // as the screens print it

TEST(Undo, TakesBackEachChangeInTurnAndMovesTheCursorToIt) {
  EditorHarness h;
  h.openSheet(7);
  h.enterRow(3, 4);  // strength 40 -> 99
  h.typeLine("99");
  h.enterRow(4, 2);  // name Mara -> Bo
  h.typeLine("Bo");
  h.enterRow(2, 15);  // item slot 1 -> code 2 (Copper sword)
  h.press(key::down, 2);
  h.press(key::enter);
  h.press(key::down, 3);  // the cursor somewhere else before the first undo
  std::vector<std::size_t> afterUndo;
  for (int i = 0; i < 4; ++i) {
    h.press("u");
    afterUndo.push_back(h.mark());
  }
  h.run();
  const PartyMember& mara = h.editor.session.party().member(7);
  EXPECT_EQ(mara.name, "Mara    ");
  EXPECT_EQ(mara.strength, 40);
  EXPECT_EQ(mara.items[0], testing::fixtureSaveState()[offsetOf(Field::items, 7)]);
  EXPECT_EQ(textAt(h.frame(afterUndo[0]), 15, 5), glyph + " Item Slot 1 :Cypress stick")
      << "the item came back first";
  EXPECT_EQ(textAt(h.frame(afterUndo[1]), 2, 5), glyph + " Name > > > >:Mara");
  EXPECT_EQ(textAt(h.frame(afterUndo[1]), 15, 5), "  Item Slot 1 :Cypress stick")
      << "one glyph only";
  EXPECT_EQ(textAt(h.frame(afterUndo[2]), 4, 5), glyph + " Strength    : 40");
  EXPECT_EQ(h.frame(afterUndo[3]), h.frame(afterUndo[2])) << "nothing left: nothing changes";
  EXPECT_EQ(h.terminal.bells(), 1) << "but it beeps";
}

TEST(Undo, LastsThroughLeavingTheSheetAndASave) {
  EditorHarness h;
  h.openSheet(1);
  h.enterRow(3, 4);
  h.typeLine("77");
  h.press(key::escape, 2);
  h.press("2");
  h.press("x");  // the save's confirmation
  h.press("3");
  h.press(key::enter);  // the member list remembers slot 1
  h.press("u");
  h.press(key::escape, 2);
  h.press("2");
  h.press("x");
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(h.fileBytes(), testing::fixtureSaveState()) << "the undo after the save was saved too";
}

// The gold is shared: a change of it on this sheet is undone only while the gold still holds it.
TEST(Undo, TheGoldOnlyWhileTheChangeIsStillInEffect) {
  EditorHarness h;
  h.openSheet(1);
  h.enterRow(3, 14);
  h.typeLine("100");
  h.press(key::escape);
  h.press(key::down, 6);  // slot 7
  h.press(key::enter);
  h.enterRow(3, 14);
  h.typeLine("200");
  h.press(key::escape);
  h.press(key::up, 6);  // slot 1 again
  h.press(key::enter);
  h.press("u");
  const std::size_t onSlot1 = h.mark();
  h.press(key::escape);
  h.press(key::down, 6);
  h.press(key::enter);
  h.press("u");
  h.run();
  EXPECT_EQ(textAt(h.frame(onSlot1), 14, 7), "Group Gold  : 200")
      << "slot 7 changed it since: not undone on slot 1";
  EXPECT_EQ(h.terminal.bells(), 1);
  EXPECT_EQ(h.editor.session.party().gold, 100) << "slot 7's own change is undone there";
}

// Each page names the keys that work on its screen and no other: the digits only on the main
// menu, Esc once, and in the pickers as the key that does not go back.
TEST(Help, F1ShowsTheKeysOfItsScreenAndAnyKeyPutsTheScreenBack) {
  struct Case {
    std::string where;
    std::function<void(EditorHarness&)> reach;
    std::string heading;
    std::vector<std::string> keys;
    std::string esc;  // what the page says about Esc, "" where it says nothing
  };
  const Case cases[] = {
      {"main menu", [](EditorHarness&) {}, "On the main menu:", {"1", "2", "3", "4", "F1"}, ""},
      {"member list",
       [](EditorHarness& h) {
         h.load();
         h.press("3");
         h.press(key::down, 2);
       },
       "In the member list:",
       {"Up, Down", "Home, End", "Enter", "Esc", "F1"},
       "back to the main menu"},
      {"edit menu",
       [](EditorHarness& h) {
         h.openSheet(7);
         h.press(key::down, 5);
       },
       "On a member's sheet:",
       {"Up, Down", "Home, End", "Enter", "u", "Esc", "F1"},
       "back to the member list (changes wait for 2 Save)"},
      {"class picker",
       [](EditorHarness& h) {
         h.openSheet(7);
         h.press(key::enter);
         h.press(key::down, 4);
       },
       "In the list of classes:",
       {"Up, Down", "Home, End", "Enter", "Esc", "F1"},
       "does not go back: take it, then press u on the sheet"},
      {"item picker",
       [](EditorHarness& h) {
         h.openSheet(7);
         h.enterRow(3, 16);
         h.press(key::down, 12);
       },
       "In the list of items:",
       {"Up, Down", "Home, End", "PgUp, PgDn", "Enter", "Esc", "F1"},
       "does not go back: take it, then press u on the sheet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EditorHarness h;
    c.reach(h);
    const std::size_t before = h.mark();
    h.press(key::help);
    const std::size_t help = h.mark();
    h.press(key::left);  // any key
    const std::size_t after = h.mark();
    h.run();
    const ScreenModel& shown = h.frame(help);
    EXPECT_EQ(textAt(shown, 2, 5), "Keys of the Questmoor Savestate Editor");
    EXPECT_EQ(shown.cell(2, 5).colour, Colour::lightBlue);
    EXPECT_EQ(textAt(shown, 4, 5), c.heading);
    EXPECT_EQ(shown.cell(4, 5).colour, Colour::yellow);
    std::vector<std::string> keys;
    std::string esc;
    for (int row = 5; !shown.rowText(row).empty(); ++row) {
      std::string label = textAt(shown, row, 7).substr(0, 11);
      while (!label.empty() && label.back() == ' ') label.pop_back();
      keys.push_back(label);
      if (label == "Esc") esc = textAt(shown, row, 18);
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(esc, c.esc);
    int said = 0;
    for (int row = 1; row <= 25; ++row) {
      if (shown.rowText(row).find("Esc") != std::string::npos) ++said;
    }
    EXPECT_EQ(said, c.esc.empty() ? 1 : 2) << "Esc in its own line, and in the typed answer's";
    EXPECT_EQ(shown.rowText(25), "") << "the help fits 80x24";
    EXPECT_EQ(h.frame(after), h.frame(before)) << "every cell and the cursor as they were";
  }
}

TEST(Help, F1InATypedAnswerDoesNothing) {
  EditorHarness h;
  h.openSheet(7);
  h.enterRow(3, 4);
  h.press("4");
  h.press(key::help);
  h.press("2");
  h.press(key::enter);
  h.run();
  EXPECT_EQ(h.editor.session.party().member(7).strength, 42);
}

}  // namespace
}  // namespace questmoor
