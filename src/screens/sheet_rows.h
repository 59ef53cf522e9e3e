// The rows of the character sheet: where each field is shown, its label and its limit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "party/field_ref.h"
#include "party/party.h"

namespace questmoor {

struct SheetRow {
  int screenRow;
  std::string_view label;
  // The field as the sheet of slot 1 shows it; fieldOn gives it on any member's sheet.
  FieldRef field;
  // A number's answers must stay below it; the name and the pickers have none.
  std::uint32_t limit;
};

inline constexpr int firstSheetRow = 2;
inline constexpr int firstEditRow = 3;  // the edit menu starts on Sex/Class
inline constexpr int lastSheetRow = 22;
inline constexpr int firstItemRow = 15;
inline constexpr int labelColumn = 7;

inline constexpr std::array<SheetRow, lastSheetRow - firstSheetRow + 1> sheetRows = [] {
  constexpr auto own = [](Field field) { return FieldRef::member(firstSlot, field); };
  constexpr auto item = [](int itemSlot) {
    return SheetRow{firstItemRow + itemSlot - 1, "Item Slot", FieldRef::item(firstSlot, itemSlot),
                    0};
  };
  return std::array<SheetRow, lastSheetRow - firstSheetRow + 1>{{
      {2, "Name > > > >:", own(Field::name), 0},
      {3, "Sex/Class   :", own(Field::sexClass), 0},
      {4, "Strength    :", own(Field::strength), 256},
      {5, "Agility     :", own(Field::agility), 256},
      {6, "Intelligence:", own(Field::intelligence), 256},
      {7, "Luck        :", own(Field::luck), 256},
      {8, "Vitality    :", own(Field::vitality), 256},
      {9, "Current HP  :", own(Field::currentHp), 1000},
      {10, "Current MP  :", own(Field::currentMp), 1000},
      {11, "Maximum HP  :", own(Field::maximumHp), 1000},
      {12, "Maximum MP  :", own(Field::maximumMp), 1000},
      {13, "Experience  :", own(Field::experience), 10000000},
      {14, "Group Gold  :", FieldRef::gold(), 65536},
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
