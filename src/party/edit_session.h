// The party being edited and every change made to it during the run, so that each can be undone.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "party/field_ref.h"
#include "party/party.h"

namespace questmoor {

// Values a file holds for some fields: the party as the file gives them, and which fields.
struct FileValues {
  Party values;
  std::vector<FieldRef> fields;
};

// The session owns the party: the screens read it, and change it only through change(), which
// records each change, so no edit escapes undo, and takeFileValues. Changes are kept per member
// (each is made on one member's sheet, to that member's fields or to the gold they share) and
// last the whole run.
class EditSession {
 public:
  EditSession() = default;
  // A session over a party just loaded: nothing to undo yet.
  explicit EditSession(Party party) : party_(std::move(party)) {}

  const Party& party() const { return party_; }

  // Sets a field, made on the sheet of member; a value the field already holds is no change.
  // Gives whether it was one.
  bool change(MemberSlot member, FieldRef field, FieldValue value);

  // Puts back the value before member's latest change that is still in effect (its field still
  // holds what the change set: the gold may have been changed since on another sheet), and gives
  // the field. The changes after it that were no longer in effect are dropped with it. Nothing
  // when no change is left.
  std::optional<FieldRef> undo(MemberSlot member);

  // The file's values for the fields the player left alone come in (a save over a file another
  // program changed, in the fields it changed). That is no edit: nothing is recorded, and a
  // change of a field it rewrites is no longer in effect (undo will not put it back).
  void takeFileValues(const FileValues& file);

 private:
  struct Change {
    FieldRef field;
    FieldValue before;
    FieldValue after;
  };
  std::vector<Change>& changesOf(MemberSlot member);

  Party party_;
  std::array<std::vector<Change>, lastSlot - firstSlot + 1> changes_;
};

}  // namespace questmoor
