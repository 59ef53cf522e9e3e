// Every way the program can end, as the exit status a script sees.
#pragma once

namespace questmoor {

enum class ExitStatus : int {
  done = 0,              // Exit from the main menu, every save asked for went through
  unusableTerminal = 1,  // TERM names no terminal the editor can draw on
  usage = 2,             // an unknown argument, or more than one file
  otherFormat = 65,    // the file is compressed or in a container, and was not changed (EX_DATAERR)
  noInput = 66,        // the file named on the command line does not exist (EX_NOINPUT)
  internalError = 70,  // a fault of the program's own
  saveFailed = 74,     // Exit while the last save asked for had failed (EX_IOERR)
  outputLost = 74,     // the last screen (or --help) could not be written: an I/O error too
  failureReport = 255,  // a failure the run could not go on from, reported on the screen
};

}  // namespace questmoor
