// The four field editors (name, class picker, number with its limit, the scrolling item picker),
// each asking for a value and giving it back.
#include <cmath>
#include <string>

#include "common/utf8.h"
#include "labels/class_names.h"
#include "labels/item_names.h"
#include "party/name_codes.h"
#include "screens/screens.h"
#include "screens/selection.h"
#include "screens/sheet_rows.h"

namespace questmoor {
namespace {

// Where each editor draws, as the sheet leaves room for it.
constexpr int namePromptRow = 5;
constexpr int namePromptColumn = 25;
constexpr int nameAnswerColumn = 35;
constexpr int classListColumn = 40;
constexpr int classCursorColumn = 38;
constexpr int limitRow = 6;
constexpr int limitColumn = 38;
constexpr int itemAreaColumn = 30;
constexpr int itemAreaWidth = 26;
constexpr int itemAreaLastRow = 12;
constexpr int itemListWidth = 38;
constexpr int itemListRow = 2;
constexpr int itemCursorColumn = 32;
constexpr int itemLabelColumn = 34;
constexpr int itemListLines = 9;

std::string askName(Console& console) {
  std::string answer;
  // A refused answer that wrapped onto the rows below is gone before the question is asked
  // again, and the sheet's labels under it are back.
  const ScreenModel asked = console.screen();
  for (;;) {
    console.restore(asked);
    console.moveTo(namePromptRow, namePromptColumn);
    console.print("New name, invalid char. will be replaced with space: ", LineEnd::yes);
    console.blank(namePromptRow + 1, namePromptRow + 1, nameAnswerColumn);  // no old answer
    const auto typed = console.readLine("");
    if (!typed) continue;  // cut at the cap: asked again
    answer = *typed;
    const std::size_t length = decodeUtf8(answer).size();
    if (length >= 1 && length <= static_cast<std::size_t>(nameLength)) break;
  }
  return sanitizeName(answer);
}

std::uint32_t pickClass(Console& console) {
  for (int code = 0; code < classCount; ++code) {
    console.moveTo(code + 1, classListColumn);
    console.print(classLabel(code), LineEnd::yes);
  }
  ListCursor cursor(classCount, classCount);
  // Esc too is ignored: the picker has no cancel (undo on the sheet takes a choice back).
  runSelection(console, cursor,
               {classCursorColumn, [](int line) { return line + 1; }, {}, HelpTopic::classPicker},
               [](const Key& key) { return key.is(KeyName::enter); });
  return static_cast<std::uint32_t>(cursor.selected());
}

std::uint32_t askNumber(Console& console, std::uint32_t below) {
  const double limit = below;
  double answer = 0;
  const ScreenModel asked = console.screen();
  for (;;) {
    console.restore(asked);
    console.blank(limitRow, limitRow, limitColumn);
    console.print("Limit =");
    console.printNumber(limit - 1);
    const NumberAnswer typed = console.readNumber("");
    answer = typed.value;
    // Fields are unsigned whole numbers: a negative or fractional answer is asked again too, the
    // fraction seen in the digits typed, however small.
    if (answer < limit && answer >= 0 && typed.whole && std::floor(answer) == answer) break;
  }
  return static_cast<std::uint32_t>(answer);
}

std::uint32_t pickItem(Console& console) {
  console.blank(itemListRow, itemAreaLastRow, itemAreaColumn, itemAreaWidth);
  const auto drawWindow = [&](const ListCursor& cursor) {
    for (int i = 0; i < itemListLines; ++i) {
      console.moveTo(itemListRow + i, itemLabelColumn);
      console.print(itemLabel(cursor.top() + i), LineEnd::yes);
    }
  };
  const auto redrawWindow = [&](const ListCursor& cursor) {
    console.blank(itemListRow, itemListRow + itemListLines - 1, itemAreaColumn, itemListWidth);
    drawWindow(cursor);
  };
  ListCursor cursor(itemCount, itemListLines);
  drawWindow(cursor);
  runSelection(console, cursor,
               {itemCursorColumn, [](int line) { return itemListRow + line; }, redrawWindow,
                HelpTopic::itemPicker},
               [](const Key& key) { return key.is(KeyName::enter); });
  return static_cast<std::uint32_t>(cursor.selected());
}

}  // namespace

FieldValue askValue(Console& console, const SheetRow& row) {
  const FieldKind& kind = row.field.kind();
  switch (kind.holds) {
    case Holds::name:
      return askName(console);
    case Holds::classCode:
      return pickClass(console);
    case Holds::itemCode:
      return pickItem(console);
    case Holds::number:
      break;
  }
  return askNumber(console, *kind.limit);
}

}  // namespace questmoor
