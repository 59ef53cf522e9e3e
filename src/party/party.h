// The party being edited: twelve members and the gold. One field is read and written through a
// FieldRef (party/field_ref.h); the screens change it only through an EditSession.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace questmoor {

// A member's place in the party, 1..12: slots 1-4 live in the file's high block, 5-12 in its low
// block.
using MemberSlot = int;
inline constexpr MemberSlot firstSlot = 1;
inline constexpr MemberSlot lastSlot = 12;
inline constexpr int itemSlotCount = 8;
inline constexpr int nameLength = 8;

struct PartyMember {
  std::string name;  // display text, 0-8 characters of the name code table
  // The eight codes the name was loaded with: an untouched name is written back as exactly these,
  // so a name holding codes that have no display character survives a load and a save.
  std::array<std::uint8_t, nameLength> loadedNameCodes{};
  std::uint8_t sexClass = 0;
  std::uint8_t strength = 0;
  std::uint8_t agility = 0;
  std::uint8_t intelligence = 0;
  std::uint8_t luck = 0;
  std::uint8_t vitality = 0;
  std::uint16_t currentHp = 0;
  std::uint16_t currentMp = 0;
  std::uint16_t maximumHp = 0;
  std::uint16_t maximumMp = 0;
  std::uint32_t experience = 0;  // 24 bits in the file: 0-16777215
  std::array<std::uint8_t, itemSlotCount> items{};

  bool operator==(const PartyMember&) const = default;
};

class Party {
 public:
  PartyMember& member(MemberSlot slot);
  const PartyMember& member(MemberSlot slot) const;

  std::uint16_t gold = 0;

  bool operator==(const Party&) const = default;

 private:
  std::array<PartyMember, lastSlot> members_{};
};

}  // namespace questmoor
