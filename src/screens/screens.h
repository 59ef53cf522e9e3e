// Every screen of the editor, each a loop over the console that returns to its caller.
#pragma once

#include <string_view>

#include "screens/editor.h"

namespace questmoor {

// The main menu loop; returns when "4 Exit" is chosen.
void runMainMenu(Editor& editor);
void drawMainMenu(Editor& editor);
void showExitScreen(Editor& editor);

// Lists the folder, asks for a file name, opens it and loads the party.
void runLoadDialog(Editor& editor);
// Opens a file by name and loads the party from it. Throws a Failure.
void loadFile(Editor& editor, std::string_view name);
// Saves the party into the loaded file and confirms, or shows why it could not.
void saveFromMenu(Editor& editor);

void runMemberList(Editor& editor);

// The character sheet of the member in the current slot, and the menu over its rows.
void showSheet(Editor& editor);
void runEditMenu(Editor& editor);

// The field editors, one per kind of sheet row.
void editName(Editor& editor);
void pickClass(Editor& editor);
void editNumber(Editor& editor);
void pickItem(Editor& editor);

}  // namespace questmoor
