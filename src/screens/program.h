// The program's run from its command line to its exit status, on the System handed in.
#pragma once

#include <string>
#include <vector>

#include "system/system.h"

namespace questmoor {

// The words of the command line, the program's name first. Gives the exit status; after a
// signal, ends the process through the host as the signal would have.
int runProgram(System& system, const std::vector<std::string>& words);

}  // namespace questmoor
