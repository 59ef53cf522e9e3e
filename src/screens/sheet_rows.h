// The rows of the character sheet: where each field is shown and its label.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "party/field_ref.h"
#include "party/party.h"

namespace questmoor {

struct SheetRow {
  int screenRow;
  std::string_view label;
  // The field as the sheet of slot 1 shows it; fieldOn gives it on any member's sheet.
  // What it holds, and a number's limit, come from the kinds table (party/field_kinds.h).
  FieldRef field;
};

inline constexpr int firstSheetRow = 2;
inline constexpr int firstEditRow = 3;  // the edit menu starts on Sex/Class
inline constexpr int lastSheetRow = 22;
inline constexpr int firstItemRow = 15;
inline constexpr int labelColumn = 7;

inline constexpr std::array<SheetRow, lastSheetRow - firstSheetRow + 1> sheetRows = [] {
  constexpr auto own = [](Field field) { return FieldRef::member(firstSlot, field); };
  constexpr auto item = [](int itemSlot) {
    return SheetRow{firstItemRow + itemSlot - 1, "Item Slot", FieldRef::item(firstSlot, itemSlot)};
  };
  return std::array<SheetRow, lastSheetRow - firstSheetRow + 1>{{
      {2, "Name > > > >:", own(Field::name)},
      {3, "Sex/Class   :", own(Field::sexClass)},
      {4, "Strength    :", own(Field::strength)},
      {5, "Agility     :", own(Field::agility)},
      {6, "Intelligence:", own(Field::intelligence)},
      {7, "Luck        :", own(Field::luck)},
      {8, "Vitality    :", own(Field::vitality)},
      {9, "Current HP  :", own(Field::currentHp)},
      {10, "Current MP  :", own(Field::currentMp)},
      {11, "Maximum HP  :", own(Field::maximumHp)},
      {12, "Maximum MP  :", own(Field::maximumMp)},
      {13, "Experience  :", own(Field::experience)},
      {14, "Group Gold  :", FieldRef::gold()},
      item(1),
      item(2),
      item(3),
      item(4),
      item(5),
      item(6),
      item(7),
      item(8),
  }};
}();

// Entry i is screen row 2 + i, so a row is found by its index.
static_assert([] {
  for (std::size_t i = 0; i < sheetRows.size(); ++i) {
    if (sheetRows[i].screenRow != firstSheetRow + static_cast<int>(i)) return false;
  }
  return true;
}());

constexpr const SheetRow& sheetRow(int screenRow) {
  return sheetRows.at(static_cast<std::size_t>(screenRow - firstSheetRow));
}

// The field a row shows on the sheet of a member.
constexpr FieldRef fieldOn(const SheetRow& row, MemberSlot slot) {
  return row.field.ofMember(slot);
}

// The row that shows a field on the sheet of a member, if one does.
constexpr std::optional<int> screenRowOf(FieldRef field, MemberSlot slot) {
  for (const SheetRow& row : sheetRows) {
    if (fieldOn(row, slot) == field) return row.screenRow;
  }
  return std::nullopt;
}

}  // namespace questmoor
