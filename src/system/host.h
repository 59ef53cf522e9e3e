// What the program needs of the process it runs in, outside the screen's cells and the save file:
// its arguments, its standard streams, the terminal to draw on, and how it ends after a signal.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace questmoor {

class Host {
 public:
  virtual ~Host() = default;

  // Makes the process safe before anything is opened: closed standard descriptors are opened on
  // the null device (a save file must never become one of them), and a write past a file-size
  // limit fails instead of killing the program.
  virtual void prepareProcess() = 0;

  // The command line as UTF-8, the program's name first.
  virtual std::vector<std::string> arguments(int argc, char** argv) = 0;

  // The terminal to draw on: the full-screen backend when input and output are a terminal (or a
  // console), else keys as bytes from standard input and the last screen as text on standard
  // output. Throws UnusableTerminal.
  virtual std::unique_ptr<Terminal> openTerminal() = 0;

  // False when not all of the text could be written (a full disk, a reader that went away).
  virtual bool writeStandardOutput(std::string_view text) = 0;
  virtual void writeStandardError(std::string_view text) = 0;
  // Text to be kept and read as a file (the help), with the system's line ends where it goes to
  // a file or a pipe: CRLF on Windows, as the README beside the program there has them. False as
  // for writeStandardOutput.
  virtual bool writeStandardOutputLines(std::string_view text) = 0;

  // The system's own spelling of an option for help, besides -h and --help: "/?" on Windows.
  virtual bool isSystemHelpOption(std::string_view argument) = 0;

  // Ends the program as the signal would have (the terminal already restored): by the signal on
  // POSIX, by the status 128 + signal on Windows. Returns only where it cannot.
  virtual int endBySignal(int signalNumber) = 0;
};

}  // namespace questmoor
