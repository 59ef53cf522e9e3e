// "2 Save" on the main menu: the question when the file changed on disk, and what scripts see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::textAt;

TEST(SaveFromMenu, AFileChangedOnDiskIsNeverSavedBlind) {
  for (const char answer : {'n', 'y'}) {
    SCOPED_TRACE(answer);
    EditorHarness h;
    h.editStrength();
    h.press("2");
    const std::size_t question = h.mark();
    h.press(std::string(1, answer));
    if (answer == 'y') h.press("x");  // the confirmation's key
    h.press("4");
    // The emulator renames a new state over the file once the editor has loaded it.
    auto newer = testing::fixtureSaveState();
    newer[goldOffset] = 0x11;
    h.terminal.onKeyTaken(question - 1, [&] { h.replaceFile(newer); });
    EXPECT_EQ(h.run(), answer == 'y' ? ExitStatus::done : ExitStatus::saveFailed)
        << "a save declined at the question did not go through";
    const ScreenModel& asked = h.frame(question);
    EXPECT_EQ(textAt(asked, 15, 15), "The file has changed on disk since it was loaded.");
    EXPECT_EQ(textAt(asked, 16, 15), "Press Y to save over it, any other key to go back.");
    EXPECT_EQ(textAt(asked, 17, 15), "Fields you did not change keep the file's new values.");
    const auto after = h.fileBytes();
    EXPECT_EQ(after[goldOffset], 0x11) << "the other program's gold, which the player left alone";
    EXPECT_EQ(after[offsetOf(Field::strength, 1)],
              answer == 'y' ? 77 : testing::fixtureSaveState()[offsetOf(Field::strength, 1)]);
    if (answer == 'y') {
      EXPECT_EQ(textAt(h.frame(question + 1), 15, 15), "Save complete! press  buttons!");
      EXPECT_EQ(textAt(h.frame(question + 1), 17, 15), "") << "the question is gone";
    }
  }
}

// "press  buttons" means any key: arrows, page keys and function keys end the wait too, and
// are not acted on afterwards.
TEST(SaveFromMenu, AnyKeyEndsTheConfirmation) {
  for (const Key any : {key::left, key::right, key::home, key::end, key::pageUp, key::function,
                        key::invalid, key::backspace}) {
    SCOPED_TRACE(::testing::PrintToString(any));
    EditorHarness h;
    h.load();
    h.press("2");
    h.press(any);
    const std::size_t menu = h.mark();
    h.press("4");
    EXPECT_EQ(h.run(), ExitStatus::done);
    EXPECT_EQ(textAt(h.frame(menu), 15, 15), "") << "back at the menu, redrawn";
    EXPECT_EQ(textAt(h.frame(menu), 10, 28), "4 Exit");
  }
}

// The folder of the save goes away and comes back: the save in between fails, the next one
// goes through, and Exit says how the last one went.
TEST(SaveFromMenu, ExitStatusFollowsTheLastSaveAskedFor) {
  for (const bool fixedBeforeExit : {false, true}) {
    SCOPED_TRACE(fixedBeforeExit);
    EditorHarness h;
    const std::string folder = "saves";
    h.fake.disk.makeFolder(folder);
    h.savePath = folder + "/game.sav";
    h.fake.disk.put(h.savePath, testing::fixtureSaveState());
    h.load();
    h.press("2");
    const std::size_t failure = h.mark();
    h.terminal.onKeyTaken(failure - 1, [&] { h.fake.disk.remove(folder); });
    h.press("y");  // save over what is at the name: its folder is gone
    h.press("x");
    if (fixedBeforeExit) {
      h.press("2");
      h.terminal.onKeyTaken(h.mark() - 1, [&] { h.fake.disk.makeFolder(folder); });
      h.press("y");
      h.press("x");
    }
    h.press("4");
    EXPECT_EQ(h.run(), fixedBeforeExit ? ExitStatus::done : ExitStatus::saveFailed);
    EXPECT_EQ(textAt(h.frame(failure + 1), 15, 15), "Path not found");
    EXPECT_EQ(h.fake.disk.has(h.savePath), fixedBeforeExit);
  }
}

// A system that hands a saved file to the player instead of writing it where it was loaded from
// (the web page without the right to write it offers a download).
class HandedOut final : public Delivery {
 public:
  std::string note(std::string_view name) override {
    return "Handed out as " + std::string(name) + ".\nCheck that it arrived.";
  }
  void editsHeld(std::string_view) override {}
};

// The save's outcome says where the file went, and a file handed out is never called saved: the
// note's lines stand in place of "Save complete!", after a save and after a save over a file
// changed on disk.
TEST(SaveFromMenu, TheConfirmationSaysWhereTheFileWent) {
  for (const bool changedOnDisk : {false, true}) {
    SCOPED_TRACE(changedOnDisk ? "saved over a changed file" : "saved");
    testing::FakeSystem fake;
    const std::string path = "game.sav";
    fake.disk.put(path, testing::fixtureSaveState());
    HandedOut delivery;
    System system{fake.files, fake.folder, fake.host, delivery};
    ScriptedTerminal terminal;
    Editor editor(system, terminal);
    terminal.press("1");
    terminal.typeLine(path);
    terminal.press("2");
    if (changedOnDisk) {
      terminal.onKeyTaken(terminal.keysLeft() - 1,
                          [&] { fake.disk.put(path, testing::fixtureSaveState()); });
      terminal.press("y");
    }
    const std::size_t confirmation = terminal.keysLeft();
    terminal.press("x");
    terminal.press("4");
    EXPECT_EQ(editor.run(), ExitStatus::done);
    const ScreenModel& shown = terminal.frames().at(confirmation);
    EXPECT_EQ(textAt(shown, 15, 15), "Handed out as " + path + ".");
    EXPECT_EQ(textAt(shown, 16, 15), "Check that it arrived.");
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(textAt(shown, row, 1).find("Save complete"), std::string::npos) << "row " << row;
  }
}

}  // namespace
}  // namespace questmoor
