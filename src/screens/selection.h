// The one selection loop of every list: the cursor glyph drawn and erased, the cursor keys, F1.
#pragma once

#include <functional>

#include "console/console.h"
#include "screens/help_screen.h"
#include "screens/list_cursor.h"

namespace questmoor {

struct SelectionLook {
  int glyphColumn;
  // The screen row of the cursor's line in the window (0 is the first line shown).
  std::function<int(int line)> rowOfLine;
  // Draws the window of entries after it scrolled; nothing for a list that never scrolls.
  std::function<void(const ListCursor& cursor)> drawWindow;
  HelpTopic help;
};

// Draws the glyph at the cursor, waits for keys and moves the cursor by them (the glyph erased
// where it stood), shows the help on F1, and returns the first key for which ends says true.
// Every other key is ignored.
Key runSelection(Console& console, ListCursor& cursor, const SelectionLook& look,
                 const std::function<bool(const Key&)>& ends);

}  // namespace questmoor
