// The calls each system's folder defines (platform/SYSTEM/*_SYSTEM.cpp, one set chosen at build
// time). Only this library sees them: native_system.cpp gathers them into the System that main
// hands to the editor, and the terminal backends write their logs through them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/input_channel.h"
#include "console/terminal.h"
#include "save_state/file_system.h"
#include "system/folder.h"

namespace questmoor::native {

// The process (host_SYSTEM.cpp); see Host for what each does.
void prepareProcess();
std::vector<std::string> commandLineArguments(int argc, char** argv);
std::unique_ptr<Terminal> openTerminal();
// The system's standard input as keys, for a redirected screen.
std::unique_ptr<InputChannel> standardInputChannel();
bool writeStandardOutput(std::string_view text);
void writeStandardError(std::string_view text);
bool writeStandardOutputLines(std::string_view text);
bool isSystemHelpOption(std::string_view argument);
int endBySignal(int signalNumber);

// The folder the program runs in (folder_SYSTEM.cpp); see Folder.
std::string currentFolder();
std::vector<DirectoryEntry> currentFolderEntries();
double currentFolderFreeBytes();

// The system's files (file_system_SYSTEM.cpp): stateless, every call goes to the system.
FileSystem& fileSystem();

}  // namespace questmoor::native
