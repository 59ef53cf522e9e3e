// The fixture save state and the key helpers for whole-editor tests.
#include "screens/editor_harness.h"

#include <algorithm>

#include "common/utf8.h"
#include "save_state/save_state_layout.h"

namespace questmoor::testing {

std::vector<std::uint8_t> fixtureSaveState() {
  // The bytes outside the party hold the rest of the emulator's state, never 0, so that a save
  // that loses any of them shows.
  std::vector<std::uint8_t> bytes(fixtureSize, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
  for (const ByteRun& run : fieldRuns(0))
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(run.offset), run.length, 0);
  const auto put = [&](std::size_t offset, std::initializer_list<std::uint8_t> values) {
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  };
  // Slot 1 "Brannoc" + space: a hero with some of everything.
  put(10076, {38, 28, 11, 24, 24, 25, 13, 63});
  put(9988, {12});                 // strength
  put(9992, {34});                 // agility
  put(9996, {56});                 // intelligence
  put(10000, {7});                 // luck
  put(10004, {99});                // vitality
  put(10008, {0});                 // M Hero
  put(10012, {0xE7, 0x03});        // current HP 999
  put(10028, {0x10, 0x00});        // current MP 16
  put(10020, {0xE8, 0x03});        // maximum HP 1000
  put(10036, {0x20, 0x00});        // maximum MP 32
  put(10052, {0x7F, 0x96, 0x98});  // experience 9999999
  put(10108, {1, 6, 255, 128, 77, 255, 255, 255});
  // Slot 7 "Mara", a female sage.
  put(538, {49, 11, 28, 11, 63, 63, 63, 63});
  put(292, {11});
  put(232, {40});
  put(334, {100, 0});  // maximum HP 100
  // Slot 10 holds a class code without a label.
  put(295, {23});
  put(10172, {0xD2, 0x04});  // gold 1234
  return bytes;
}

EditorHarness::EditorHarness(bool interactive) : terminal(interactive) {
  fake.disk.put(savePath, fixtureSaveState());
}

void EditorHarness::openSheet(MemberSlot slot) {
  load();
  press("3");
  press(key::down, slot - 1);
  press(key::enter);
}

void EditorHarness::editStrength() {
  openSheet(1);
  press(key::down);
  press(key::enter);
  typeLine("77");
  press(key::escape, 2);
}

void EditorHarness::enterRow(int fromRow, int row) {
  if (row < fromRow) press(key::up, fromRow - row);
  if (row > fromRow) press(key::down, row - fromRow);
  press(key::enter);
}

std::string rowText(const ScreenModel& screen, int row) {
  return screen.rowText(row);
}

std::string textAt(const ScreenModel& screen, int row, int column) {
  const std::vector<char32_t> characters = decodeUtf8(screen.rowText(row));
  std::string result;
  for (std::size_t i = static_cast<std::size_t>(column - 1); i < characters.size(); ++i) {
    result += encodeUtf8(characters[i]);
  }
  return result;
}

}  // namespace questmoor::testing
