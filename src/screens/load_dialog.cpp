// The load dialog: the folder listing, the file prompt, and opening and loading the file.
#include <string>
#include <utility>
#include <vector>

#include "common/failure.h"
#include "common/utf8.h"
#include "screens/directory_listing.h"
#include "screens/screens.h"

namespace questmoor {
namespace {

// The folder, its entries in 18-column cells, and the free space of its disk.
void listFiles(Console& console, Folder& folder) {
  // The entries first: a folder with none at all (deleted while the editor runs, so that it has
  // no path either) is "File not found".
  const std::vector<DirectoryEntry> entries = sortedListing(folder.entries());
  console.print(folder.path(), LineEnd::yes);
  for (const DirectoryEntry& entry : entries) {
    const std::string cell = listingCell(entry);
    const int width = static_cast<int>(textWidth(cell));
    const ScreenModel& screen = console.screen();
    if (screen.column() != 1 && screen.column() + width - 1 > screenColumns)
      console.print("", LineEnd::yes);
    console.print(cell);
  }
  if (console.screen().column() != 1) console.print("", LineEnd::yes);
  console.printNumber(folder.freeBytes());
  console.print("Bytes free", LineEnd::yes);
}

}  // namespace

void loadFile(Editor& editor, std::string_view name, LoadFrom from) {
  try {
    Party loaded;
    editor.saveState = LoadedSaveState::load(
        editor.system.files, name, loaded,
        from == LoadFrom::commandLine ? Creation::refuseMissing : Creation::createMissing);
    editor.session = EditSession(std::move(loaded));
  } catch (const Failure& failure) {
    // The report on the screen is gone with the screen: whoever named the file, or runs the
    // editor from a script, finds the reason on standard error too.
    if (from == LoadFrom::commandLine || !editor.console.interactive()) {
      // No name, no "NAME: " before the reason.
      editor.console.reportToLog(name.empty()
                                     ? std::string(failure.text())
                                     : std::string(name) + ": " + std::string(failure.text()));
    }
    throw;
  }
}

void runLoadDialog(Editor& editor) {
  Console& console = editor.console;
  console.clearScreen();
  listFiles(console, editor.system.folder);
  // A name that reached the prompt's cap may be cut: never open a different file than typed.
  const auto name = console.readLine("Load what file", pathAnswerCap);
  if (!name) {
    // No name to give before the reason: what the screen shows is not a name that was typed.
    if (!console.interactive()) console.reportToLog(message::badFileName);
    throw Failure(message::badFileName);
  }
  loadFile(editor, *name, LoadFrom::prompt);
}

}  // namespace questmoor
