// The member list: twelve names with a cursor; Enter opens the sheet of the chosen member.
#include "console/keys.h"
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
  for (;;) {
    drawMemberList(editor);
    std::string key;
    for (;;) {
      console.moveTo(rowOf(slot), cursorColumn);
      console.print(cursorGlyph);
      key = console.waitKey();
      if (key == key::up && slot > firstSlot) {
        console.moveTo(rowOf(slot), cursorColumn);
        console.print(" ");
        --slot;
      } else if (key == key::down && slot < lastSlot) {
        console.moveTo(rowOf(slot), cursorColumn);
        console.print(" ");
        ++slot;
      } else if (key == key::enter || key == key::escape) {
        break;
      }
    }
    if (key == key::escape) return;
    showSheet(editor);
    runEditMenu(editor);
  }
}

}  // namespace questmoor
