// Entry point: builds this machine's System, makes the process safe, and runs the program on it.
#include <clocale>

#include "platform/full_screen_rules.h"
#include "platform/native_system.h"
#include "screens/program.h"

int main(int argc, char** argv) {
  questmoor::NativeSystem native;
  questmoor::System& system = native.system();
  system.host.prepareProcess();
  questmoor::useUserLocale();
  // The user's locale decides how characters are shown, never how numbers are read or printed:
  // "1.5" is one and a half in every locale.
  std::setlocale(LC_NUMERIC, "C");
  return questmoor::runProgram(system, system.host.arguments(argc, argv));
}
