// The main menu: four choices, greyed while unavailable, and the goodbye screen.
#include "common/program_name.h"
#include "screens/help_screen.h"
#include "screens/palette.h"
#include "screens/screens.h"

namespace questmoor {

using colour::brightWhite;
using colour::darkGrey;
using colour::lightBlue;
using colour::yellow;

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
  console.print(programTitle, LineEnd::yes);
  console.setColour(yellow);
  console.moveTo(4, 23);
  console.print(creditLine, LineEnd::yes);
  console.setColour(brightWhite);
}

void runMainMenu(Editor& editor) {
  for (;;) {
    drawMainMenu(editor);
    Key choice;
    for (;;) {
      choice = editor.console.waitKey();
      if (choice.is(KeyName::help)) showHelp(editor.console, HelpTopic::mainMenu);
      if (choice.isCharacter() && choice.character >= U'1' && choice.character <= U'4') break;
    }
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
