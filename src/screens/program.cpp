// The program's run from its arguments to its exit status: the options, the help, the file named
// on the command line, the terminal, the editor, and the status on every way out.
#include "screens/program.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/exit_status.h"
#include "common/program_name.h"
#include "console/interrupted.h"
#include "screens/editor.h"

#ifndef QUESTMOOR_VERSION
// Used when the build passes no version of its own. A value set by the build must be a quoted
// string too, because runProgram appends it to a std::string.
#define QUESTMOOR_VERSION "unknown"
#endif

namespace questmoor {
namespace {

// The exit codes listed here are plain text that nothing checks against ExitStatus, so a change to
// a status or to an option in readArguments has to be made here by hand as well.
constexpr std::string_view helpText =
    "Usage: questmoor-edit [--] [FILE]\n"
    "\n"
    "Edits the party in a save-state file of the game: names, sex/class, statistics,\n"
    "HP and MP, experience, items and the party gold. It starts at the main menu.\n"
    "With FILE, that file is loaded at once (1 Load is greyed): press 3 to edit the\n"
    "party. Without FILE, press 1: it lists the current folder and asks which file to\n"
    "load. FILE is used exactly as given (no blanks dropped, no quotes removed) and\n"
    "must exist: unlike a name typed at the prompt, it is never created. Changes are\n"
    "written back into that same file, in place, only when you choose \"2 Save\". Keep\n"
    "a copy of a save you care about.\n"
    "\n"
    "Keys:\n"
    "  1 2 3 4      main menu: Load, Save, Edit, Exit\n"
    "  Up, Down     move the cursor in the member list, the sheet and the pickers\n"
    "  Home, End    the first and the last entry of a list\n"
    "  PgUp, PgDn   one page of the item list; the first and the last entry elsewhere\n"
    "  Enter        choose; Esc  go back\n"
    "  u            on a sheet: undo the last change made on it, one more each press\n"
    "  F1           the keys of the screen you are on\n"
    "\n"
    "Needs a terminal of at least 80x24. With input or output redirected, keys are\n"
    "read as bytes from standard input, the last screen is written as text, and a\n"
    "failed save or open is also reported on standard error.\n"
    "\n"
    "Options:\n"
    "  -h, --help      show this text\n"
    "  -V, --version   show the version\n"
    "\n"
    "Exit status:\n"
    "  0    Exit chosen, and every save asked for went through, or a later one did\n"
    "  1    the terminal cannot be used\n"
    "  2    an unknown option, or more than one file\n"
    "  65   the file is compressed or in a container (gzip, zstd, xz, bzip2, zip, PNG,\n"
    "       zlib chunks), not a save state the editor can change: it was not changed\n"
    "  66   FILE does not exist (or is a link to nothing)\n"
    "  70   an internal error of the editor's own (please report it)\n"
    "  74   Exit chosen while the last save asked for did not write the file (it\n"
    "       failed, was declined at the question, or was refused with keys piped in),\n"
    "       or the last screen could not be written to standard output (a full disk,\n"
    "       its reader gone)\n"
    "  255  a failure the editor could not go on from (a file that cannot be opened,\n"
    "       keys that ran out)\n"
    "  128+N  ended by signal N (Ctrl-C, a closed window, kill); Ctrl-C at a failure\n"
    "       report leaves the report and its reason in the shell all the same\n"
    "\n"
    "Set NO_COLOR to draw without colours.\n";

// What readArguments found. The flags are independent of each other; runProgram decides which one
// wins by the order in which it tests them.
struct Arguments {
  bool help = false;
  bool version = false;
  // A view into the caller's words, not a copy: the vector must outlive this struct and the editor
  // run that is given the name.
  std::optional<std::string_view> file;
  // Once set, runProgram reports it and ignores the other fields.
  std::optional<std::string> problem;
};

// Reads every word even after a mistake and prints nothing, leaving the report to the caller. Each
// new problem replaces the one before, so the last mistake on the line is the one told.
Arguments readArguments(Host& host, const std::vector<std::string>& words) {
  Arguments arguments;
  bool options = true;
  // Starts at 1 to skip the program's name; an empty vector gives the defaults.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view argument = words[i];
    if (options && argument == "--") {
      // From here on each word counts as a file name, so "-- -h" names a file called "-h", and a
      // second "--" is a name as well.
      options = false;
    } else if (options &&
               (argument == "-h" || argument == "--help" || host.isSystemHelpOption(argument))) {
      arguments.help = true;
    } else if (options && (argument == "-V" || argument == "--version")) {
      arguments.version = true;
    } else if (options && argument.size() > 1 && argument.starts_with("-")) {
      // A lone "-" does not get here: the size test lets it through as a file name.
      arguments.problem = "unknown argument '" + std::string(argument) + "'";
    } else if (arguments.file) {
      // The first file is kept, so for "a b c" the final text names 'a' and 'c'.
      arguments.problem = "more than one file: '" + std::string(*arguments.file) + "' and '" +
                          std::string(argument) + "'";
    } else {
      arguments.file = argument;
    }
  }
  return arguments;
}

}  // namespace

// Everything that can be settled without a screen is settled before the terminal is opened, so
// those messages go straight to the standard streams.
int runProgram(System& system, const std::vector<std::string>& words) {
  Host& host = system.host;
  const Arguments arguments = readArguments(host, words);
  const std::string program(programName);
  // Tested before help, so "--help -x" is a usage error and does not print the help.
  if (arguments.problem) {
    host.writeStandardError(program + ": " + *arguments.problem + "; see '" + program +
                            " --help'\n");
    return static_cast<int>(ExitStatus::usage);
  }
  // Help wins over version, and with either one a named file is not looked for.
  if (arguments.help) {
    return static_cast<int>(host.writeStandardOutputLines(helpText) ? ExitStatus::done
                                                                    : ExitStatus::outputLost);
  }
  if (arguments.version) {
    return static_cast<int>(host.writeStandardOutput(program + " " + QUESTMOOR_VERSION + "\n")
                                ? ExitStatus::done
                                : ExitStatus::outputLost);
  }
  // A mistyped name on the command line must not leave an empty save behind: refused before
  // the screen is taken (the load prompt creates a missing file; the command line does not).
  if (arguments.file && system.files.missing(*arguments.file)) {
    host.writeStandardError(program + ": " + std::string(*arguments.file) +
                            ": No such file or directory\n");
    return static_cast<int>(ExitStatus::noInput);
  }
  // Declared outside the try block below so that its handlers can still release the terminal
  // before they report.
  std::unique_ptr<Terminal> terminal;
  try {
    terminal = host.openTerminal();
  } catch (const UnusableTerminal& problem) {
    host.writeStandardError(std::string(problem.what()) + "\n");
    return static_cast<int>(ExitStatus::unusableTerminal);
  }
  try {
    // Lives inside the try block, so an exception destroys the editor before a handler releases
    // the terminal it was built on.
    Editor editor(system, *terminal);
    ExitStatus status = editor.run(arguments.file);
    // A good run whose last screen never arrived (standard output on a full disk, or its reader
    // gone) must not look like one to a script.
    if (status == ExitStatus::done && terminal->lastScreenLost()) status = ExitStatus::outputLost;
    // Must come after the lastScreenLost question, since the pointer is null from here on. Only a
    // status of done was open to change there; a failure keeps its own code.
    terminal.reset();
    return static_cast<int>(status);
  } catch (const Interrupted& interrupted) {
    // Restore the terminal first (the signal guard goes with it), then end the way the signal
    // asked for.
    terminal.reset();
    return host.endBySignal(interrupted.signalNumber);
  } catch (const std::exception& problem) {
    // Released before writing, as for a signal, so that the report does not go out while the
    // editor still holds the screen.
    terminal.reset();
    host.writeStandardError(program + ": internal error: " + problem.what() + "\n");
    return static_cast<int>(ExitStatus::internalError);
  }
}

}  // namespace questmoor
