// The character sheet of one member and the edit menu that walks its rows.
#include <string>

#include "screens/list_cursor.h"
#include "screens/screens.h"
#include "screens/sheet_rows.h"
#include "tables/class_names.h"
#include "tables/item_names.h"

namespace questmoor {
namespace {

constexpr int editCursorColumn = 5;

// A code without a label shows its number, so the user sees what the file holds.
std::string classText(std::uint8_t code) {
  if (code < classCount) return std::string(classLabel(code));
  return "#" + std::to_string(code);
}

}  // namespace

void showSheet(Editor& editor) {
  Console& console = editor.console;
  const PartyMember& member = editor.party.member(editor.state.currentSlot);
  console.clearScreen();
  for (const SheetRow& row : sheetRows) {
    console.moveTo(row.row, labelColumn);
    console.print(row.label);
    switch (row.kind) {
      case FieldKind::name:
        console.print(member.name, LineEnd::yes);
        break;
      case FieldKind::sexClass:
        console.print(classText(member.sexClass), LineEnd::yes);
        break;
      case FieldKind::number:
        console.printNumber(fieldValue(member, row.field), LineEnd::yes);
        break;
      case FieldKind::gold:
        console.printNumber(editor.party.gold, LineEnd::yes);
        break;
      case FieldKind::item: {
        const int slot = itemSlotOf(row.row);
        console.printNumber(slot);
        console.print(":");
        console.print(itemLabel(member.items[static_cast<std::size_t>(slot - 1)]), LineEnd::yes);
        break;
      }
    }
  }
}

void runEditMenu(Editor& editor) {
  Console& console = editor.console;
  int& row = editor.state.currentRow;
  row = firstEditRow;
  ListCursor cursor(lastSheetRow - firstSheetRow + 1, lastSheetRow - firstSheetRow + 1, row - firstSheetRow);
  for (;;) {
    console.moveTo(row, editCursorColumn);
    console.print(cursorGlyph);
    const Key key = console.waitKey();
    if (key.is(KeyName::escape)) return;
    if (key.is(KeyName::enter)) {
      switch (sheetRow(row).kind) {
        case FieldKind::name: editName(editor); break;
        case FieldKind::number:
        case FieldKind::gold: editNumber(editor); break;
        case FieldKind::item: pickItem(editor); break;
        case FieldKind::sexClass: pickClass(editor); break;
      }
      showSheet(editor);
    } else if (cursor.apply(key) != ListCursor::Change::none) {
      console.moveTo(row, editCursorColumn);
      console.print(" ");
      row = firstSheetRow + cursor.selected();
    }
  }
}

}  // namespace questmoor
