// The save state being edited: the name it was loaded by, which file that was, and the field
// bytes the editor last read from it or wrote to it, so that a file changed on disk is never
// saved blind. The file itself is open only while it is loaded and while it is saved.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "party/edit_session.h"
#include "party/party.h"
#include "save_state/save_state_file.h"

namespace questmoor {

class PreparedSave;

enum class SaveOutcome {
  saved,
  changedOnDisk,  // another program changed the file since it was loaded: nothing was written
};

// What the file at the name lacks of the one loaded, seen when it changed on disk: the save
// over it puts that back from the bytes kept at the load.
enum class LostPart {
  none,     // as long as it was, or longer
  whole,    // deleted: no file at the name
  theRest,  // shorter than when loaded (emptied or cut short)
};

// How a save went.
struct SaveResult {
  SaveOutcome outcome;
  // For changedOnDisk: what the file lost, and whether the bytes kept at the load can put it
  // back (not for a file larger than keptFileLimit, whose bytes are not kept).
  LostPart lost = LostPart::none;
  bool canPutBack = true;
};

// The largest file whose bytes are kept at the load, so that a save over a file emptied, cut
// short or deleted writes the whole save state again: far above any save state's size, and
// memory stays flat for a larger file.
inline constexpr std::size_t keptFileLimit = std::size_t{64} << 20;

class LoadedSaveState {
 public:
  // Opens the file by the load rules and fills the party from it. Throws a Failure; for a
  // compressed or container file, which is never written into, with its format's refusal
  // (save_state/file_format.h).
  static LoadedSaveState load(FileSystem& system, std::string_view name, Party& party,
                              Creation creation);

  // The name still names the file that was loaded, which is no shorter than it was, and its
  // field bytes are the ones loaded or last saved (or, after a save that failed halfway, the
  // ones that save tried to write).
  bool unchangedOnDisk() const;

  // Opens the name again and writes the party into it, checked as every save is, unless the file
  // changed on disk since it was loaded: that is looked at last, right before the first field
  // byte is written. Throws a Failure (a file that refuses writing: "Permission denied"), the
  // party left as it was.
  SaveResult save(const Party& party);

  // Writes the player's changes into the file that has the name now, opened by the load rules (a
  // missing one is created): a field changed in the party since the load or the last save gets
  // the party's value, every other field keeps the file's (save_state/field_merge.h). A file
  // shorter than the one loaded first gets the rest of the loaded bytes back (a deleted one
  // all of them), where they were kept. The file's
  // values that differ from the party's go to takeFileValues before the first field byte (so a
  // failed save is tried again with them); party is not read after that. From then on that
  // file is the loaded one. Saved, or throws a Failure.
  using TakeFileValues = std::function<void(const FileValues&)>;
  void saveOverFileAtName(const Party& party, const TakeFileValues& takeFileValues);

  const std::string& name() const { return name_; }

 private:
  LoadedSaveState(std::string name, FileIdentity loaded, std::vector<std::uint8_t> baseline,
                  std::vector<std::uint8_t> kept, FileSystem& system);
  // The file at the name, opened by the load rules, if it is still the one loaded and no
  // shorter (its identity then in now); nothing when it was deleted, renamed over or cut short,
  // and then what it lost in lost. Throws a Failure.
  std::optional<SaveStateFile> openLoadedFile(FileIdentity& now, LostPart& lost) const;
  // After the last close: the name still holds the file written, at the size written. Throws
  // a Failure when the name cannot be opened for another reason than that it names nothing.
  bool nameHolds(const FileIdentity& written) const;
  bool fieldsAreOurs(const std::vector<std::uint8_t>& onDisk) const;
  // The last phase of every save: the image written, read back, and from then on the baseline;
  // the file (opened with that identity) is from then on the loaded one.
  void commit(PreparedSave& prepared, FileIdentity file, std::vector<std::uint8_t> image);

  std::string name_;
  FileIdentity loaded_;
  std::vector<std::uint8_t> baseline_;   // the field bytes as loaded or last saved
  std::vector<std::uint8_t> attempted_;  // what a save that failed tried to write, if one did
  // The whole file as loaded or last saved, for a file up to keptFileLimit (else empty, and
  // keptAll_ false): what a save over a file cut short or deleted puts back.
  std::vector<std::uint8_t> kept_;
  bool keptAll_ = true;
  FileSystem* system_;  // where the name is opened
};

}  // namespace questmoor
