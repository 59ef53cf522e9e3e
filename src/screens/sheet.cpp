// The character sheet of one member and the edit menu that walks its rows, with undo.
#include <cstdint>
#include <string>
#include <variant>

#include "labels/class_names.h"
#include "labels/item_names.h"
#include "screens/screens.h"
#include "screens/selection.h"
#include "screens/sheet_rows.h"

namespace questmoor {
namespace {

constexpr int editCursorColumn = 5;
constexpr int sheetRowCount = lastSheetRow - firstSheetRow + 1;

// A code without a label shows its number, so the user sees what the file holds.
std::string classText(std::uint8_t code) {
  if (code < classCount) return std::string(classLabel(code));
  return "#" + std::to_string(code);
}

// The system hears of a change that is in no file yet (a web page asks before it is left).
void heldEdits(Editor& editor) {
  if (editor.saveState) editor.system.delivery.editsHeld(editor.saveState->name());
}

// Asks for a new value of the row's field and hands it to the session, which records the change.
void editRow(Editor& editor, MemberSlot slot, const SheetRow& row) {
  if (editor.session.change(slot, fieldOn(row, slot), askValue(editor.console, row))) {
    heldEdits(editor);
  }
}

}  // namespace

void showSheet(Editor& editor, MemberSlot slot) {
  Console& console = editor.console;
  const Party& party = editor.session.party();
  console.clearScreen();
  for (const SheetRow& row : sheetRows) {
    console.moveTo(row.screenRow, labelColumn);
    console.print(row.label);
    const FieldRef field = fieldOn(row, slot);
    const FieldValue value = field.read(party);
    switch (field.kind().holds) {
      case Holds::name:
        console.print(std::get<std::string>(value), LineEnd::yes);
        break;
      case Holds::classCode:
        console.print(classText(static_cast<std::uint8_t>(std::get<std::uint32_t>(value))),
                      LineEnd::yes);
        break;
      case Holds::itemCode:
        console.printNumber(std::get<ItemSlot>(field.target()).itemSlot);
        console.print(":");
        console.print(itemLabel(static_cast<int>(std::get<std::uint32_t>(value))), LineEnd::yes);
        break;
      case Holds::number:
        console.printNumber(std::get<std::uint32_t>(value), LineEnd::yes);
        break;
    }
  }
}

void runEditMenu(Editor& editor, MemberSlot slot) {
  ListCursor cursor(sheetRowCount, sheetRowCount, firstEditRow - firstSheetRow);
  const SelectionLook look{
      editCursorColumn, [](int line) { return firstSheetRow + line; }, {}, HelpTopic::editMenu};
  const auto ends = [](const Key& key) {
    return key.is(KeyName::escape) || key.is(KeyName::enter) || key.isCharacter(U'u') ||
           key.isCharacter(U'U');
  };
  for (;;) {
    const Key key = runSelection(editor.console, cursor, look, ends);
    if (key.is(KeyName::escape)) return;
    if (key.is(KeyName::enter)) {
      editRow(editor, slot, sheetRow(firstSheetRow + cursor.selected()));
      showSheet(editor, slot);
      continue;
    }
    const auto field = editor.session.undo(slot);
    if (!field) {
      editor.console.beep();
      continue;
    }
    heldEdits(editor);
    // The sheet shows the value that came back, and the cursor stands on its row.
    showSheet(editor, slot);
    if (const auto row = screenRowOf(*field, slot)) {
      cursor = ListCursor(sheetRowCount, sheetRowCount, *row - firstSheetRow);
    }
  }
}

}  // namespace questmoor
