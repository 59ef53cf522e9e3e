// The four field editors: name, class picker, number with its limit, and the scrolling item picker.
#include <cmath>
#include <string>

#include "common/utf8.h"
#include "console/keys.h"
#include "party/name_codes.h"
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
constexpr int lastItemTop = itemCount - itemListLines;  // 247: the last window ends at "nothing"

}  // namespace

void editName(Editor& editor) {
  Console& console = editor.console;
  std::string answer;
  for (;;) {
    console.moveTo(5, 25);
    console.print("New name, invalid char. will be replaced with space: ", LineEnd::yes);
    clearRowFrom(console, 6, 35);
    answer = console.readLine("");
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
  int p = 1;
  for (;;) {
    console.moveTo(p, 38);
    console.print(cursorGlyph);
    const std::string key = console.waitKey();
    if (key == key::up && p > 1) {
      console.moveTo(p, 38);
      console.print(" ");
      --p;
    } else if (key == key::down && p < classCount) {
      console.moveTo(p, 38);
      console.print(" ");
      ++p;
    } else if (key == key::enter) {
      break;
    }
  }
  currentMember(editor).sexClass = static_cast<std::uint8_t>(p - 1);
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
    answer = console.readNumber("");
    // Fields are unsigned whole numbers: a negative or fractional answer is asked again too.
    if (answer < limit && answer >= 0 && std::floor(answer) == answer) break;
  }
  const auto value = static_cast<std::uint32_t>(answer);
  if (row.partyGold) {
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
  int p = 1;
  int top = 0;
  for (;;) {
    console.moveTo(p + 1, 32);
    console.print(cursorGlyph);
    for (int i = 0; i < itemListLines; ++i) {
      console.moveTo(2 + i, 34);
      console.print(itemLabel(top + i), LineEnd::yes);
    }
    const std::string key = console.waitKey();
    if (key == key::up && p == 1) {
      if (top > 0) {
        --top;
        clearArea(10, 38);
      }
    } else if (key == key::down && p == itemListLines) {
      if (top < lastItemTop) {
        ++top;
        clearArea(10, 38);
      }
    } else if (key == key::up && p > 1) {
      console.moveTo(p + 1, 32);
      console.print(" ");
      --p;
    } else if (key == key::down && p < itemListLines) {
      console.moveTo(p + 1, 32);
      console.print(" ");
      ++p;
    } else if (key == key::enter) {
      break;
    }
  }
  const int slot = itemSlotOf(editor.state.currentRow);
  currentMember(editor).items[static_cast<std::size_t>(slot - 1)] = static_cast<std::uint8_t>(top + p - 1);
}

}  // namespace questmoor
