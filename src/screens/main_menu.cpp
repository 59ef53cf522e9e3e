// The main menu: four choices, greyed while unavailable, and the goodbye screen.
#include "screens/screens.h"

namespace questmoor {
namespace {

constexpr int brightWhite = 15;
constexpr int darkGrey = 8;
constexpr int lightBlue = 9;
constexpr int yellow = 14;

}  // namespace

void drawMainMenu(Editor& editor) {
  Console& console = editor.console;
  const bool loaded = editor.loaded();
  console.clearScreen();
  console.setColour(loaded ? darkGrey : brightWhite);
  console.moveTo(7, 28);
  console.print("1 Load", LineEnd::yes);
  console.setColour(loaded ? brightWhite : darkGrey);
  console.moveTo(8, 28);
  console.print("2 Save", LineEnd::yes);
  console.moveTo(9, 28);
  console.print("3 Edit", LineEnd::yes);
  console.setColour(brightWhite);
  console.moveTo(10, 28);
  console.print("4 Exit", LineEnd::yes);
  console.setColour(lightBlue);
  console.moveTo(3, 15);
  console.print("Questmoor Savestate Editor", LineEnd::yes);
  console.setColour(yellow);
  console.moveTo(4, 23);
  console.print(creditLine, LineEnd::yes);
  console.setColour(brightWhite);
}

void runMainMenu(Editor& editor) {
  for (;;) {
    drawMainMenu(editor);
    Key choice;
    do {
      choice = editor.console.waitKey();
    } while (!choice.isCharacter() || choice.character < U'1' || choice.character > U'4');
    const bool loaded = editor.loaded();
    if (choice.character == U'2') {
      if (loaded) {
        saveFromMenu(editor);
      } else {
        editor.console.beep();
      }
    } else if (choice.character == U'4') {
      return;
    } else if (choice.character == U'1') {
      if (loaded) {
        editor.console.beep();
      } else {
        runLoadDialog(editor);
      }
    } else if (choice.character == U'3') {
      if (loaded) {
        runMemberList(editor);
      } else {
        editor.console.beep();
      }
    }
  }
}

void showExitScreen(Editor& editor) {
  Console& console = editor.console;
  console.clearScreen();
  console.moveTo(10, 15);
  console.print("goodbye", LineEnd::yes);
  console.setColour(lightBlue);
  console.tabTo(9);
  console.print(creditLine, LineEnd::yes);
}

}  // namespace questmoor
