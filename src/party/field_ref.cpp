// Reading and writing one field of the party: the one place that knows which member holds which,
// through the kinds table's members.
#include "party/field_ref.h"

#include <cassert>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <variant>

namespace questmoor {
namespace {

// The alternative held in stored decides which width is read, and the result is widened to 32
// bits. Name, items and gold hold std::monostate there, so callers must handle those before coming
// here.
std::uint32_t numberOf(const PartyMember& member, const MemberNumber& stored) {
  return std::visit(
      [&](auto at) -> std::uint32_t {
        if constexpr (std::is_same_v<decltype(at), std::monostate>) {
          assert(false && "a field a member keeps no number of");
          return 0;
        } else {
          return member.*at;
        }
      },
      stored);
}

// The value is within the field's range, so it fits the member it is kept in.
void setNumber(PartyMember& member, const MemberNumber& stored, std::uint32_t value) {
  std::visit(
      [&](auto at) {
        if constexpr (std::is_same_v<decltype(at), std::monostate>) {
          assert(false && "a field a member keeps no number of");
        } else {
          using Kept = std::remove_reference_t<decltype(member.*at)>;
          // The cast below keeps only the low bits: 300 in a one-byte member would become 44.
          assert(value <= std::numeric_limits<Kept>::max());
          member.*at = static_cast<Kept>(value);
        }
      },
      stored);
}

// Item slots count from 1 and the array from 0, so slot 8 is index 7.
std::size_t itemIndex(int itemSlot) {
  assert(itemSlot >= 1 && itemSlot <= itemSlotCount);
  return static_cast<std::size_t>(itemSlot - 1);
}

// A visitor of a FieldRef's target from its three cases.
template <typename... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
// Lets Overloaded{...} deduce its types from the lambdas, whose types cannot be written out.
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace

FieldValue FieldRef::read(const Party& party) const {
  return std::visit(
      Overloaded{
          [&](const MemberField& field) -> FieldValue {
            const PartyMember& member = party.member(field.slot);
            // The name is taken first because its row in the kinds table has no number member, and
            // numberOf would assert on it.
            if (kindOf(field.field).holds == Holds::name) return member.name;
            return numberOf(member, kindOf(field.field).stored);
          },
          [&](const ItemSlot& item) -> FieldValue {
            // Widened to 32 bits so that the result is the number alternative of FieldValue, as
            // for every field but the name.
            return std::uint32_t{party.member(item.slot).items.at(itemIndex(item.itemSlot))};
          },
          [&](const Gold&) -> FieldValue { return std::uint32_t{party.gold}; },
      },
      target_);
}

// The target picks the place and the kind picks the alternative expected in value. With the wrong
// alternative, std::get throws std::bad_variant_access and the party stays as it was.
void FieldRef::write(Party& party, const FieldValue& value) const {
  std::visit(Overloaded{
                 [&](const MemberField& field) {
                   PartyMember& member = party.member(field.slot);
                   if (kindOf(field.field).holds == Holds::name) {
                     member.name = std::get<std::string>(value);
                   } else {
                     setNumber(member, kindOf(field.field).stored, std::get<std::uint32_t>(value));
                   }
                 },
                 [&](const ItemSlot& item) {
                   party.member(item.slot).items.at(itemIndex(item.itemSlot)) =
                       static_cast<std::uint8_t>(std::get<std::uint32_t>(value));
                 },
                 [&](const Gold&) {
                   party.gold = static_cast<std::uint16_t>(std::get<std::uint32_t>(value));
                 },
             },
             target_);
}

void FieldRef::copy(const Party& from, Party& to) const {
  write(to, read(from));
  // write() sets only the name's text. Without this step the target would pair the new name with
  // the codes its old one was loaded with.
  if (kind().holds == Holds::name) {
    // Only the gold has no owner, and its kind is not a name, so there is a member here.
    const MemberSlot slot = *owner();
    to.member(slot).loadedNameCodes = from.member(slot).loadedNameCodes;
  }
}

}  // namespace questmoor
