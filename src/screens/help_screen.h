// The help screen on F1: the keys of the screen it was opened from.
#pragma once

#include "console/console.h"

namespace questmoor {

enum class HelpTopic { mainMenu, memberList, editMenu, classPicker, itemPicker };

// Shows the help over the screen, waits for any key and puts the screen back exactly as it was,
// cursor included.
void showHelp(Console& console, HelpTopic topic);

}  // namespace questmoor
