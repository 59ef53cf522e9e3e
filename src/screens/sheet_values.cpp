// Each sheet row's field as one value, for remembering a change and taking it back.
#include "screens/sheet_values.h"

namespace questmoor {

// Reads a row's field into one variant, and setSheetValue writes such a variant back, both
// choosing the party field by the row's kind. The name travels as a string and every other kind
// widened to 32 bits, so the two switches must agree on which alternative a kind uses. Gold
// belongs to the party, so slot plays no part in it.
SheetValue sheetValue(const Editor& editor, MemberSlot slot, const SheetRow& row) {
  const PartyMember& member = editor.party.member(slot);
  switch (row.kind) {
    case FieldKind::name:
      return member.name;
    case FieldKind::sexClass:
      return std::uint32_t{member.sexClass};
    case FieldKind::number:
      return fieldValue(member, row.field);
    case FieldKind::gold:
      return std::uint32_t{editor.party.gold};
    case FieldKind::item:
      return std::uint32_t{member.items[static_cast<std::size_t>(itemSlotOf(row.row) - 1)]};
  }
  return std::uint32_t{0};
}

void setSheetValue(Editor& editor, MemberSlot slot, const SheetRow& row, const SheetValue& value) {
  PartyMember& member = editor.party.member(slot);
  // The name leaves first because std::get for a number throws on a variant that holds a string.
  if (row.kind == FieldKind::name) {
    member.name = std::get<std::string>(value);
    return;
  }
  const std::uint32_t number = std::get<std::uint32_t>(value);
  switch (row.kind) {
    case FieldKind::sexClass:
      member.sexClass = static_cast<std::uint8_t>(number);
      break;
    case FieldKind::number:
      setFieldValue(member, row.field, number);
      break;
    case FieldKind::gold:
      editor.party.gold = static_cast<std::uint16_t>(number);
      break;
    case FieldKind::item:
      // Item slots count from 1 and the array from 0: slot 1 is items[0].
      member.items[static_cast<std::size_t>(itemSlotOf(row.row) - 1)] =
          static_cast<std::uint8_t>(number);
      break;
    case FieldKind::name:
      break;
  }
}

}  // namespace questmoor
