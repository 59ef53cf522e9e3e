// The machine's own System: the calls of this build's system folder behind the seam's interfaces.
#include "platform/native_system.h"

#include "platform/system_calls.h"

namespace questmoor {

// Joins the build's native functions to the interfaces that the rest of the program calls through
// system_. The constructor hands over the file system together with this object's own folder_ and
// host_, whose methods forward each call and return the result unchanged, so failures are reported
// just as the native function reports them.
NativeSystem::NativeSystem() : system_{native::fileSystem(), folder_, host_} {}

std::string NativeSystem::NativeFolder::path() {
  return native::currentFolder();
}
std::vector<DirectoryEntry> NativeSystem::NativeFolder::entries() {
  return native::currentFolderEntries();
}
double NativeSystem::NativeFolder::freeBytes() {
  return native::currentFolderFreeBytes();
}

// The native:: prefix is needed here and in the methods below that share a name with their target:
// without it, the method would call itself endlessly.
void NativeSystem::NativeHost::prepareProcess() {
  native::prepareProcess();
}
std::vector<std::string> NativeSystem::NativeHost::arguments(int argc, char** argv) {
  return native::commandLineArguments(argc, argv);
}
std::unique_ptr<Terminal> NativeSystem::NativeHost::openTerminal() {
  return native::openTerminal();
}
bool NativeSystem::NativeHost::writeStandardOutput(std::string_view text) {
  return native::writeStandardOutput(text);
}
void NativeSystem::NativeHost::writeStandardError(std::string_view text) {
  native::writeStandardError(text);
}
bool NativeSystem::NativeHost::writeStandardOutputLines(std::string_view text) {
  return native::writeStandardOutputLines(text);
}
bool NativeSystem::NativeHost::isSystemHelpOption(std::string_view argument) {
  return native::isSystemHelpOption(argument);
}
int NativeSystem::NativeHost::endBySignal(int signalNumber) {
  return native::endBySignal(signalNumber);
}

}  // namespace questmoor
