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

}  // namespace questmoor
