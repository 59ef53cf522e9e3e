// The merge of the player's changes with a file another program changed, one field at a time.
#include "save_state/field_merge.h"

#include <algorithm>
#include <span>

#include "save_state/save_state_codec.h"
#include "save_state/save_state_layout.h"

namespace questmoor {

MergedSave mergeFields(const std::vector<std::uint8_t>& base, const Party& party,
                       const std::vector<std::uint8_t>& file, std::size_t fileSize) {
  MergedSave merged{encodeParty(party), FileValues{party, {}}};
  forEachFieldUnit([&](FieldRef field, ByteRun run) {
    const auto ours = std::span(merged.image).subspan(run.offset, run.length);
    const auto loaded = std::span(base).subspan(run.offset, run.length);
    const auto theirs = std::span(file).subspan(run.offset, run.length);
    const bool playerChanged = !std::equal(ours.begin(), ours.end(), loaded.begin());
    if (playerChanged || run.end() > fileSize) return;
    if (std::equal(theirs.begin(), theirs.end(), ours.begin())) return;  // nothing to take
    std::copy(theirs.begin(), theirs.end(), ours.begin());
    decodeField(theirs, field, merged.fileValues.values);
    merged.fileValues.fields.push_back(field);
  });
  return merged;
}

}  // namespace questmoor
