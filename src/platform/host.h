// What the program needs of the system it runs on, outside the screen and the save file: its
// arguments, its standard streams, the terminal to draw on, and how it ends after a signal. One
// implementation per system (platform/SYSTEM/host_SYSTEM.cpp), chosen at build time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/input_channel.h"
#include "console/terminal.h"

namespace questmoor {

// Makes the process safe before anything is opened: closed standard descriptors are opened on
// the null device (a save file must never become one of them), and a write past a file-size
// limit fails instead of killing the program.
void prepareProcess();

// The command line as UTF-8, the program's name first.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// The terminal to draw on: the full-screen backend when input and output are a terminal (or a
// console), else keys as bytes from standard input and the last screen as text on standard
// output. Throws UnusableTerminal.
std::unique_ptr<Terminal> openTerminal();

// The system's standard input as keys, for a redirected screen.
std::unique_ptr<InputChannel> standardInputChannel();

// False when not all of the text could be written (a full disk, a reader that went away).
bool writeStandardOutput(std::string_view text);
void writeStandardError(std::string_view text);
// Text to be kept and read as a file (the help), with the system's line ends where it goes to a
// file or a pipe: CRLF on Windows, as the README beside the program there has them. False as
// for writeStandardOutput.
bool writeStandardOutputLines(std::string_view text);

// The system's own spelling of an option for help, besides -h and --help: "/?" on Windows.
bool isSystemHelpOption(std::string_view argument);

// Ends the program as the signal would have (the terminal already restored): by the signal on
// POSIX, by the status 128 + signal on Windows. Returns only where it cannot.
int endBySignal(int signalNumber);

}  // namespace questmoor
