// What each field of the party holds, in one table: a number of a width and a limit, a name, a
// class code, an item, the gold. The sheet, its editors, the codec and the merge read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

#include "party/party.h"

namespace questmoor {

// The fields of a member in the order of the file's tables, then the gold the party shares.
enum class Field {
  strength,
  agility,
  intelligence,
  luck,
  vitality,
  sexClass,
  currentHp,
  maximumHp,
  currentMp,
  maximumMp,
  experience,
  name,
  items,
  gold,
};
inline constexpr std::size_t fieldCount = static_cast<std::size_t>(Field::gold) + 1;
// Every field but the gold belongs to each member.
inline constexpr std::size_t memberFieldCount = fieldCount - 1;

// What a field holds, and so how it is shown and asked for. Whose it is (a member's, or the
// party's for the gold, typed on any member's sheet) is the FieldRef's target.
enum class Holds : std::uint8_t {
  number,     // typed on the number editor, below the field's limit
  name,       // eight codes of the name code table, typed as text
  classCode,  // a code of the class list, picked
  itemCode,   // a code of the item list, picked; a member has eight item slots
};

// Where a member keeps a number (and a code): the member of its own width, nothing for the name,
// the item slots and the gold.
using MemberNumber = std::variant<std::monostate, std::uint8_t PartyMember::*,
                                  std::uint16_t PartyMember::*, std::uint32_t PartyMember::*>;

struct FieldKind {
  Field field;
  Holds holds;
  // Bytes of one value in the file, little-endian for a number; for the items, of one item slot.
  std::size_t width;
  // What the number editor allows: an answer must stay below it, and "Limit =" shows one less.
  // Only for the fields typed as numbers.
  std::optional<std::uint32_t> limit;
  MemberNumber stored;
};

// The bytes a member's number is kept in.
template <typename Number>
constexpr std::size_t storedBytes(Number PartyMember::*) {
  return sizeof(Number);
}

// One past the largest number a width of bytes holds.
constexpr std::uint32_t pastWidth(std::size_t width) {
  return std::uint32_t{1} << (8 * width);
}

// Indexed by Field.
inline constexpr std::array<FieldKind, fieldCount> fieldKinds{{
    // The five stats: a byte, every value of it (Limit = 255).
    {Field::strength, Holds::number, 1, pastWidth(1), &PartyMember::strength},
    {Field::agility, Holds::number, 1, pastWidth(1), &PartyMember::agility},
    {Field::intelligence, Holds::number, 1, pastWidth(1), &PartyMember::intelligence},
    {Field::luck, Holds::number, 1, pastWidth(1), &PartyMember::luck},
    {Field::vitality, Holds::number, 1, pastWidth(1), &PartyMember::vitality},
    // A byte, picked from the class list; a code the list lacks is kept and shown as its number.
    {Field::sexClass, Holds::classCode, 1, std::nullopt, &PartyMember::sexClass},
    // HP and MP: two bytes (up to 65535), but an answer is held below 1000 (Limit = 999), the
    // editor's own limit; a larger value in the file is loaded and saved as it is.
    {Field::currentHp, Holds::number, 2, 1000, &PartyMember::currentHp},
    {Field::maximumHp, Holds::number, 2, 1000, &PartyMember::maximumHp},
    {Field::currentMp, Holds::number, 2, 1000, &PartyMember::currentMp},
    {Field::maximumMp, Holds::number, 2, 1000, &PartyMember::maximumMp},
    // Three bytes (up to 16777215), but an answer is held below 10000000 (Limit = 9999999), the
    // editor's own limit, as for HP and MP.
    {Field::experience, Holds::number, 3, 10000000, &PartyMember::experience},
    // Eight name codes, one byte each (party/name_codes.h).
    {Field::name, Holds::name, nameLength, std::nullopt, {}},
    // A byte per item slot, itemSlotCount of them, each picked from the item list.
    {Field::items, Holds::itemCode, 1, std::nullopt, {}},
    // Two bytes, every value of them (Limit = 65535), kept by the party.
    {Field::gold, Holds::number, 2, pastWidth(2), {}},
}};

static_assert([] {
  for (std::size_t i = 0; i < fieldKinds.size(); ++i) {
    const FieldKind& kind = fieldKinds[i];
    // Every field appears once, at its own index, so looking one up cannot miss.
    if (static_cast<std::size_t>(kind.field) != i) return false;
    // A limit is what the number editor reads: the fields typed as numbers have one, and it fits
    // the field's bytes.
    const bool typed = kind.holds == Holds::number;
    if (typed != kind.limit.has_value()) return false;
    if (kind.limit && (kind.width > 3 || *kind.limit > pastWidth(kind.width))) return false;
    // A member keeps its numbers and codes in a member of its own, wide enough for the file's
    // bytes; the gold is the party's.
    const bool kept = kind.field != Field::gold &&
                      (kind.holds == Holds::number || kind.holds == Holds::classCode);
    const std::size_t bytes = std::visit(
        [](auto at) -> std::size_t {
          if constexpr (std::is_same_v<decltype(at), std::monostate>) {
            return 0;
          } else {
            return storedBytes(at);
          }
        },
        kind.stored);
    if (kept ? bytes < kind.width : bytes != 0) return false;
  }
  return true;
}());

constexpr const FieldKind& kindOf(Field field) {
  return fieldKinds[static_cast<std::size_t>(field)];
}

// The values a member holds of a field: eight of the items, one of every other member field.
constexpr std::size_t valuesPerMember(Field field) {
  return kindOf(field).holds == Holds::itemCode ? itemSlotCount : 1;
}

}  // namespace questmoor
