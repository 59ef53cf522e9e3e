// Start-up, the end through the goodbye, and the one place where failures are reported.
#include "screens/editor.h"

#include "common/failure.h"
#include "console/interrupted.h"
#include "save_state/file_format.h"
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
    try {
      console.reportFailure(failure.text());
    } catch (const Interrupted&) {
      // Ctrl-C at the report ends the run as a signal does, but the user still learns why:
      // the report stays in the shell and the logged reason reaches standard error.
      console.finish();
      throw;
    }
    // A compressed or packed file is a status of its own: a script can tell it from a file
    // that could not be opened, and knows it was not changed.
    status = dynamic_cast<const OtherFormatRefused*>(&failure) != nullptr
                 ? ExitStatus::otherFormat
                 : ExitStatus::failureReport;
  }
  console.finish();
  return status;
}

}  // namespace questmoor
