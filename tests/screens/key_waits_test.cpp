// Every wait for "any key" on a person's terminal: a terminal report ends none of them, and the
// keys typed before a failure or a question is shown do not answer it.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::textAt;

// The emulator renames a new state over the file when key number index is taken.
void changeOnDiskAt(EditorHarness& h, std::size_t index) {
  h.terminal.onKeyTaken(index, [&h] {
    auto newer = testing::fixtureSaveState();
    newer[goldOffset] = 0x11;
    h.replaceFile(newer);
  });
}

// A report, or a paste, comes while the wait is on the screen: the wait goes on, still showing
// its text, and the key after it is the one that ends it.
TEST(KeyWaits, ATerminalReportOrAPasteEndsNoWaitForAnyKey) {
  struct Case {
    std::string wait;
    std::function<void(EditorHarness&)> reach;
    int row;
    int column;
    std::string text;
  };
  const Case cases[] = {
      {"F1 help", [](EditorHarness& h) { h.press(key::help); }, 2, 5,
       "Keys of the Questmoor Savestate Editor"},
      {"Save complete!",
       [](EditorHarness& h) {
         h.load();
         h.press("2");
       },
       15, 15, "Save complete! press  buttons!"},
      {"the changed-file question",
       [](EditorHarness& h) {
         h.editStrength();
         changeOnDiskAt(h, h.mark());
         h.press("2");
       },
       16, 15, "Press Y to save over it, any other key to go back."},
      {"Hit any key to return to system",
       [](EditorHarness& h) {
         h.press("1");
         h.typeLine("nowhere/game.sav");
       },
       0, 1, "Hit any key to return to system"},
  };
  std::vector<std::pair<Case, Key>> runs;  // each wait, with each thing that is no key
  for (const Case& c : cases) {
    for (const Key noKey : {key::ignored, pastedKey(U'x'), pastedKey(U'\r')})
      runs.emplace_back(c, noKey);
  }
  for (const auto& [c, noKey] : runs) {
    SCOPED_TRACE(c.wait + ", then " + ::testing::PrintToString(noKey));
    EditorHarness h;
    c.reach(h);
    h.press(noKey);
    const std::size_t answer = h.mark();  // the frame shown when the y is waited for
    h.press("y");
    h.press("4");
    h.run();
    const ScreenModel& waiting = h.frame(answer);
    if (c.row == 0) {
      bool shown = false;
      for (int row = 1; row <= screenRows; ++row) shown = shown || waiting.rowText(row) == c.text;
      EXPECT_TRUE(shown) << "still waiting after the report";
      EXPECT_EQ(h.terminal.keysLeft(), 1u) << "the y ended the wait, the 4 was never needed";
    } else {
      EXPECT_EQ(textAt(waiting, c.row, c.column), c.text) << "still waiting after the report";
      EXPECT_TRUE(h.terminal.finished()) << "the 4 after the answer is Exit";
    }
    if (c.wait == "the changed-file question") {
      EXPECT_EQ(h.fileBytes()[offsetOf(Field::strength, 1)], 77) << "y saved over it";
    }
  }
}

// Edit, then 2, x and 4 in one burst, on a file another program changed: the question is shown
// and answered by the key typed after it, not by the x typed ahead.
TEST(KeyWaits, KeysTypedAheadDoNotAnswerTheChangedFileQuestion) {
  EditorHarness h;
  h.editStrength();
  const std::size_t save = h.mark();
  changeOnDiskAt(h, save);
  h.press("2");
  h.terminal.typeAhead("x4");
  h.press("y");
  h.press("x");  // "Save complete!" may take a key at once
  h.press("4");
  EXPECT_EQ(h.run(), ExitStatus::done);
  // The x and 4 typed ahead were never waited for: the next frames are the question's and the
  // confirmation's.
  EXPECT_EQ(textAt(h.frame(save + 1), 15, 15), "The file has changed on disk since it was loaded.");
  EXPECT_EQ(textAt(h.frame(save + 2), 15, 15), "Save complete! press  buttons!");
  const auto after = h.fileBytes();
  EXPECT_EQ(after[offsetOf(Field::strength, 1)], 77) << "the y typed after the question saved";
  EXPECT_EQ(after[goldOffset], 0x11) << "the other program's gold, which the player left alone";
}

}  // namespace
}  // namespace questmoor
