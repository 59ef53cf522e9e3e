// The four field editors: name, class picker, number with its limit, and the scrolling item picker.
#include <cmath>
#include <string>

#include "common/utf8.h"
#include "party/name_codes.h"
#include "screens/list_cursor.h"
#include "screens/screens.h"
#include "screens/sheet_rows.h"
#include "tables/class_names.h"
#include "tables/item_names.h"

namespace questmoor {
namespace {

// Blank a row from a column to its end, so a question asked again shows no old answer.
void clearRowFrom(Console& console, int row, int column) {
  console.moveTo(row, column);
  console.print(std::string(static_cast<std::size_t>(screenColumns - column + 1), ' '));
  console.moveTo(row, column);
}

PartyMember& currentMember(Editor& editor) { return editor.party.member(editor.state.currentSlot); }

constexpr int itemListLines = 9;

}  // namespace

void editName(Editor& editor) {
  Console& console = editor.console;
  std::string answer;
  for (;;) {
    console.moveTo(5, 25);
    console.print("New name, invalid char. will be replaced with space: ", LineEnd::yes);
    clearRowFrom(console, 6, 35);
    const auto typed = console.readLine("");
    if (!typed) continue;  // cut at the cap: asked again
    answer = *typed;
    const std::size_t length = decodeUtf8(answer).size();
    if (length >= 1 && length <= static_cast<std::size_t>(nameLength)) break;
  }
  currentMember(editor).name = sanitizeName(answer);
}

void pickClass(Editor& editor) {
  Console& console = editor.console;
  for (int code = 0; code < classCount; ++code) {
    console.moveTo(code + 1, 40);
    console.print(classLabel(code), LineEnd::yes);
  }
  ListCursor cursor(classCount, classCount);
  const auto rowOf = [&] { return cursor.selected() + 1; };
  for (;;) {
    console.moveTo(rowOf(), 38);
    console.print(cursorGlyph);
    const Key key = console.waitKey();
    if (key.is(KeyName::enter)) break;  // Esc too is ignored: the picker has no cancel
    const int oldRow = rowOf();
    if (cursor.apply(key) != ListCursor::Change::none) {
      console.moveTo(oldRow, 38);
      console.print(" ");
    }
  }
  currentMember(editor).sexClass = static_cast<std::uint8_t>(cursor.selected());
}

void editNumber(Editor& editor) {
  Console& console = editor.console;
  const SheetRow& row = sheetRow(editor.state.currentRow);
  const double limit = row.limit;
  double answer = 0;
  for (;;) {
    clearRowFrom(console, 6, 38);
    console.print("Limit =");
    console.printNumber(limit - 1);
    const NumberAnswer typed = console.readNumber("");
    answer = typed.value;
    // Fields are unsigned whole numbers: a negative or fractional answer is asked again too, the
    // fraction seen in the digits typed, however small.
    if (answer < limit && answer >= 0 && typed.whole && std::floor(answer) == answer) break;
  }
  const auto value = static_cast<std::uint32_t>(answer);
  if (row.kind == FieldKind::gold) {
    editor.party.gold = static_cast<std::uint16_t>(value);
  } else {
    setFieldValue(currentMember(editor), row.field, value);
  }
}

void pickItem(Editor& editor) {
  Console& console = editor.console;
  const auto clearArea = [&](int lastRow, int width) {
    for (int r = 2; r <= lastRow; ++r) {
      console.moveTo(r, 30);
      console.print(std::string(static_cast<std::size_t>(width), ' '));
    }
  };
  clearArea(12, 26);
  ListCursor cursor(itemCount, itemListLines);
  const auto cursorRow = [&] { return cursor.line() + 2; };
  for (;;) {
    console.moveTo(cursorRow(), 32);
    console.print(cursorGlyph);
    for (int i = 0; i < itemListLines; ++i) {
      console.moveTo(2 + i, 34);
      console.print(itemLabel(cursor.top() + i), LineEnd::yes);
    }
    const Key key = console.waitKey();
    if (key.is(KeyName::enter)) break;
    const int oldRow = cursorRow();
    switch (cursor.apply(key)) {
      case ListCursor::Change::scrolled:
        clearArea(10, 38);
        break;
      case ListCursor::Change::moved:
        console.moveTo(oldRow, 32);
        console.print(" ");
        break;
      case ListCursor::Change::none: break;
    }
  }
  const int slot = itemSlotOf(editor.state.currentRow);
  currentMember(editor).items[static_cast<std::size_t>(slot - 1)] = static_cast<std::uint8_t>(cursor.selected());
}

}  // namespace questmoor
