// Access to the members of the party by slot.
#include "party/party.h"

#include <cassert>
#include <cstddef>

namespace questmoor {

PartyMember& Party::member(MemberSlot slot) {
  assert(slot >= firstSlot && slot <= lastSlot);
  return members_.at(static_cast<std::size_t>(slot - firstSlot));
}

const PartyMember& Party::member(MemberSlot slot) const {
  assert(slot >= firstSlot && slot <= lastSlot);
  return members_.at(static_cast<std::size_t>(slot - firstSlot));
}

// Every NumberField has its case; the compiler warns when one is added without it.
std::uint32_t fieldValue(const PartyMember& member, NumberField field) {
  switch (field) {
    case NumberField::strength:
      return member.strength;
    case NumberField::agility:
      return member.agility;
    case NumberField::intelligence:
      return member.intelligence;
    case NumberField::luck:
      return member.luck;
    case NumberField::vitality:
      return member.vitality;
    case NumberField::sexClass:
      return member.sexClass;
    case NumberField::currentHp:
      return member.currentHp;
    case NumberField::maximumHp:
      return member.maximumHp;
    case NumberField::currentMp:
      return member.currentMp;
    case NumberField::maximumMp:
      return member.maximumMp;
    case NumberField::experience:
      return member.experience;
  }
  __builtin_unreachable();
}

void setFieldValue(PartyMember& member, NumberField field, std::uint32_t value) {
  const auto byte = static_cast<std::uint8_t>(value);
  const auto word = static_cast<std::uint16_t>(value);
  switch (field) {
    case NumberField::strength:
      member.strength = byte;
      return;
    case NumberField::agility:
      member.agility = byte;
      return;
    case NumberField::intelligence:
      member.intelligence = byte;
      return;
    case NumberField::luck:
      member.luck = byte;
      return;
    case NumberField::vitality:
      member.vitality = byte;
      return;
    case NumberField::sexClass:
      member.sexClass = byte;
      return;
    case NumberField::currentHp:
      member.currentHp = word;
      return;
    case NumberField::maximumHp:
      member.maximumHp = word;
      return;
    case NumberField::currentMp:
      member.currentMp = word;
      return;
    case NumberField::maximumMp:
      member.maximumMp = word;
      return;
    case NumberField::experience:
      member.experience = value & 0xFFFFFFu;
      return;
  }
}

void Party::clear() {
  members_.fill(PartyMember{});
  gold = 0;
}

}  // namespace questmoor
