// Checks against the file at the name before a save, and the retry of a save that failed.
#include "party/open_save_state.h"

#include <utility>

#include "party/save_state_codec.h"

namespace questmoor {

OpenSaveState::OpenSaveState(std::string name, SaveStateFile file)
    : name_(std::move(name)), file_(std::move(file)), loaded_(file_.identity()),
      reopenBeforeWrite_(!file_.writable()) {}

OpenSaveState OpenSaveState::load(std::string_view name, Party& party) {
  OpenSaveState state(std::string(name), SaveStateFile::open(name));
  state.baseline_ = readFieldImage(state.file_);
  decodeParty(state.baseline_, party);
  return state;
}

bool OpenSaveState::unchangedOnDisk() const {
  const auto atName = SaveStateFile::identityOfName(name_);
  if (!atName || !atName->sameFileAs(loaded_)) return false;  // renamed over, or deleted
  const FileIdentity now = file_.identity();
  if (!now.sameFileAs(loaded_) || now.size < loaded_.size) return false;
  return sameFieldBytes(readFieldImage(file_), baseline_);
}

void OpenSaveState::writeAndRemember(const Party& party) {
  try {
    baseline_ = writeSaveState(file_, party);
  } catch (...) {
    // The user may make room or grant the right to write, and save again.
    reopenBeforeWrite_ = true;
    throw;
  }
  reopenBeforeWrite_ = !file_.writable();
  loaded_ = file_.identity();
}

void OpenSaveState::save(const Party& party) {
  if (reopenBeforeWrite_) {
    if (auto again = SaveStateFile::reopenForWriting(name_)) {
      if (again->identity().sameFileAs(loaded_)) file_ = std::move(*again);
    }
  }
  writeAndRemember(party);
}

void OpenSaveState::saveOverFileAtName(const Party& party) {
  file_ = SaveStateFile::open(name_);
  loaded_ = file_.identity();
  reopenBeforeWrite_ = !file_.writable();
  writeAndRemember(party);
}

}  // namespace questmoor
