// The character sheet of one member and the edit menu that walks its rows, with undo.
#include <string>

#include "screens/screens.h"
#include "screens/selection.h"
#include "screens/sheet_rows.h"
#include "screens/sheet_values.h"
#include "tables/class_names.h"
#include "tables/item_names.h"

namespace questmoor {
namespace {

constexpr int editCursorColumn = 5;
constexpr int sheetRowCount = lastSheetRow - firstSheetRow + 1;

// A code without a label shows its number, so the user sees what the file holds.
std::string classText(std::uint8_t code) {
  if (code < classCount) return std::string(classLabel(code));
  std::string text = std::to_string(code);
  text.insert(text.begin(), '#');  // not "#" + text: GCC 12 at -O3 reports a false overlap
  return text;
}

// Runs the editor of a row and remembers the change it made, if it made one.
void editRow(Editor& editor, MemberSlot slot, const SheetRow& row) {
  const SheetValue before = sheetValue(editor, slot, row);
  switch (row.kind) {
    case FieldKind::name:
      editName(editor, slot);
      break;
    case FieldKind::number:
    case FieldKind::gold:
      editNumber(editor, slot, row);
      break;
    case FieldKind::item:
      pickItem(editor, slot, itemSlotOf(row.row));
      break;
    case FieldKind::sexClass:
      pickClass(editor, slot);
      break;
  }
  SheetValue after = sheetValue(editor, slot, row);
  if (after != before) editor.state.history.record(slot, {row.row, before, std::move(after)});
}

// Puts back the value before the member's latest change that still holds; its row, or nothing.
std::optional<int> undoLatest(Editor& editor, MemberSlot slot) {
  const auto change = editor.state.history.takeLatest(slot, [&](const SheetChange& c) {
    return sheetValue(editor, slot, sheetRow(c.row)) == c.after;
  });
  if (!change) return std::nullopt;
  setSheetValue(editor, slot, sheetRow(change->row), change->before);
  return change->row;
}

}  // namespace

void showSheet(Editor& editor, MemberSlot slot) {
  Console& console = editor.console;
  const PartyMember& member = editor.party.member(slot);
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
        const int itemSlot = itemSlotOf(row.row);
        console.printNumber(itemSlot);
        console.print(":");
        console.print(itemLabel(member.items[static_cast<std::size_t>(itemSlot - 1)]),
                      LineEnd::yes);
        break;
      }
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
    const auto row = undoLatest(editor, slot);
    if (!row) {
      editor.console.beep();
      continue;
    }
    // The sheet shows the value that came back, and the cursor stands on its row.
    showSheet(editor, slot);
    cursor = ListCursor(sheetRowCount, sheetRowCount, *row - firstSheetRow);
  }
}

}  // namespace questmoor
