// The field editors: prompts at their places, refusals, stored values, and saving from the menu.
#include <gtest/gtest.h>

#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::textAt;

const std::string glyph{cursorGlyph};  // as the screens print it

// From the sheet as it opens (cursor on row 3), move to a row and press Enter.
void enterRow(EditorHarness& h, int row) {
  h.enterRow(3, row);
}

TEST(NameEditor, AsksAgainForTooLongThenSanitizes) {
  EditorHarness h;
  h.openSheet(7);
  enterRow(h, 2);
  const std::size_t prompt = h.mark();
  h.typeLine("Wendelbrook");  // 11 characters
  const std::size_t again = h.mark();
  h.typeLine("Ann#");
  const std::size_t back = h.mark();
  h.run();
  EXPECT_EQ(textAt(h.frame(prompt), 5, 25), "New name, invalid char. will be replaced with space:");
  EXPECT_EQ(textAt(h.frame(prompt), 6, 35), "?");
  EXPECT_EQ(h.frame(prompt).column(), 37);
  EXPECT_EQ(textAt(h.frame(again), 6, 35), "?") << "asked again at the same place";
  EXPECT_EQ(h.frame(again).row(), 6);
  EXPECT_EQ(h.editor.session.party().member(7).name, "Ann     ");
  EXPECT_EQ(textAt(h.frame(back), 2, 5), glyph + " Name > > > >:Ann")
      << "sheet redrawn, cursor kept";
}

// A refused answer long enough to wrap from row 6 onto row 7 is gone when the question is asked
// again: the sheet's row 7 (Luck) reads as before, in the name editor and the number editor.
TEST(FieldEditors, ARefusedAnswerThatWrappedIsErased) {
  struct Case {
    std::string where;
    int row;
    std::string refused;
  };
  const Case cases[] = {
      {"name", 2, std::string(60, 'W')},
      {"number, out of its limit", 4, std::string(57, '0') + "999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EditorHarness h;
    h.openSheet(7);
    const std::size_t sheet = h.mark();
    enterRow(h, c.row);
    h.typeLine(c.refused);
    const std::size_t again = h.mark();
    h.typeLine("7");
    h.run();
    EXPECT_NE(h.frame(sheet).rowText(7).find("Luck"), std::string::npos);
    EXPECT_EQ(h.frame(again).rowText(7), h.frame(sheet).rowText(7))
        << "the sheet's row under the question, as it was";
    EXPECT_EQ(h.frame(again).rowText(8), h.frame(sheet).rowText(8));
  }
}

TEST(NameEditor, EmptyAnswerIsAskedAgainAndShortNamesArePadded) {
  EditorHarness h;
  h.openSheet(1);
  enterRow(h, 2);
  h.typeLine("   ");
  h.typeLine("Al");
  h.run();
  EXPECT_EQ(h.editor.session.party().member(1).name, "Al      ");
}

// A paste's first line as the decoder gives it: its characters, then its line end.
void paste(EditorHarness& h, std::u32string_view line) {
  for (const char32_t character : line) h.press(pastedKey(character));
  h.press(pastedKey(U'\r'));
}

// Pasted text at the menu after an edit is no key (its "4" is no Exit), and at the name prompt
// it is the answer, ended by its line end; the menu keys typed after it still count.
TEST(NameEditor, APasteIsTypedOnlyIntoTheAnswer) {
  EditorHarness h;
  h.editStrength();
  paste(h, U"x");
  paste(h, U"4");
  h.press("3");  // the member list: the paste's 4 ended nothing
  h.press(key::enter);
  enterRow(h, 2);
  paste(h, U"Paul");
  const std::size_t sheet = h.mark();
  h.press(key::escape);
  h.run();
  EXPECT_EQ(h.editor.session.party().member(1).name, "Paul    ")
      << "the 3, Enter and Enter after the pastes reached slot 1's name";
  EXPECT_EQ(textAt(h.frame(sheet), 2, 5), glyph + " Name > > > >:Paul");
  EXPECT_EQ(h.editor.session.party().member(1).strength, 77) << "the edit is kept";
}

TEST(NumberEditor, LimitsByRowAndRefusals) {
  struct Case {
    int row;
    Field field;  // what the row edits
    std::string limitText;
    std::vector<std::string> refused;
    std::string accepted;
    std::uint32_t value;
  };
  const Case cases[] = {
      {4, Field::strength, "Limit = 255 ?", {"256", "-1", "2.5", "255.00000000000001"}, "255", 255},
      {8, Field::vitality, "Limit = 255 ?", {"1000"}, "0", 0},
      {9, Field::currentHp, "Limit = 999 ?", {"1000"}, "999", 999},
      {12, Field::maximumMp, "Limit = 999 ?", {"65535"}, "998", 998},
      {13, Field::experience, "Limit = 9999999 ?", {"10000000"}, "9999999", 9999999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(&c - cases));
    EditorHarness h;
    h.openSheet(7);
    enterRow(h, c.row);
    const std::size_t prompt = h.mark();
    for (const auto& answer : c.refused) h.typeLine(answer);
    const std::size_t last = h.mark();
    h.typeLine(c.accepted);
    h.run();
    EXPECT_EQ(textAt(h.frame(prompt), 6, 38), c.limitText);
    EXPECT_EQ(textAt(h.frame(last), 6, 38), c.limitText) << "asked again at the same place";
    EXPECT_EQ(FieldRef::member(7, c.field).read(h.editor.session.party()), FieldValue{c.value})
        << "row " << c.row;
  }
}

TEST(NumberEditor, GoldIsSharedByEveryMember) {
  EditorHarness h;
  h.openSheet(2);
  enterRow(h, 14);
  const std::size_t prompt = h.mark();
  h.typeLine("65536");
  h.typeLine("65535");
  h.press(key::escape);
  h.press(key::down, 9);  // to slot 11
  h.press(key::enter);
  const std::size_t other = h.mark();
  h.run();
  EXPECT_EQ(textAt(h.frame(prompt), 6, 38), "Limit = 65535 ?");
  EXPECT_EQ(h.editor.session.party().gold, 65535);
  EXPECT_EQ(textAt(h.frame(other), 14, 7), "Group Gold  : 65535");
}

TEST(ClassPicker, FirstAndLastCodes) {
  struct Case {
    int downs;
    std::uint8_t code;
    std::string label;
  };
  const Case cases[] = {{0, 0, "M Hero"}, {20, 15, "F Goof-Off"}, {8, 8, "F Hero"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(&c - cases));
    EditorHarness h;
    h.openSheet(7);
    h.press(key::enter);  // the cursor starts on row 3, the class
    const std::size_t picker = h.mark();
    h.press(key::escape);  // ignored: the picker has no cancel
    h.press(key::down, c.downs);
    h.press(key::enter);
    const std::size_t back = h.mark();
    h.run();
    EXPECT_EQ(textAt(h.frame(picker), 1, 38), glyph + " M Hero");
    EXPECT_EQ(textAt(h.frame(picker), 16, 40), "F Goof-Off");
    EXPECT_EQ(h.editor.session.party().member(7).sexClass, c.code);
    EXPECT_EQ(textAt(h.frame(back), 3, 7), "Sex/Class   :" + c.label);
  }
}

TEST(ItemPicker, ScrollsOneLineAtATimeAndReachesEveryCode) {
  struct Case {
    int downs, ups;
    std::uint8_t code;
    std::string firstLine;  // the label on list line 1 when Enter is pressed
  };
  const Case cases[] = {
      {0, 3, 0, "Cypress stick"},    // Up at the top does nothing
      {9, 0, 9, "Club"},             // p = 9, top = 1
      {300, 0, 255, "@Silver Orb"},  // the last window, 247-255
      {300, 8, 247, "@Silver Orb"},
      {300, 9, 246, "@Rainbow Drop"},  // Up on line 1 scrolls back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(&c - cases));
    EditorHarness h;
    h.openSheet(1);
    enterRow(h, 17);  // item slot 3
    const std::size_t picker = h.mark();
    h.press(key::down, c.downs);
    h.press(key::up, c.ups);
    const std::size_t chosen = h.mark();
    h.press(key::enter);
    h.run();
    EXPECT_EQ(textAt(h.frame(picker), 2, 32), glyph + " Cypress stick");
    EXPECT_EQ(textAt(h.frame(picker), 10, 34), "Poison Needle");
    EXPECT_EQ(textAt(h.frame(chosen), 2, 34), c.firstLine) << c.downs;
    EXPECT_EQ(h.editor.session.party().member(1).items[2], c.code)
        << c.downs << " down, " << c.ups << " up";
  }
}

TEST(ItemPicker, LastWindowEndsWithNothing) {
  EditorHarness h;
  h.openSheet(1);
  enterRow(h, 15);
  h.press(key::down, 300);
  const std::size_t bottom = h.mark();
  h.run();
  const ScreenModel& list = h.frame(bottom);
  EXPECT_EQ(textAt(list, 2, 34), "@Silver Orb");
  EXPECT_EQ(textAt(list, 10, 32), glyph + " nothing");
  EXPECT_EQ(textAt(list, 11, 30), "") << "rows 2-12 right of the sheet are blanked";
}

TEST(Save, WritesTheEditsAndConfirms) {
  EditorHarness h;
  h.openSheet(7);
  enterRow(h, 2);
  h.typeLine("Bo");
  h.press(key::up);  // row 2 -> still 2 after the redraw; go to strength
  h.press(key::down, 2);
  h.press(key::enter);
  h.typeLine("99");
  h.press(key::escape);
  h.press(key::escape);
  // The file is as it was loaded: no question, the confirmation at once.
  const std::size_t confirmation = h.press("2");
  h.press("x");
  h.press("4");
  ASSERT_EQ(h.run(), ExitStatus::done);
  EXPECT_EQ(textAt(h.frame(confirmation), 15, 15), "Save complete! press  buttons!");
  EXPECT_EQ(textAt(h.frame(confirmation), 7, 28), "1 Load") << "over the main menu";
  std::vector<std::uint8_t> expected = testing::fixtureSaveState();
  const std::uint8_t bo[] = {0x26, 0x19, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};
  std::copy(std::begin(bo), std::end(bo), expected.begin() + 538);
  expected[offsetOf(Field::strength, 7)] = 99;
  EXPECT_EQ(h.fileBytes(), expected);
}

// A failed save: the reason in place of the confirmation, every edit kept, Exit then gives 74. A
// person acknowledges it with a key; a script is told on standard error, and no key is taken.
TEST(Save, FailureShowsWhyAndKeepsTheEdits) {
  for (const bool person : {true, false}) {
    SCOPED_TRACE(person ? "a person at the screen" : "a script");
    EditorHarness h(person);
    h.openSheet(3);
    h.press(key::down);
    h.press(key::enter);
    h.typeLine("77");
    h.press(key::escape, 2);
    const std::size_t failure = h.press("2");
    // A folder where the file was, made as the 2 is taken: the save cannot open the name.
    h.terminal.onKeyTaken(failure - 1, [&] {
      h.fake.disk.remove(h.savePath);
      h.fake.disk.makeFolder(h.savePath);
    });
    if (person) h.press("x");  // the acknowledgement; a script's next key is its own
    const std::size_t menu = h.mark();
    h.press("3");
    const std::size_t sheet = h.press(key::enter);
    h.press(key::escape, 2);
    h.press("4");
    ASSERT_EQ(h.run(), ExitStatus::saveFailed) << "Exit after a failed save";
    EXPECT_EQ(textAt(h.frame(person ? failure : menu), 15, 15),
              person ? "Path/File access error" : "");
    EXPECT_EQ(textAt(h.frame(menu), 8, 28), "2 Save");
    EXPECT_EQ(textAt(h.frame(sheet), 4, 7), "Strength    : 77") << "the edit is kept";
    EXPECT_EQ(h.terminal.logged(),
              person ? std::vector<std::string>{}
                     : std::vector<std::string>{h.savePath + ": Path/File access error"});
  }
}

}  // namespace
}  // namespace questmoor
