// The rows of the character sheet: where each field is shown, its label, editor and limit.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "party/party.h"

namespace questmoor {

enum class FieldKind { name, sexClass, number, gold, item };

struct SheetRow {
  int row;
  std::string_view label;
  FieldKind kind;
  Field field;          // for number rows (a field that isNumber)
  std::uint32_t limit;  // number and gold rows: answers must stay below it
};

inline constexpr int firstSheetRow = 2;
inline constexpr int firstEditRow = 3;  // the edit menu starts on Sex/Class
inline constexpr int lastSheetRow = 22;
inline constexpr int firstItemRow = 15;
inline constexpr int labelColumn = 7;

inline constexpr std::array<SheetRow, lastSheetRow - firstSheetRow + 1> sheetRows = [] {
  std::array<SheetRow, lastSheetRow - firstSheetRow + 1> rows{{
      {2, "Name > > > >:", FieldKind::name, {}, 0},
      {3, "Sex/Class   :", FieldKind::sexClass, {}, 0},
      {4, "Strength    :", FieldKind::number, Field::strength, 256},
      {5, "Agility     :", FieldKind::number, Field::agility, 256},
      {6, "Intelligence:", FieldKind::number, Field::intelligence, 256},
      {7, "Luck        :", FieldKind::number, Field::luck, 256},
      {8, "Vitality    :", FieldKind::number, Field::vitality, 256},
      {9, "Current HP  :", FieldKind::number, Field::currentHp, 1000},
      {10, "Current MP  :", FieldKind::number, Field::currentMp, 1000},
      {11, "Maximum HP  :", FieldKind::number, Field::maximumHp, 1000},
      {12, "Maximum MP  :", FieldKind::number, Field::maximumMp, 1000},
      {13, "Experience  :", FieldKind::number, Field::experience, 10000000},
      {14, "Group Gold  :", FieldKind::gold, {}, 65536},
  }};
  for (int row = firstItemRow; row <= lastSheetRow; ++row) {
    rows[static_cast<std::size_t>(row - firstSheetRow)] = {
        row, "Item Slot", FieldKind::item, {}, 0};
  }
  return rows;
}();

// Entry i is screen row 2 + i, so a row is found by its index.
static_assert([] {
  for (std::size_t i = 0; i < sheetRows.size(); ++i) {
    if (sheetRows[i].row != firstSheetRow + static_cast<int>(i)) return false;
  }
  return true;
}());

constexpr const SheetRow& sheetRow(int row) {
  return sheetRows.at(static_cast<std::size_t>(row - firstSheetRow));
}

// Item slot 1..8 shown on an item row.
constexpr int itemSlotOf(int row) {
  return row - firstItemRow + 1;
}

}  // namespace questmoor
