// Changing a field with its record, taking the latest change of a member back, and the
// values a file brings in.
#include "party/edit_session.h"

#include <cassert>
#include <cstddef>

namespace questmoor {

std::vector<EditSession::Change>& EditSession::changesOf(MemberSlot member) {
  assert(member >= firstSlot && member <= lastSlot);
  return changes_.at(static_cast<std::size_t>(member - firstSlot));
}

bool EditSession::change(MemberSlot member, FieldRef field, FieldValue value) {
  // A sheet shows its own member's fields and the gold, and undo takes a change back there.
  assert(!field.owner() || *field.owner() == member);
  FieldValue before = field.read(party_);
  if (before == value) return false;
  field.write(party_, value);
  changesOf(member).push_back({field, std::move(before), std::move(value)});
  return true;
}

std::optional<FieldRef> EditSession::undo(MemberSlot member) {
  auto& changes = changesOf(member);
  while (!changes.empty()) {
    const Change change = std::move(changes.back());
    changes.pop_back();
    if (change.field.read(party_) == change.after) {
      change.field.write(party_, change.before);
      return change.field;
    }
  }
  return std::nullopt;
}

void EditSession::takeFileValues(const FileValues& file) {
  for (const FieldRef field : file.fields) {
    field.copy(file.values, party_);
    for (auto& changes : changes_)
      std::erase_if(changes, [&](const Change& change) { return change.field == field; });
  }
}

}  // namespace questmoor
