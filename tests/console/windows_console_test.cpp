// What the Windows console backend is made of, tested on every system: the runs of cells a frame
// writes, and the console's key events as typed keys.
#include <gtest/gtest.h>

#include <cstdio>

#include "console/cell_diff.h"
#include "console/console.h"
#include "platform/windows/console_key_event_windows.h"

namespace questmoor {
namespace {

const std::string glyph{cursorGlyph};  // as the screens print it

// The CellDiff keeps what its last call to changes saw, so each call here is also a step: the
// calls must stay in this order, and one more in between would use up the difference the next one
// expects.
TEST(CellDiff, OnlyWhatChangedAndOneCursorMoveIsTwoCells) {
  ScreenModel list;
  // Slots 1 to 12 land on rows 6 to 17. The text starts with a blank at column 25, the cell the
  // cursor glyph later takes.
  for (int slot = 1; slot <= 12; ++slot) {
    list.moveTo(slot + 5, 25);
    list.print(" " + std::to_string(slot) + " Name");
  }
  list.moveTo(6, 25);
  list.print(glyph);
  CellDiff diff;
  // A new CellDiff counts the console as blank, so the empty rows give no run and only the 12
  // written ones do.
  const auto first = diff.changes(list, 1, 25);
  EXPECT_EQ(first.size(), 12u) << "the first frame: each row's text as one run";
  EXPECT_TRUE(diff.changes(list, 1, 25).empty()) << "nothing changed, nothing written";
  list.moveTo(6, 25);
  list.print(" ");
  list.moveTo(7, 25);
  list.print(glyph);
  const auto move = diff.changes(list, 1, 25);
  // Each run is row, first column, last column, both ends included: {6, 25, 25} is a single cell.
  ASSERT_EQ(move, (std::vector<CellRun>{{6, 25, 25}, {7, 25, 25}}));
  std::size_t cells = 0;
  for (const CellRun& run : move)
    cells += static_cast<std::size_t>(run.lastColumn - run.firstColumn + 1);
  // A console cell (CHAR_INFO) is 4 bytes: one UTF-16 unit and the attribute.
  std::printf("     one cursor move in the member list: %zu runs, %zu cells, %zu bytes of cells\n",
              move.size(), cells, cells * 4);
  // Two runs of one cell come to 2 * 4 = 8 bytes; the bound leaves room for a third cell.
  EXPECT_LE(cells * 4, 12u);
  // The model itself stays as it is, so the 12 runs can come only from the diff forgetting what it
  // had seen.
  diff.cleared();
  EXPECT_EQ(diff.changes(list, 1, 25).size(), 12u) << "blanked (a resize): every row again";
}

TEST(CellDiff, AWideCharacterGoesWithItsRightHalf) {
  ScreenModel screen;
  screen.moveTo(3, 10);
  screen.print("\xE6\x97\xA5");  // a wide character: columns 10 and 11
  CellDiff diff;
  EXPECT_EQ(diff.changes(screen, 1, 25), (std::vector<CellRun>{{3, 10, 11}}));
  // Only column 11 is printed to, yet the run must start at 10, since half a wide character cannot
  // stay behind.
  screen.moveTo(3, 11);
  screen.print("x");  // over its right half: both cells change
  EXPECT_EQ(diff.changes(screen, 1, 25), (std::vector<CellRun>{{3, 10, 11}}));
}

TEST(ConsoleKeys, VirtualKeysAndCharactersAsTypedKeys) {
  struct Case {
    std::string what;
    // Virtual key code, UTF-16 unit, control key state. AltGr arrives as Left Ctrl with Right Alt,
    // 0x0008 + 0x0001 = 0x0009, and must still type its character.
    std::vector<ConsoleKeyEvent> events;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"arrows",
       {{0x26, 0, 0}, {0x28, 0, 0}, {0x25, 0, 0}, {0x27, 0, 0}},
       {key::up, key::down, key::left, key::right}},
      {"page keys",
       {{0x24, 0, 0}, {0x23, 0, 0}, {0x21, 0, 0}, {0x22, 0, 0}},
       {key::home, key::end, key::pageUp, key::pageDown}},
      {"Enter, Esc, Backspace",
       {{0x0D, u'\r', 0}, {0x1B, 0x1B, 0}, {0x08, 0x08, 0}},
       {key::enter, key::escape, key::backspace}},
      {"Ctrl-H: the backspace character under the H key, Left Ctrl or Right Ctrl held",
       {{0x48, 0x08, 0x0008}, {0x48, 0x08, 0x0004}},
       {key::backspace, key::backspace}},
      {"F1 and F5", {{0x70, 0, 0}, {0x74, 0, 0}}, {key::help, key::function}},
      {"a letter and a digit",
       {{0x41, u'a', 0}, {0x34, u'4', 0}},
       {characterKey(U'a'), characterKey(U'4')}},
      {"Shift alone is no key", {{0x10, 0, 0x10}}, {}},
      {"AltGr types a character", {{0x45, u'\u20AC', 0x0009}}, {characterKey(U'\u20AC')}},
      {"a character outside the BMP, in two halves",
       {{0, 0xD83D, 0}, {0, 0xDE00, 0}},
       {characterKey(U'\U0001F600')}},
      {"a lone low half", {{0, 0xDE00, 0}}, {key::invalid}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One translator for the whole case, since a high half waits in it for the low one: 0xD83D
    // then 0xDE00 give U+1F600. A new one per case keeps a half from reaching the next.
    ConsoleKeyTranslator translator;
    std::vector<Key> keys;
    for (const auto& event : c.events) {
      if (auto key = translator.translate(event)) keys.push_back(*key);
    }
    EXPECT_EQ(keys, c.keys);
  }
}

}  // namespace
}  // namespace questmoor
