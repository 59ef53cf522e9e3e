// Where every field of the party lives in a save-state file: one table, and the one walk over
// the bytes of every field that load, save and the merge share.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "party/field_kinds.h"
#include "party/field_ref.h"
#include "party/party.h"

namespace questmoor {

struct FieldLayout {
  Field field;
  std::size_t highBase;  // slots 1-4
  std::size_t lowBase;   // slots 5-12
};

inline constexpr MemberSlot firstLowSlot = 5;

// Indexed by Field; the gold, one for the party, is apart. How wide each is comes from the
// kinds table (party/field_kinds.h).
inline constexpr std::array<FieldLayout, memberFieldCount> saveStateLayout{{
    {Field::strength, 9988, 230},
    {Field::agility, 9992, 242},
    {Field::intelligence, 9996, 254},
    {Field::luck, 10000, 266},
    {Field::vitality, 10004, 278},
    {Field::sexClass, 10008, 290},
    {Field::currentHp, 10012, 306},
    {Field::maximumHp, 10020, 330},
    {Field::currentMp, 10028, 354},
    {Field::maximumMp, 10036, 378},
    {Field::experience, 10052, 430},
    {Field::name, 10076, 522},
    {Field::items, 10108, 618},
}};

inline constexpr std::size_t goldOffset = 10172;  // low byte; the high byte follows
inline constexpr std::size_t goldWidth = kindOf(Field::gold).width;
// One past the last byte the editor reads or writes.
inline constexpr std::size_t saveStateExtent = goldOffset + goldWidth;

// Every field appears once, at its own index, so looking one up cannot miss.
static_assert([] {
  for (std::size_t i = 0; i < saveStateLayout.size(); ++i) {
    if (static_cast<std::size_t>(saveStateLayout[i].field) != i) return false;
  }
  return true;
}());

constexpr const FieldLayout& layoutOf(Field field) {
  return saveStateLayout[static_cast<std::size_t>(field)];
}

// The bytes of a field that one member takes in its table: for the items, all eight slots.
constexpr std::size_t bytesPerMember(Field field) {
  return kindOf(field).width * valuesPerMember(field);
}

// The first byte of a field of a member: for names the first character, for items item slot 1.
constexpr std::size_t offsetOf(Field field, MemberSlot slot) {
  const FieldLayout& entry = layoutOf(field);
  const std::size_t width = bytesPerMember(field);
  if (slot < firstLowSlot) return entry.highBase + width * static_cast<std::size_t>(slot - 1);
  return entry.lowBase + width * static_cast<std::size_t>(slot - firstLowSlot);
}

// A contiguous range of file bytes.
struct ByteRun {
  std::size_t offset;
  std::size_t length;
  constexpr std::size_t end() const { return offset + length; }
  constexpr bool operator==(const ByteRun&) const = default;
};

// The bytes of every field of every slot and the gold, as sorted runs; runs that lie within
// maxGap bytes of each other are joined (0 joins only runs that touch).
std::vector<ByteRun> fieldRuns(std::size_t maxGap);

// Load, the look before a save, the taking of blocks and the read-back read spans that may hold
// a few unused bytes between fields: two reads instead of dozens.
inline constexpr std::size_t readGapAllowance = 1024;

// The one walk over the party's bytes in the file, which load, save and the merge share: calls
// visit(field, bytes) for every value the player edits as one (a number or a code, a name, one
// item slot, the gold), each with the run of file bytes it is stored in.
template <typename Visit>
constexpr void forEachFieldUnit(const Visit& visit) {
  for (const FieldLayout& entry : saveStateLayout) {
    const std::size_t width = kindOf(entry.field).width;
    for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
      const std::size_t offset = offsetOf(entry.field, slot);
      if (valuesPerMember(entry.field) == 1) {
        visit(FieldRef::member(slot, entry.field), ByteRun{offset, width});
        continue;
      }
      for (int item = 1; item <= itemSlotCount; ++item) {
        const std::size_t before = width * static_cast<std::size_t>(item - 1);
        visit(FieldRef::item(slot, item), ByteRun{offset + before, width});
      }
    }
  }
  visit(FieldRef::gold(), ByteRun{goldOffset, goldWidth});
}

}  // namespace questmoor
