// Where every field of the party lives in a save-state file: one table, walked by load and save.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "party/party.h"

namespace questmoor {

struct FieldLayout {
  Field field;
  std::size_t width;     // bytes per member
  std::size_t highBase;  // slots 1-4
  std::size_t lowBase;   // slots 5-12
};

inline constexpr MemberSlot firstLowSlot = 5;

// Indexed by Field.
inline constexpr std::array<FieldLayout, fieldCount> saveStateLayout{{
    {Field::strength, 1, 9988, 230},
    {Field::agility, 1, 9992, 242},
    {Field::intelligence, 1, 9996, 254},
    {Field::luck, 1, 10000, 266},
    {Field::vitality, 1, 10004, 278},
    {Field::sexClass, 1, 10008, 290},
    {Field::currentHp, 2, 10012, 306},
    {Field::maximumHp, 2, 10020, 330},
    {Field::currentMp, 2, 10028, 354},
    {Field::maximumMp, 2, 10036, 378},
    {Field::experience, 3, 10052, 430},
    {Field::name, 8, 10076, 522},
    {Field::items, 8, 10108, 618},
}};

inline constexpr std::size_t goldOffset = 10172;  // low byte; the high byte follows
inline constexpr std::size_t goldWidth = 2;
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

// The first byte of a field of a member: for names the first character, for items item slot 1.
constexpr std::size_t offsetOf(Field field, MemberSlot slot) {
  const FieldLayout& entry = layoutOf(field);
  if (slot < firstLowSlot) return entry.highBase + entry.width * static_cast<std::size_t>(slot - 1);
  return entry.lowBase + entry.width * static_cast<std::size_t>(slot - firstLowSlot);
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

}  // namespace questmoor
