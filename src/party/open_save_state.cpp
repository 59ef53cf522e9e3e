// Checks against the file at the name before a save, and the retry of a save that failed.
#include "party/open_save_state.h"

#include <utility>

#include "party/save_state_codec.h"
#include "party/save_state_layout.h"

namespace questmoor {

OpenSaveState::OpenSaveState(std::string name, SaveStateFile file)
    : name_(std::move(name)), file_(std::move(file)), loaded_(file_.identity()),
      reopenBeforeWrite_(!file_.writable()) {}

OpenSaveState OpenSaveState::load(std::string_view name, Party& party, Creation creation) {
  OpenSaveState state(std::string(name), SaveStateFile::open(name, creation));
  state.baseline_ = readFieldImage(state.file_);
  decodeParty(state.baseline_, party);
  return state;
}

bool OpenSaveState::sameFileAtName() const {
  const auto atName = SaveStateFile::identityOfName(name_);
  if (!atName || !atName->sameFileAs(loaded_)) return false;  // renamed over, or deleted
  const FileIdentity now = file_.identity();
  return now.sameFileAs(loaded_) && now.size >= loaded_.size;
}

bool OpenSaveState::fieldsAreOurs(const std::vector<std::uint8_t>& onDisk) const {
  // After a save that failed halfway, a field holds what was loaded or what this editor tried to
  // write: both are the editor's own, not another program's change.
  for (const ByteRun& run : fieldRuns(0)) {
    for (std::size_t i = run.offset; i < run.end(); ++i) {
      if (onDisk[i] != baseline_[i] && (attempted_.empty() || onDisk[i] != attempted_[i])) return false;
    }
  }
  return true;
}

bool OpenSaveState::unchangedOnDisk() const { return sameFileAtName() && fieldsAreOurs(readFieldImage(file_)); }

SaveOutcome OpenSaveState::write(const Party& party, bool checked) {
  const std::vector<std::uint8_t> pending = encodeParty(party);
  const FieldCheck check = [&](const std::vector<std::uint8_t>& onDisk) {
    if (checked && !fieldsAreOurs(onDisk)) return false;
    // Saving over a file chosen as it is now: its present bytes are the ones it was taken with.
    if (!checked) baseline_ = onDisk;
    attempted_ = pending;
    return true;
  };
  try {
    auto written = writeSaveState(file_, party, check);
    if (!written) return SaveOutcome::changedOnDisk;
    baseline_ = std::move(*written);
    attempted_.clear();
  } catch (...) {
    // The user may make room or grant the right to write, and save again.
    reopenBeforeWrite_ = true;
    throw;
  }
  reopenBeforeWrite_ = !file_.writable();
  loaded_ = file_.identity();
  return SaveOutcome::saved;
}

SaveOutcome OpenSaveState::save(const Party& party) {
  if (reopenBeforeWrite_) {
    if (auto again = SaveStateFile::reopenForWriting(name_)) {
      if (again->identity().sameFileAs(loaded_)) file_ = std::move(*again);
    }
  }
  // Renamed over, deleted or cut short: known without touching a byte.
  if (!sameFileAtName()) return SaveOutcome::changedOnDisk;
  return write(party, true);
}

void OpenSaveState::saveOverFileAtName(const Party& party) {
  file_ = SaveStateFile::open(name_, Creation::createMissing);
  loaded_ = file_.identity();
  reopenBeforeWrite_ = !file_.writable();
  write(party, false);
}

}  // namespace questmoor
