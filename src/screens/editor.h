// The editor: the program-wide objects (the System, console, edit session, state, open save
// state), its run.
#pragma once

#include <optional>
#include <string_view>

#include "common/exit_status.h"
#include "console/console.h"
#include "party/edit_session.h"
#include "save_state/loaded_save_state.h"
#include "screens/editor_state.h"
#include "system/system.h"

namespace questmoor {

inline constexpr std::string_view creditLine = "Written by the Questmoor Savestate Editor team";

struct Editor {
  // Everything the editor asks of the machine goes through the system: no screen opens a file
  // or lists a folder any other way.
  Editor(System& host, Terminal& terminal) : system(host), console(terminal) {}

  // Runs from start-up to the goodbye or to a failure report. With a file name, that file is
  // loaded first, as if typed at the load prompt.
  ExitStatus run(std::optional<std::string_view> fileName = std::nullopt);

  bool loaded() const { return saveState.has_value(); }

  System& system;
  Console console;
  EditSession session;  // the party and every change made to it
  EditorState state;
  std::optional<LoadedSaveState> saveState;
  // The last save asked for did not write (it failed, was refused in a script or declined at
  // the question) and none has gone through since.
  bool lastSaveFailed = false;
};

}  // namespace questmoor
