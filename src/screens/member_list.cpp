// The member list: twelve names with a cursor; Enter opens the sheet of the chosen member.
#include "screens/screens.h"
#include "screens/selection.h"

namespace questmoor {
namespace {

constexpr int cursorColumn = 25;
constexpr int firstMemberRow = 6;  // slot 1; slot n is on row n + 5
constexpr int slotCount = lastSlot - firstSlot + 1;

void drawMemberList(Editor& editor) {
  Console& console = editor.console;
  console.clearScreen();
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    console.moveTo(firstMemberRow + slot - firstSlot, cursorColumn);
    console.printNumber(slot);
    console.print(editor.session.party().member(slot).name, LineEnd::yes);
  }
}

}  // namespace

void runMemberList(Editor& editor) {
  MemberSlot& slot = editor.state.currentSlot;
  const SelectionLook look{
      cursorColumn, [](int line) { return firstMemberRow + line; }, {}, HelpTopic::memberList};
  for (;;) {
    drawMemberList(editor);
    ListCursor cursor(slotCount, slotCount, slot - firstSlot);
    const Key key = runSelection(editor.console, cursor, look, [](const Key& k) {
      return k.is(KeyName::enter) || k.is(KeyName::escape);
    });
    slot = firstSlot + cursor.selected();
    if (key.is(KeyName::escape)) return;
    showSheet(editor, slot);
    runEditMenu(editor, slot);
  }
}

}  // namespace questmoor
