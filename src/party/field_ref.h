// A field of the party as a value: a field of a member that holds one value, one of its item
// slots, or the gold; with its kind (party/field_kinds.h) and the one read and write of a party.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "party/field_kinds.h"
#include "party/party.h"

namespace questmoor {

// What a field holds: the name as its text, every other field as its number or code.
using FieldValue = std::variant<std::string, std::uint32_t>;

// A field of a member that holds one value: a number, a code or the name.
struct MemberField {
  MemberSlot slot;
  Field field;
  constexpr bool operator==(const MemberField&) const = default;
};
// Item slot 1..8 of a member.
struct ItemSlot {
  MemberSlot slot;
  int itemSlot;
  constexpr bool operator==(const ItemSlot&) const = default;
};
// The gold, which the whole party shares.
struct Gold {
  constexpr bool operator==(const Gold&) const = default;
};

class FieldRef {
 public:
  using Target = std::variant<MemberField, ItemSlot, Gold>;

  // Not for Field::items (each item slot is a field of its own) nor the gold.
  static constexpr FieldRef member(MemberSlot slot, Field field) {
    assert(valuesPerMember(field) == 1 && field != Field::gold);
    return FieldRef(MemberField{slot, field});
  }
  static constexpr FieldRef item(MemberSlot slot, int itemSlot) {
    assert(itemSlot >= 1 && itemSlot <= itemSlotCount);
    return FieldRef(ItemSlot{slot, itemSlot});
  }
  static constexpr FieldRef gold() { return FieldRef(Gold{}); }

  constexpr const Target& target() const { return target_; }
  // The field's row of the kinds table: an item slot's is Field::items, the gold's Field::gold.
  constexpr Field field() const {
    if (const auto* member = std::get_if<MemberField>(&target_)) return member->field;
    return std::holds_alternative<ItemSlot>(target_) ? Field::items : Field::gold;
  }
  constexpr const FieldKind& kind() const { return kindOf(field()); }
  // The member whose field it is; nothing for the gold.
  constexpr std::optional<MemberSlot> owner() const {
    if (const auto* member = std::get_if<MemberField>(&target_)) return member->slot;
    if (const auto* item = std::get_if<ItemSlot>(&target_)) return item->slot;
    return std::nullopt;
  }
  // The same field of another member; the gold stays the gold.
  constexpr FieldRef ofMember(MemberSlot slot) const {
    if (const auto* member = std::get_if<MemberField>(&target_))
      return FieldRef::member(slot, member->field);
    if (const auto* item = std::get_if<ItemSlot>(&target_))
      return FieldRef::item(slot, item->itemSlot);
    return *this;
  }

  FieldValue read(const Party& party) const;
  // The value must be of the field's kind (text for the name) and within its range.
  void write(Party& party, const FieldValue& value) const;
  // The field as another party holds it, a name with the codes it was loaded with.
  void copy(const Party& from, Party& to) const;

  constexpr bool operator==(const FieldRef&) const = default;

 private:
  constexpr explicit FieldRef(Target target) : target_(target) {}

  Target target_;
};

}  // namespace questmoor
