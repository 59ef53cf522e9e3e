// Start-up, the end through the goodbye, and the one place where failures are reported.
#include "screens/editor.h"

#include "common/failure.h"
#include "screens/screens.h"

namespace questmoor {

ExitStatus Editor::run(std::optional<std::string_view> fileName) {
  ExitStatus status = ExitStatus::done;
  try {
    console.setColour(Colour::brightWhite);
    session = EditSession{};
    state = EditorState{};
    if (fileName) loadFile(*this, *fileName, LoadFrom::commandLine);
    runMainMenu(*this);
    showExitScreen(*this);
    if (lastSaveFailed) status = ExitStatus::saveFailed;
  } catch (const Failure& failure) {
    console.reportFailure(failure.text());
    status = ExitStatus::failureReport;
  }
  console.finish();
  return status;
}

}  // namespace questmoor
