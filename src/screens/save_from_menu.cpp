// "2 Save" from the main menu: the check against the file on disk, the save, and its outcome.
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "screens/screens.h"

namespace questmoor {
namespace {

constexpr int messageRow = 15;
constexpr int messageColumn = 15;

constexpr std::string_view changedOnDiskText = "The file has changed on disk since it was loaded.";

// The line below the question for a file that lost bytes, by what it lost and whether the bytes
// kept at the load put them back.
std::string_view lostPartText(const SaveResult& result) {
  if (result.lost == LostPart::whole) {
    return result.canPutBack ? "It was deleted; Y writes it again as loaded, with your changes."
                             : "It was deleted; the rest of it cannot be put back.";
  }
  if (result.lost == LostPart::theRest) {
    return result.canPutBack ? "It is shorter than when loaded; Y puts the rest back as loaded."
                             : "It is shorter than when loaded; the rest cannot be put back.";
  }
  return {};
}

// Another program wrote the file since it was loaded (an emulator renames a new one over it):
// the user decides. True to save over it.
bool confirmSaveOverChangedFile(Console& console, const SaveResult& result) {
  console.moveTo(messageRow, messageColumn);
  console.print(changedOnDiskText);
  console.moveTo(messageRow + 1, messageColumn);
  console.print("Press Y to save over it, any other key to go back.");
  console.moveTo(messageRow + 2, messageColumn);
  console.print("Fields you did not change keep the file's new values.");
  console.moveTo(messageRow + 3, messageColumn);
  console.print(lostPartText(result));
  const Key key = console.waitKeyTypedAfterShown();
  return key.isCharacter(U'Y') || key.isCharacter(U'y');
}

// Saves the party, and where another program changed the file since it was loaded, asks the
// player first. False when nothing was written: a script cannot be asked (its piped keys were
// meant for the confirmation, not for this question, so it is told), or the player went back,
// every edit kept. Throws a Failure.
bool saveAsAsked(Editor& editor) {
  Console& console = editor.console;
  LoadedSaveState& saveState = *editor.saveState;
  const SaveResult result = saveState.save(editor.session.party());
  if (result.outcome == SaveOutcome::saved) return true;
  if (!console.interactive()) {
    console.moveTo(messageRow, messageColumn);
    console.print(changedOnDiskText);
    console.reportToLog(saveState.name() +
                        ": the file has changed on disk since it was loaded; not saved");
    return false;
  }
  if (!confirmSaveOverChangedFile(console, result)) return false;
  // The question's lines go; the menu above them stays.
  console.blank(messageRow, messageRow + 3, messageColumn);
  saveState.saveOverFileAtName(editor.session.party(), [&](const FileValues& values) {
    editor.session.takeFileValues(values);
  });
  return true;
}

// One line a row, under the menu.
void printLines(Console& console, std::string_view lines) {
  for (int row = messageRow; !lines.empty(); ++row) {
    const std::size_t end = lines.find('\n');
    console.moveTo(row, messageColumn);
    console.print(lines.substr(0, end));
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
  }
}

}  // namespace

void saveFromMenu(Editor& editor) {
  Console& console = editor.console;
  std::optional<std::string> failure;
  bool saved = false;
  try {
    saved = saveAsAsked(editor);
  } catch (const Failure& failed) {
    // The edits stay in memory: the user can make room and save again, or leave.
    failure = failed.text();
  }
  // A save asked for that did not go through, whatever stopped it, is one Exit tells of.
  editor.lastSaveFailed = !saved;
  if (saved) {
    // A file the system handed to the player another way (a download) was not written into and
    // read back: the note's lines stand in place of "Save complete!". The two spaces of the
    // confirmation are meant: it reads as the game's players know it, so it is kept exactly and
    // is no typo to fix.
    const std::string note = editor.system.delivery.note(editor.saveState->name());
    printLines(console, note.empty() ? "Save complete! press  buttons!" : note);
    console.waitKey();
    return;
  }
  if (!failure) return;
  printLines(console, *failure);  // a failure's text is one line
  console.moveTo(messageRow + 1, messageColumn);
  console.print("The save did not finish. Your changes are kept; press a key.");
  if (console.interactive()) {
    console.waitKeyTypedAfterShown();
  } else {
    // A script gets the failure where it can see it, and no key of its own is taken.
    console.reportToLog(editor.saveState->name() + ": " + *failure);
  }
}

}  // namespace questmoor
