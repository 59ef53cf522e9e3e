// A field of the party as a value: a number or the name of a member, one of its item slots, or
// the gold; with the one read and the one write of a party.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "party/party.h"

namespace questmoor {

// What a field holds: the name as its text, every other field as its number or code.
using FieldValue = std::variant<std::string, std::uint32_t>;

class FieldRef {
 public:
  // A field of a member that holds one value: the name or a number (isNumber). Field::items
  // holds eight: each item slot is a field of its own.
  static constexpr FieldRef member(MemberSlot slot, Field field) {
    return {Kind::member, slot, field, 0};
  }
  // Item slot 1..8 of a member.
  static constexpr FieldRef item(MemberSlot slot, int itemSlot) {
    return {Kind::item, slot, Field::items, itemSlot};
  }
  // The gold, which the whole party shares.
  static constexpr FieldRef gold() { return {Kind::gold, firstSlot, Field::items, 0}; }

  constexpr bool isGold() const { return kind_ == Kind::gold; }
  constexpr bool isItem() const { return kind_ == Kind::item; }
  // The member and its field; not for the gold. An item slot's field is Field::items.
  constexpr MemberSlot slot() const { return slot_; }
  constexpr Field field() const { return field_; }
  constexpr int itemSlot() const { return itemSlot_; }
  // The same field of another member; the gold stays the gold.
  constexpr FieldRef ofMember(MemberSlot slot) const {
    return isGold() ? *this : FieldRef{kind_, slot, field_, itemSlot_};
  }

  FieldValue read(const Party& party) const;
  // The value must be of the field's kind (text for the name) and within its range.
  void write(Party& party, const FieldValue& value) const;

  constexpr bool operator==(const FieldRef&) const = default;

 private:
  enum class Kind : std::uint8_t { member, item, gold };
  constexpr FieldRef(Kind kind, MemberSlot slot, Field field, int itemSlot)
      : kind_(kind), slot_(slot), field_(field), itemSlot_(itemSlot) {}

  Kind kind_;
  MemberSlot slot_;
  Field field_;
  int itemSlot_;
};

}  // namespace questmoor
