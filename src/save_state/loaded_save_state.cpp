// Loading by name, the check against the file at the name before a save, and the save itself:
// prepared, looked at, then committed or abandoned.
#include "save_state/loaded_save_state.h"

#include <algorithm>
#include <utility>

#include "common/failure.h"
#include "save_state/field_merge.h"
#include "save_state/prepared_save.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_layout.h"

namespace questmoor {

LoadedSaveState::LoadedSaveState(std::string name, FileIdentity loaded,
                                 std::vector<std::uint8_t> baseline, FileSystem& system)
    : name_(std::move(name)), loaded_(loaded), baseline_(std::move(baseline)), system_(&system) {}

LoadedSaveState LoadedSaveState::load(FileSystem& system, std::string_view name, Party& party,
                                      Creation creation) {
  // The file is closed again at once: held open, it could block the emulator's rename over it
  // or its delete (Windows does), and every save opens the name again anyway.
  const SaveStateFile file = SaveStateFile::open(system, name, creation);
  const FileIdentity identity = file.identity();
  return LoadedSaveState(std::string(name), identity, loadSaveState(file, party), system);
}

std::optional<SaveStateFile> LoadedSaveState::openLoadedFile(FileIdentity& now) const {
  std::optional<SaveStateFile> file;
  try {
    file = SaveStateFile::open(*system_, name_, Creation::refuseMissing);
  } catch (const Failure&) {
    // Deleted (also in the moment before the open): a change, not a failure.
    if (system_->missing(name_)) return std::nullopt;
    throw;
  }
  now = file->identity();
  // Renamed over (another file at the name), or cut short.
  if (!now.sameFileAs(loaded_) || now.size < loaded_.size) return std::nullopt;
  return file;
}

bool LoadedSaveState::fieldsAreOurs(const std::vector<std::uint8_t>& onDisk) const {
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

bool LoadedSaveState::unchangedOnDisk() const {
  FileIdentity now;
  const auto file = openLoadedFile(now);
  return file && fieldsAreOurs(readFieldImage(*file));
}

void LoadedSaveState::commit(PreparedSave& prepared, FileIdentity file,
                             std::vector<std::uint8_t> image) {
  attempted_ = image;
  prepared.commit(image);
  baseline_ = std::move(image);
  attempted_.clear();
  // Known without asking the system again: once the save is read back, nothing may turn it into
  // a failure.
  file.size = std::max<std::uint64_t>(file.size, saveStateExtent);
  loaded_ = file;
}

SaveOutcome LoadedSaveState::save(const Party& party) {
  FileIdentity now;
  auto file = openLoadedFile(now);
  if (!file) return SaveOutcome::changedOnDisk;  // known without touching a byte
  std::vector<std::uint8_t> image = encodeParty(party);
  PreparedSave prepared(*file);
  // The last look at the file comes after everything that can fail without changing a field, so
  // the moment in which another program's write goes unseen is as short as it can be.
  if (!fieldsAreOurs(prepared.fieldsOnDiskNow())) {
    prepared.abandon();
    return SaveOutcome::changedOnDisk;
  }
  commit(prepared, now, std::move(image));
  return SaveOutcome::saved;
}

void LoadedSaveState::saveOverFileAtName(const Party& party, const TakeFileValues& takeFileValues) {
  SaveStateFile file = SaveStateFile::open(*system_, name_, Creation::createMissing);
  const FileIdentity chosen = file.identity();
  PreparedSave prepared(file);
  const std::vector<std::uint8_t> onDisk = prepared.fieldsOnDiskNow();
  // The player's changes go into the file as it is now: what another program wrote there for
  // fields the player left alone stays, and the party (the sheet) takes it. Done before the
  // first field byte, so a save that fails from here on is tried again with the same values.
  MergedSave merged = mergeFields(baseline_, party, onDisk, prepared.sizeBefore());
  takeFileValues(merged.fileValues);
  // Chosen as it is now: its present bytes are the ones it was taken with.
  loaded_ = chosen;
  baseline_ = onDisk;
  commit(prepared, chosen, std::move(merged.image));
}

}  // namespace questmoor
