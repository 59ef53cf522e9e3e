// The save state being edited: the name it was loaded by, which file that was, and the field
// bytes the editor last read from it or wrote to it, so that a file changed on disk is never
// saved blind. The file is open only while it is loaded and while it is saved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "party/party.h"
#include "party/save_state_file.h"

namespace questmoor {

enum class SaveOutcome {
  saved,
  changedOnDisk,  // another program changed the file since it was loaded: nothing was written
};

class OpenSaveState {
 public:
  // Opens the file by the load rules and fills the party from it. Throws a Failure.
  static OpenSaveState load(std::string_view name, Party& party,
                            Creation creation = Creation::createMissing);

  // The name still names the file that was loaded, which is no shorter than it was, and its
  // field bytes are the ones loaded or last saved (or, after a save that failed halfway, the
  // ones that save tried to write).
  bool unchangedOnDisk() const;

  // Opens the name again and writes the party into it, checked as every save is, unless the file
  // changed on disk since it was loaded: that is looked at last, right before the first field
  // byte is written. Throws a Failure (a file that refuses writing: "Permission denied").
  SaveOutcome save(const Party& party);

  // Writes the party into the file that has the name now, opened by the load rules (a missing
  // one is created); from then on that is the loaded file. Throws a Failure.
  void saveOverFileAtName(const Party& party);

  const std::string& name() const { return name_; }

 private:
  OpenSaveState(std::string name, FileIdentity loaded, std::vector<std::uint8_t> baseline);
  // The file at the name, opened by the load rules, if it is still the one loaded and no
  // shorter; nothing when it was deleted, renamed over or cut short. Throws a Failure.
  std::optional<SaveStateFile> openLoadedFile() const;
  bool fieldsAreOurs(const std::vector<std::uint8_t>& onDisk) const;
  SaveOutcome write(SaveStateFile& file, const Party& party, bool checked);

  std::string name_;
  FileIdentity loaded_;
  std::vector<std::uint8_t> baseline_;   // the field bytes as loaded or last saved
  std::vector<std::uint8_t> attempted_;  // what a save that failed tried to write, if one did
};

}  // namespace questmoor
