// Loading by name, the check against the file at the name before a save, and the save itself.
#include "party/open_save_state.h"

#include <utility>

#include "common/failure.h"
#include "party/save_state_codec.h"
#include "party/save_state_layout.h"

namespace questmoor {

OpenSaveState::OpenSaveState(std::string name, FileIdentity loaded,
                             std::vector<std::uint8_t> baseline)
    : name_(std::move(name)), loaded_(loaded), baseline_(std::move(baseline)) {}

OpenSaveState OpenSaveState::load(std::string_view name, Party& party, Creation creation) {
  // The file is closed again at once: held open, it could block the emulator's rename over it
  // or its delete (Windows does), and every save opens the name again anyway.
  const SaveStateFile file = SaveStateFile::open(name, creation);
  const FileIdentity identity = file.identity();
  return OpenSaveState(std::string(name), identity, loadSaveState(file, party));
}

std::optional<SaveStateFile> OpenSaveState::openLoadedFile() const {
  std::optional<SaveStateFile> file;
  try {
    file = SaveStateFile::open(name_, Creation::refuseMissing);
  } catch (const Failure&) {
    // Deleted (also in the moment before the open): a change, not a failure.
    if (SaveStateFile::missing(name_)) return std::nullopt;
    throw;
  }
  const FileIdentity now = file->identity();
  // Renamed over (another file at the name), or cut short.
  if (!now.sameFileAs(loaded_) || now.size < loaded_.size) return std::nullopt;
  return file;
}

bool OpenSaveState::fieldsAreOurs(const std::vector<std::uint8_t>& onDisk) const {
  // After a save that failed halfway, a field holds what was loaded or what this editor tried to
  // write: both are the editor's own, not another program's change.
  for (const ByteRun& run : fieldRuns(0)) {
    for (std::size_t i = run.offset; i < run.end(); ++i) {
      if (onDisk[i] != baseline_[i] && (attempted_.empty() || onDisk[i] != attempted_[i]))
        return false;
    }
  }
  return true;
}

bool OpenSaveState::unchangedOnDisk() const {
  const auto file = openLoadedFile();
  return file && fieldsAreOurs(readFieldImage(*file));
}

SaveOutcome OpenSaveState::write(SaveStateFile& file, const Party& party, bool checked) {
  const std::vector<std::uint8_t> pending = encodeParty(party);
  const FieldCheck check = [&](const std::vector<std::uint8_t>& onDisk) {
    if (checked && !fieldsAreOurs(onDisk)) return false;
    // Saving over a file chosen as it is now: its present bytes are the ones it was taken with.
    if (!checked) baseline_ = onDisk;
    attempted_ = pending;
    return true;
  };
  auto written = writeSaveState(file, party, check);
  if (!written) return SaveOutcome::changedOnDisk;
  baseline_ = std::move(*written);
  attempted_.clear();
  loaded_ = file.identity();
  return SaveOutcome::saved;
}

SaveOutcome OpenSaveState::save(const Party& party) {
  auto file = openLoadedFile();
  if (!file) return SaveOutcome::changedOnDisk;  // known without touching a byte
  return write(*file, party, true);
}

void OpenSaveState::saveOverFileAtName(const Party& party) {
  SaveStateFile file = SaveStateFile::open(name_, Creation::createMissing);
  loaded_ = file.identity();
  write(file, party, false);
}

}  // namespace questmoor
