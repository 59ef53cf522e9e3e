// The editor: the program-wide objects (party, state, open file, console) and its run.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "party/party.h"
#include "party/save_state_file.h"

namespace questmoor {

inline constexpr std::string_view creditLine = "Written by the Questmoor Savestate Editor team";

struct Editor {
  explicit Editor(Terminal& terminal) : console(terminal) {}

  // Runs from start-up to the goodbye (exit status 0) or to a failure report (255).
  int run();

  Console console;
  Party party;
  EditorState state;
  std::optional<SaveStateFile> file;
};

}  // namespace questmoor
