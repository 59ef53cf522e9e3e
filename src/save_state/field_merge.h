// The three-way merge of a save over a file another program changed: the player's changes go
// into the file as it is now, and the party takes the file's values for the fields left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "party/edit_session.h"
#include "party/party.h"

namespace questmoor {

struct MergedSave {
  std::vector<std::uint8_t> image;  // the field bytes to write, indexed by file offset
  FileValues fileValues;            // what the party takes from the file
};

// Field by field (a number, a name, one item slot, the gold), along the layout's one walk: a
// field whose bytes in the party differ from the base (the field bytes loaded or last saved) is
// the player's change and keeps the party's bytes; every other field gets the file's, and where
// they differ from the party's, the party takes that value. Below fileSize the file holds bytes
// of its own; a field past it (a file cut short, or created again) keeps the party's bytes, as
// there is nothing of the file's to keep.
MergedSave mergeFields(const std::vector<std::uint8_t>& base, const Party& party,
                       const std::vector<std::uint8_t>& file, std::size_t fileSize);

}  // namespace questmoor
