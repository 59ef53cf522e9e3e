// The edit session: every change undone in turn on its member's sheet, and the shared gold.
#include "party/edit_session.h"

#include <gtest/gtest.h>

#include <string>

#include "party/every_field.h"
#include "party/name_codes.h"

namespace questmoor {
namespace {

using testing::everyField;
using testing::patternParty;

// A value the field does not hold yet, of its kind and within its range.
FieldValue otherValue(FieldRef field, const Party& party) {
  const FieldValue now = field.read(party);
  if (std::holds_alternative<std::string>(now)) return std::string("Zed Ruby");
  return std::get<std::uint32_t>(now) == 1 ? 2u : 1u;
}

// Each field a member's sheet can change (its own and the gold) comes back to what it was, the
// whole party with it, and then nothing is left to undo.
TEST(EditSession, EveryChangeIsUndone) {
  const Party original = patternParty();
  for (MemberSlot member = firstSlot; member <= lastSlot; ++member) {
    for (const FieldRef field : everyField()) {
      if (field.owner() && *field.owner() != member) continue;
      SCOPED_TRACE("member " + std::to_string(member) + ", " + describe(field));
      EditSession session(original);
      const FieldValue value = otherValue(field, original);
      session.change(member, field, value);
      ASSERT_EQ(field.read(session.party()), value);
      EXPECT_EQ(session.undo(member), field);
      EXPECT_EQ(session.party(), original);
      EXPECT_EQ(session.undo(member), std::nullopt);
    }
  }
}

// Undo takes a member's changes back latest first, two changes of one field in two steps, and
// leaves the other members' changes alone.
TEST(EditSession, ChangesAreUndoneInTurnPerMember) {
  const Party original = patternParty();
  EditSession session(original);
  const FieldRef strength = FieldRef::member(1, Field::strength);
  const FieldRef name = FieldRef::member(1, Field::name);
  const FieldRef item = FieldRef::item(7, 3);
  session.change(1, strength, 5u);
  const Party afterFirst = session.party();
  session.change(1, name, std::string("Bo      "));
  session.change(7, item, 200u);
  session.change(1, strength, 6u);

  EXPECT_EQ(session.undo(1), strength);
  EXPECT_EQ(strength.read(session.party()), FieldValue{5u});
  EXPECT_EQ(session.undo(1), name);
  EXPECT_EQ(item.read(session.party()), FieldValue{200u}) << "slot 7's change stays";
  Party expected = afterFirst;
  item.write(expected, 200u);
  EXPECT_EQ(session.party(), expected) << "the name back too";
  EXPECT_EQ(session.undo(1), strength);
  EXPECT_EQ(session.undo(1), std::nullopt);
  EXPECT_EQ(session.undo(7), item);
  EXPECT_EQ(session.party(), original);
}

// A field set to the value it holds is no change: undo then takes back the change before it.
TEST(EditSession, TheValueAFieldHoldsIsNoChange) {
  const Party original = patternParty();
  EditSession session(original);
  const FieldRef luck = FieldRef::member(4, Field::luck);
  const FieldRef sexClass = FieldRef::member(4, Field::sexClass);
  session.change(4, luck, 9u);
  session.change(4, sexClass, sexClass.read(original));
  EXPECT_EQ(session.undo(4), luck);
  EXPECT_EQ(session.undo(4), std::nullopt);
  EXPECT_EQ(session.party(), original);
}

// The gold is shared: a change of it is undone on a member's sheet only while the gold still
// holds it. One that no longer does is dropped, even once the gold holds that value again.
TEST(EditSession, TheGoldOnlyWhileTheChangeIsStillInEffect) {
  const Party original = patternParty();
  EditSession session(original);
  const FieldRef gold = FieldRef::gold();
  const FieldRef vitality = FieldRef::member(1, Field::vitality);
  session.change(1, vitality, 50u);
  session.change(1, gold, 100u);
  session.change(7, gold, 200u);
  EXPECT_EQ(session.undo(1), vitality) << "the gold change is passed over";
  EXPECT_EQ(gold.read(session.party()), FieldValue{200u});
  EXPECT_EQ(session.undo(7), gold);
  EXPECT_EQ(gold.read(session.party()), FieldValue{100u});
  EXPECT_EQ(session.undo(1), std::nullopt) << "dropped when it was passed over";
  EXPECT_EQ(gold.read(session.party()), FieldValue{100u});
}

// What a file brings in is no edit, and a change of a field it rewrites is no longer in effect:
// undo does not put back a value over the file's, not even that of a field changed and changed
// back (which the merge counts as left alone). A name comes with its codes, and the other
// changes stay.
TEST(EditSession, ValuesFromTheFileAreNotEdits) {
  const Party original = patternParty();
  EditSession session(original);
  const FieldRef strength = FieldRef::member(2, Field::strength);
  const FieldRef luck = FieldRef::member(2, Field::luck);
  const FieldRef agility = FieldRef::member(2, Field::agility);
  const FieldRef name = FieldRef::member(2, Field::name);
  const FieldRef gold = FieldRef::gold();
  session.change(2, strength, 3u);
  session.change(2, luck, 9u);
  session.change(2, luck, luck.read(original));
  session.change(5, gold, 9u);
  session.change(5, gold, gold.read(original));

  FileValues file{original, {luck, agility, name, gold}};
  luck.write(file.values, 9u);
  agility.write(file.values, 60u);
  file.values.member(2).loadedNameCodes = {0x25, 0x00, 0xFF, 0x26, 0x40, 0, 0, 0};
  name.write(file.values, decodeName(file.values.member(2).loadedNameCodes));
  gold.write(file.values, 9u);
  strength.write(file.values, 70u);  // not among the fields: stays the player's
  session.takeFileValues(file);

  Party expected = file.values;
  strength.write(expected, 3u);
  EXPECT_EQ(session.party(), expected) << "the file's values, its name codes too";
  EXPECT_EQ(session.undo(5), std::nullopt) << "the gold changed and back, then the file's";
  EXPECT_EQ(session.undo(2), strength) << "the player's change the file did not touch";
  EXPECT_EQ(session.undo(2), std::nullopt);
  EXPECT_EQ(luck.read(session.party()), FieldValue{9u});
}

}  // namespace
}  // namespace questmoor
