// Every field of the party as a FieldRef, where its bytes lie in the file, and a party in which
// every field holds a value of its own, for the tests of fields and of the edit session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "party/field_ref.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_layout.h"

namespace questmoor {

// How a test names a field in its messages.
inline std::string describe(FieldRef field) {
  if (!field.owner()) return "the gold";
  std::string text = "slot " + std::to_string(*field.owner()) + " field " +
                     std::to_string(static_cast<int>(field.field()));
  if (const auto* item = std::get_if<ItemSlot>(&field.target()))
    text += " item " + std::to_string(item->itemSlot);
  return text;
}

inline void PrintTo(FieldRef field, std::ostream* out) {
  *out << describe(field);
}

}  // namespace questmoor

namespace questmoor::testing {

// 12 members of 11 numbers, a name and 8 item slots each, and the gold: 241 fields.
inline std::vector<FieldRef> everyField() {
  std::vector<FieldRef> fields;
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    for (const FieldLayout& entry : saveStateLayout) {
      if (entry.field != Field::items) {
        fields.push_back(FieldRef::member(slot, entry.field));
        continue;
      }
      for (int item = 1; item <= itemSlotCount; ++item)
        fields.push_back(FieldRef::item(slot, item));
    }
  }
  fields.push_back(FieldRef::gold());
  return fields;
}

// The file bytes of a field, from the layout table.
inline ByteRun bytesOf(FieldRef field) {
  if (!field.owner()) return {goldOffset, goldWidth};
  if (const auto* item = std::get_if<ItemSlot>(&field.target()))
    return {offsetOf(Field::items, item->slot) + static_cast<std::size_t>(item->itemSlot - 1), 1};
  return {offsetOf(field.field(), *field.owner()), bytesPerMember(field.field())};
}

// A party loaded from bytes that differ from their neighbours: no two neighbouring fields, and
// no field of one member and the same of the next, hold the same value.
inline Party patternParty() {
  std::vector<std::uint8_t> image(saveStateExtent);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
  Party party;
  decodeParty(image, party);
  return party;
}

}  // namespace questmoor::testing
