// Loading by name, the check against the file at the name before a save, and the save itself:
// prepared, looked at, then committed or abandoned, and the name checked after the last close.
#include "save_state/loaded_save_state.h"

#include <algorithm>
#include <span>
#include <utility>

#include "common/failure.h"
#include "save_state/field_merge.h"
#include "save_state/file_format.h"
#include "save_state/prepared_save.h"
#include "save_state/save_state_codec.h"
#include "save_state/save_state_layout.h"

namespace questmoor {
namespace {

// The file's bytes from its start up to size, where they are kept at all (nothing past
// keptFileLimit: memory stays flat for a larger file).
std::vector<std::uint8_t> bytesToKeep(const SaveStateFile& file, std::size_t size) {
  if (size > keptFileLimit) return {};
  return file.readRange(0, size);
}

// The field bytes of an image written over the kept bytes of a file of size bytes.
void keepFields(std::vector<std::uint8_t>& kept, const std::vector<std::uint8_t>& image,
                std::size_t size) {
  kept.resize(size, 0);
  for (const ByteRun& run : fieldRuns(0)) {
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(run.offset), run.length,
                kept.begin() + static_cast<std::ptrdiff_t>(run.offset));
  }
}

}  // namespace

LoadedSaveState::LoadedSaveState(std::string name, FileIdentity loaded,
                                 std::vector<std::uint8_t> baseline, std::vector<std::uint8_t> kept,
                                 FileSystem& system)
    : name_(std::move(name)),
      loaded_(loaded),
      baseline_(std::move(baseline)),
      kept_(std::move(kept)),
      keptAll_(loaded.size <= keptFileLimit),
      system_(&system) {}

LoadedSaveState LoadedSaveState::load(FileSystem& system, std::string_view name, Party& party,
                                      Creation creation) {
  // The file is closed again at once: held open, it could block the emulator's rename over it
  // or its delete (Windows does), and every save opens the name again anyway.
  const SaveStateFile file = SaveStateFile::open(system, name, creation);
  const FileIdentity identity = file.identity();
  std::vector<std::uint8_t> kept = bytesToKeep(file, static_cast<std::size_t>(identity.size));
  // A compressed or packed file read at the layout's offsets shows noise, and a save would
  // write into its packed data: refused before the party is touched, the file never opened
  // for a save.
  const std::vector<std::uint8_t> first =
      identity.size > keptFileLimit
          ? file.readRange(0, formatSignatureLength)
          : std::vector<std::uint8_t>(
                kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min(kept.size(), formatSignatureLength)));
  if (const auto format = otherFormatOf(first)) throw OtherFormatRefused(*format);
  std::vector<std::uint8_t> baseline = loadSaveState(file, party);
  return LoadedSaveState(std::string(name), identity, std::move(baseline), std::move(kept), system);
}

std::optional<SaveStateFile> LoadedSaveState::openLoadedFile(FileIdentity& now,
                                                             LostPart& lost) const {
  lost = LostPart::none;
  std::optional<SaveStateFile> file;
  try {
    file = SaveStateFile::open(*system_, name_, Creation::refuseMissing);
  } catch (const Failure&) {
    // Deleted (also in the moment before the open): a change, not a failure.
    if (system_->missing(name_)) {
      lost = LostPart::whole;
      return std::nullopt;
    }
    throw;
  }
  now = file->identity();
  if (now.size < loaded_.size) lost = LostPart::theRest;
  // Renamed over (another file at the name), or cut short.
  if (!now.sameFileAs(loaded_) || now.size < loaded_.size) return std::nullopt;
  return file;
}

bool LoadedSaveState::nameHolds(const FileIdentity& written) const {
  try {
    // Only looked at: a handle dropped without its close lets go quietly.
    const SaveStateFile file = SaveStateFile::open(*system_, name_, Creation::refuseMissing);
    const FileIdentity now = file.identity();
    return now.sameFileAs(written) && now.size == written.size;
  } catch (const Failure&) {
    if (system_->missing(name_)) return false;
    throw;
  }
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
  LostPart lost = LostPart::none;
  const auto file = openLoadedFile(now, lost);
  return file && fieldsAreOurs(readFieldImage(*file));
}

void LoadedSaveState::commit(PreparedSave& prepared, FileIdentity file,
                             std::vector<std::uint8_t> image) {
  attempted_ = image;
  prepared.commit(image);
  // Known without asking the file again: the size the save made it.
  file.size = prepared.sizeAfter();
  // Another program may have renamed a file over the name (or deleted it) while the fields
  // were written: they then went into a file no name holds, and the save did not happen. The
  // next save finds another file at the name and asks.
  if (!nameHolds(file)) throw Failure(message::fileReplacedDuringSave);
  // A file another program lengthened past the limit since is no longer kept.
  keptAll_ = keptAll_ && file.size <= keptFileLimit;
  if (keptAll_) {
    keepFields(kept_, image, static_cast<std::size_t>(file.size));
  } else {
    kept_.clear();
  }
  baseline_ = std::move(image);
  attempted_.clear();
  loaded_ = file;
}

SaveResult LoadedSaveState::save(const Party& party) {
  FileIdentity now;
  LostPart lost = LostPart::none;
  auto file = openLoadedFile(now, lost);
  const SaveResult changedOnDisk{SaveOutcome::changedOnDisk, lost,
                                 keptAll_ || lost == LostPart::none};
  if (!file) return changedOnDisk;  // known without touching a byte
  std::vector<std::uint8_t> image = encodeParty(party);
  PreparedSave prepared(*file);
  // The last look at the file comes after everything that can fail without changing a field, so
  // the moment in which another program's write goes unseen is as short as it can be. A file
  // cut short since the open is a change too, its fields intact or not.
  if (prepared.sizeBefore() < loaded_.size) {
    prepared.abandon();
    return SaveResult{SaveOutcome::changedOnDisk, LostPart::theRest, keptAll_};
  }
  if (!fieldsAreOurs(prepared.fieldsOnDiskNow())) {
    prepared.abandon();
    return changedOnDisk;
  }
  commit(prepared, now, std::move(image));
  return SaveResult{SaveOutcome::saved};
}

void LoadedSaveState::saveOverFileAtName(const Party& party, const TakeFileValues& takeFileValues) {
  SaveStateFile file = SaveStateFile::open(*system_, name_, Creation::createMissing);
  const FileIdentity chosen = file.identity();
  // A file emptied, cut short or deleted (and made again) gets the rest of the bytes kept at
  // the load back before its fields are merged: the whole save state, not only the party.
  PreparedSave prepared(
      file, keptAll_ ? std::span<const std::uint8_t>(kept_) : std::span<const std::uint8_t>());
  std::vector<std::uint8_t> kept = bytesToKeep(file, prepared.sizeAfter());
  const std::vector<std::uint8_t> onDisk = prepared.fieldsOnDiskNow();
  // The player's changes go into the file as it is now: what another program wrote there for
  // fields the player left alone stays, and the party (the sheet) takes it. Done before the
  // first field byte, so a save that fails from here on is tried again with the same values.
  MergedSave merged = mergeFields(baseline_, party, onDisk, prepared.sizeBefore());
  takeFileValues(merged.fileValues);
  // Chosen as it is now: its present bytes are the ones it was taken with.
  loaded_ = chosen;
  baseline_ = onDisk;
  kept_ = std::move(kept);
  keptAll_ = prepared.sizeAfter() <= keptFileLimit;
  commit(prepared, chosen, std::move(merged.image));
}

}  // namespace questmoor
