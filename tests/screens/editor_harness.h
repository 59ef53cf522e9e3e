// A whole editor on the scripted terminal and the fake system, with a fixture save state in its
// memory folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "screens/editor.h"
#include "support/fake_system.h"
#include "support/scripted_terminal.h"

namespace questmoor::testing {

// A member in slot 1 (high block) and in slot 7 (low block), and 1234 gold; every byte outside
// the fields non-zero, and a few past the gold.
inline constexpr std::size_t fixtureSize = 10200;
std::vector<std::uint8_t> fixtureSaveState();

struct EditorHarness {
  FakeSystem fake;
  ScriptedTerminal terminal;
  Editor editor{fake.system, terminal};
  std::string savePath = "game.sav";

  // Writes the fixture as game.sav; without interactive, as if keys and screen were redirected.
  explicit EditorHarness(bool interactive = true);
  // Each press gives the frame that shows what its keys did (the screen when the next key is
  // waited for), so a test names the screen it looks at instead of counting keys.
  std::size_t press(Key key, int times = 1) {
    terminal.press(key, times);
    return mark();
  }
  std::size_t press(std::string_view text) {
    terminal.press(text);
    return mark();
  }
  void typeLine(std::string_view text) { terminal.typeLine(text); }
  // The save file's bytes now, and the file as another program leaves it that writes a new one
  // and renames it over the old.
  std::vector<std::uint8_t> fileBytes() const { return fake.disk.bytes(savePath); }
  void replaceFile(std::vector<std::uint8_t> bytes) { fake.disk.put(savePath, std::move(bytes)); }
  void load() {
    press("1");
    typeLine(savePath);
  }
  // Load, open the member list and the sheet of a slot.
  void openSheet(MemberSlot slot);
  // On the sheet, with the cursor on fromRow, move it to row and press Enter.
  void enterRow(int fromRow, int row);
  // Load, set slot 1's strength to 77, back to the menu.
  void editStrength();
  ExitStatus run() { return editor.run(); }
  // The index of the frame shown when the next key pressed is waited for.
  std::size_t mark() const { return terminal.keysLeft(); }
  // The cursor glyph as the screens print it.
  const std::string glyph{cursorGlyph};

  const ScreenModel& frame(std::size_t index) const { return terminal.frames().at(index); }
  const ScreenModel& lastFrame() const { return terminal.frames().back(); }
};

std::string rowText(const ScreenModel& screen, int row);
// The text of a row from a column on, trailing blanks dropped.
std::string textAt(const ScreenModel& screen, int row, int column);

}  // namespace questmoor::testing
