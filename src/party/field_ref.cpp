// Reading and writing one field of the party: the one place that knows which member holds which.
#include "party/field_ref.h"

#include <cassert>
#include <cstddef>

namespace questmoor {
namespace {

// Every field that holds a number has its case; the name and the items have none.
std::uint32_t numberOf(const PartyMember& member, Field field) {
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

void setNumber(PartyMember& member, Field field, std::uint32_t value) {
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

std::size_t itemIndex(int itemSlot) {
  assert(itemSlot >= 1 && itemSlot <= itemSlotCount);
  return static_cast<std::size_t>(itemSlot - 1);
}

}  // namespace

FieldValue FieldRef::read(const Party& party) const {
  if (isGold()) return std::uint32_t{party.gold};
  const PartyMember& member = party.member(slot_);
  if (isItem()) return std::uint32_t{member.items.at(itemIndex(itemSlot_))};
  if (field_ == Field::name) return member.name;
  return numberOf(member, field_);
}

void FieldRef::write(Party& party, const FieldValue& value) const {
  if (isGold()) {
    party.gold = static_cast<std::uint16_t>(std::get<std::uint32_t>(value));
    return;
  }
  PartyMember& member = party.member(slot_);
  if (isItem()) {
    member.items.at(itemIndex(itemSlot_)) =
        static_cast<std::uint8_t>(std::get<std::uint32_t>(value));
  } else if (field_ == Field::name) {
    member.name = std::get<std::string>(value);
  } else {
    setNumber(member, field_, std::get<std::uint32_t>(value));
  }
}

}  // namespace questmoor
