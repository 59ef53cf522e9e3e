// Entry point: picks the terminal backend, owns the editor, and leaves the terminal sane on every way out.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string_view>

#include "console/curses_terminal.h"
#include "console/stream_terminal.h"
#include "screens/editor.h"

#ifndef QUESTMOOR_VERSION
#define QUESTMOOR_VERSION "unknown"
#endif

namespace {

constexpr std::string_view helpText =
    "Usage: questmoor-edit\n"
    "\n"
    "Edits the party in a save-state file of the game: names, sex/class, statistics,\n"
    "HP and MP, experience, items and the party gold. It lists the current folder and\n"
    "asks which file to load; changes are written back into that same file, in place,\n"
    "only when you choose \"2 Save\". Keep a copy of a save you care about.\n"
    "\n"
    "Keys:\n"
    "  1 2 3 4      main menu: Load, Save, Edit, Exit\n"
    "  Up, Down     move the cursor in the member list, the sheet and the pickers\n"
    "  Enter        choose; Esc  go back\n"
    "\n"
    "Needs a terminal of at least 80x25. With input or output redirected, keys are\n"
    "read as bytes from standard input and the last screen is written as text.\n"
    "\n"
    "Options:\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

int runEditor(questmoor::Terminal& terminal) {
  questmoor::Editor editor(terminal);
  return editor.run();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argument == "--help" && argc == 2) {
      std::fwrite(helpText.data(), 1, helpText.size(), stdout);
      return 0;
    }
    if (argument == "--version" && argc == 2) {
      std::printf("questmoor-edit %s\n", QUESTMOOR_VERSION);
      return 0;
    }
    std::fprintf(stderr, "questmoor-edit: unknown argument '%s'; see 'questmoor-edit --help'\n",
                 argc == 2 ? argv[1] : argv[argc > 2 && argument.starts_with("--") ? 2 : 1]);
    return 2;
  }

  std::unique_ptr<questmoor::Terminal> terminal;
  try {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
      terminal = std::make_unique<questmoor::CursesTerminal>();
    } else {
      terminal = std::make_unique<questmoor::StreamTerminal>(STDIN_FILENO, STDOUT_FILENO);
    }
  } catch (const questmoor::UnusableTerminal& problem) {
    std::fprintf(stderr, "%s\n", problem.what());
    return 1;
  }

  try {
    const int status = runEditor(*terminal);
    terminal.reset();
    return status;
  } catch (const questmoor::Interrupted& interrupted) {
    // Restore the terminal first, then end the way the signal asked for.
    terminal.reset();
    std::signal(interrupted.signalNumber, SIG_DFL);
    std::raise(interrupted.signalNumber);
    return 128 + interrupted.signalNumber;
  } catch (const std::exception& problem) {
    terminal.reset();
    std::fprintf(stderr, "questmoor-edit: internal error: %s\n", problem.what());
    return 70;
  }
}
