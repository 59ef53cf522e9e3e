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

// Every field that holds a number has its case; the name and the items have none.
std::uint32_t fieldValue(const PartyMember& member, Field field) {
  switch (field) {
    case Field::strength:
      return member.strength;
    case Field::agility:
      return member.agility;
    case Field::intelligence:
      return member.intelligence;
    case Field::luck:
      return member.luck;
    case Field::vitality:
      return member.vitality;
    case Field::sexClass:
      return member.sexClass;
    case Field::currentHp:
      return member.currentHp;
    case Field::maximumHp:
      return member.maximumHp;
    case Field::currentMp:
      return member.currentMp;
    case Field::maximumMp:
      return member.maximumMp;
    case Field::experience:
      return member.experience;
    case Field::name:
    case Field::items:
      break;
  }
  assert(isNumber(field));
  return 0;
}

void setFieldValue(PartyMember& member, Field field, std::uint32_t value) {
  const auto byte = static_cast<std::uint8_t>(value);
  const auto word = static_cast<std::uint16_t>(value);
  switch (field) {
    case Field::strength:
      member.strength = byte;
      return;
    case Field::agility:
      member.agility = byte;
      return;
    case Field::intelligence:
      member.intelligence = byte;
      return;
    case Field::luck:
      member.luck = byte;
      return;
    case Field::vitality:
      member.vitality = byte;
      return;
    case Field::sexClass:
      member.sexClass = byte;
      return;
    case Field::currentHp:
      member.currentHp = word;
      return;
    case Field::maximumHp:
      member.maximumHp = word;
      return;
    case Field::currentMp:
      member.currentMp = word;
      return;
    case Field::maximumMp:
      member.maximumMp = word;
      return;
    case Field::experience:
      member.experience = value & 0xFFFFFFu;
      return;
    case Field::name:
    case Field::items:
      break;
  }
  assert(isNumber(field));
}

void Party::clear() {
  members_.fill(PartyMember{});
  gold = 0;
}

}  // namespace questmoor
