// The member list: twelve names with a cursor; Enter opens the sheet of the chosen member.
#include "screens/list_cursor.h"
#include "screens/screens.h"

namespace questmoor {
namespace {

constexpr int cursorColumn = 25;
int rowOf(MemberSlot slot) { return slot + 5; }

void drawMemberList(Editor& editor) {
  Console& console = editor.console;
  console.clearScreen();
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    console.moveTo(rowOf(slot), cursorColumn);
    console.printNumber(slot);
    console.print(editor.party.member(slot).name, LineEnd::yes);
  }
}

}  // namespace

void runMemberList(Editor& editor) {
  Console& console = editor.console;
  MemberSlot& slot = editor.state.currentSlot;
  constexpr int slots = lastSlot - firstSlot + 1;
  for (;;) {
    drawMemberList(editor);
    ListCursor cursor(slots, slots, slot - firstSlot);
    Key key;
    for (;;) {
      console.moveTo(rowOf(slot), cursorColumn);
      console.print(cursorGlyph);
      key = console.waitKey();
      if (key.is(KeyName::enter) || key.is(KeyName::escape)) break;
      if (cursor.apply(key) != ListCursor::Change::none) {
        console.moveTo(rowOf(slot), cursorColumn);
        console.print(" ");
        slot = firstSlot + cursor.selected();
      }
    }
    if (key.is(KeyName::escape)) return;
    showSheet(editor);
    runEditMenu(editor);
  }
}

}  // namespace questmoor
