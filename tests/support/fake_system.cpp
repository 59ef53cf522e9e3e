// The fake host's terminal and standard output.
#include "support/fake_system.h"

namespace questmoor::testing {

std::unique_ptr<Terminal> FakeHost::openTerminal() {
  if (!terminal) throw UnusableTerminal("no terminal in this test");
  return std::move(terminal);
}

bool FakeHost::writeStandardOutput(std::string_view text) {
  if (outputLost) return false;
  standardOutput += text;
  return true;
}

}  // namespace questmoor::testing
