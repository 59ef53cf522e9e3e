// Start-up, the end through the goodbye, and the one place where failures are reported.
#include "screens/editor.h"

#include "common/failure.h"
#include "screens/screens.h"

namespace questmoor {

int Editor::run() {
  int status = 0;
  try {
    console.setColour(15);
    party.clear();
    state = EditorState{};
    runMainMenu(*this);
    showExitScreen(*this);
  } catch (const Failure& failure) {
    status = console.reportFailure(failure.text());
  }
  file.reset();
  console.finish();
  return status;
}

}  // namespace questmoor
