// The rows of the character sheet: where each field is shown, its label, editor and limit.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "party/party.h"

namespace questmoor {

enum class FieldKind { name, sexClass, number, item };

struct SheetRow {
  int row;
  std::string_view label;
  FieldKind kind;
  Field field;          // for gold, which belongs to the party, unused
  bool partyGold;
  std::uint32_t limit;  // numbers only: answers must stay below it
};

inline constexpr int firstSheetRow = 2;
inline constexpr int lastSheetRow = 22;
inline constexpr int firstItemRow = 15;
inline constexpr int labelColumn = 7;

inline constexpr std::array<SheetRow, 21> sheetRows = [] {
  std::array<SheetRow, 21> rows{{
      {2, "Name > > > >:", FieldKind::name, Field::name, false, 0},
      {3, "Sex/Class   :", FieldKind::sexClass, Field::sexClass, false, 0},
      {4, "Strength    :", FieldKind::number, Field::strength, false, 256},
      {5, "Agility     :", FieldKind::number, Field::agility, false, 256},
      {6, "Intelligence:", FieldKind::number, Field::intelligence, false, 256},
      {7, "Luck        :", FieldKind::number, Field::luck, false, 256},
      {8, "Vitality    :", FieldKind::number, Field::vitality, false, 256},
      {9, "Current HP  :", FieldKind::number, Field::currentHp, false, 1000},
      {10, "Current MP  :", FieldKind::number, Field::currentMp, false, 1000},
      {11, "Maximum HP  :", FieldKind::number, Field::maximumHp, false, 1000},
      {12, "Maximum MP  :", FieldKind::number, Field::maximumMp, false, 1000},
      {13, "Experience  :", FieldKind::number, Field::experience, false, 10000000},
      {14, "Group Gold  :", FieldKind::number, Field::items, true, 65536},
  }};
  for (int row = firstItemRow; row <= lastSheetRow; ++row) {
    rows[static_cast<std::size_t>(row - firstSheetRow)] = {row, "Item Slot", FieldKind::item, Field::items, false, 0};
  }
  return rows;
}();

constexpr const SheetRow& sheetRow(int row) { return sheetRows.at(static_cast<std::size_t>(row - firstSheetRow)); }

// Item slot 1..8 shown on an item row.
constexpr int itemSlotOf(int row) { return row - firstItemRow + 1; }

}  // namespace questmoor
