// Loading and saving from the main menu: the folder listing, the file prompt, the confirmation.
#include "common/failure.h"
#include "party/save_state_codec.h"
#include "screens/screens.h"

namespace questmoor {

void runLoadDialog(Editor& editor) {
  Console& console = editor.console;
  console.clearScreen();
  console.listFiles();
  const std::string name = console.readLine("Load what file");
  editor.file = SaveStateFile::open(name);
  loadSaveState(*editor.file, editor.party, editor.state);
}

void saveFromMenu(Editor& editor) {
  Console& console = editor.console;
  bool saved = false;
  std::string outcome;
  try {
    writeSaveState(*editor.file, editor.party);
    saved = true;
    outcome = "Save complete! press  buttons!";
  } catch (const Failure& failure) {
    // The edits stay in memory: the user can make room and save again, or leave.
    outcome = failure.text();
  }
  console.moveTo(15, 15);
  console.print(outcome);
  if (!saved) {
    console.moveTo(16, 15);
    console.print("The save did not finish. Your changes are kept; press a key.");
  }
  console.waitKey();
}

}  // namespace questmoor
