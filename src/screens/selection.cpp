// The selection loop shared by the member list, the edit menu and the two pickers.
#include "screens/selection.h"

namespace questmoor {

// Each pass draws the glyph, waits for a key and offers it to ends first, so a caller can claim a
// key before help or movement sees it.
Key runSelection(Console& console, ListCursor& cursor, const SelectionLook& look,
                 const std::function<bool(const Key&)>& ends) {
  for (;;) {
    console.moveTo(look.rowOfLine(cursor.line()), look.glyphColumn);
    console.print(cursorGlyph);
    const Key key = console.waitKey();
    if (ends(key)) return key;
    if (key.is(KeyName::help)) {
      showHelp(console, look.help);
      continue;
    }
    // Read before apply moves the cursor, since the old glyph must be erased on the row where it
    // was drawn.
    const int oldRow = look.rowOfLine(cursor.line());
    switch (cursor.apply(key)) {
      case ListCursor::Change::scrolled:
        if (look.drawWindow) {
          look.drawWindow(cursor);
          break;
        }
        // Without drawWindow, a scroll is handled as a plain move.
        [[fallthrough]];
      case ListCursor::Change::moved:
        console.moveTo(oldRow, look.glyphColumn);
        console.print(" ");
        break;
      case ListCursor::Change::none:
        break;
    }
  }
}

}  // namespace questmoor
