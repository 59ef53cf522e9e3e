// Every screen of the editor, each a loop over the console that returns to its caller.
#pragma once

#include <string_view>

#include "screens/editor.h"
#include "screens/sheet_rows.h"

namespace questmoor {

// The main menu loop; returns when "4 Exit" is chosen.
void runMainMenu(Editor& editor);
void showExitScreen(Editor& editor);

// Lists the folder, asks for a file name, opens it and loads the party.
void runLoadDialog(Editor& editor);
// Where a file name came from: typed at the prompt (a missing file is created) or given on the
// command line (a missing file is refused).
enum class LoadFrom { prompt, commandLine };
// Opens a file by name and loads the party from it. Throws a Failure, which is also logged for
// a name from the command line or a run without a person at the screen.
void loadFile(Editor& editor, std::string_view name, LoadFrom from);
// Saves the party into the loaded file and confirms, or shows why it could not.
void saveFromMenu(Editor& editor);

void runMemberList(Editor& editor);

// The character sheet of a member, and the menu over its rows.
void showSheet(Editor& editor, MemberSlot slot);
void runEditMenu(Editor& editor, MemberSlot slot);

// Asks for a new value of a sheet row's field with the field's own editor (the name editor, the
// class or item picker, or the number editor with the field's limit) and gives it back.
FieldValue askValue(Console& console, const SheetRow& row);

}  // namespace questmoor
