// The save state being edited: its open file, the name it was opened by, and the field bytes the
// editor last read from it or wrote to it, so that a file changed on disk is never saved blind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "party/party.h"
#include "party/save_state_file.h"

namespace questmoor {

class OpenSaveState {
 public:
  // Opens the file by the load rules and fills the party from it. Throws a Failure.
  static OpenSaveState load(std::string_view name, Party& party);

  // The name still names the file that was loaded, which is no shorter than it was, and its
  // field bytes are the ones loaded or last saved. One stat, one fstat, the reads of one load.
  bool unchangedOnDisk() const;

  // Writes the party into the open file, checked as every save is. A file opened without the
  // right to write, or whose last save failed, is first opened again by name, if it is still
  // the same file. Throws a Failure; the next save then tries the name again.
  void save(const Party& party);

  // Writes the party into the file that has the name now, opened by the load rules (a missing
  // one is created); from then on that is the open file. Throws a Failure.
  void saveOverFileAtName(const Party& party);

  const std::string& name() const { return name_; }

 private:
  OpenSaveState(std::string name, SaveStateFile file);
  void writeAndRemember(const Party& party);

  std::string name_;
  SaveStateFile file_;
  FileIdentity loaded_;
  std::vector<std::uint8_t> baseline_;
  bool reopenBeforeWrite_ = false;
};

}  // namespace questmoor
