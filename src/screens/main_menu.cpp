// The main menu: four choices, greyed while unavailable, and the goodbye screen.
#include "common/program_name.h"
#include "screens/help_screen.h"
#include "screens/screens.h"

namespace questmoor {

namespace {

constexpr int choiceColumn = 28;
constexpr int loadRow = 7;  // then Save, Edit and Exit on the rows below
constexpr int titleRow = 3;
constexpr int titleColumn = 15;
constexpr int creditRow = 4;
constexpr int creditColumn = 23;
constexpr int goodbyeRow = 10;
constexpr int goodbyeColumn = 15;
constexpr int goodbyeCreditColumn = 9;

void drawMainMenu(Editor& editor) {
  Console& console = editor.console;
  const bool loaded = editor.loaded();
  console.clearScreen();
  // The two colours swap with the loaded state: Load is bright until a save state is open, Save
  // and Edit only afterwards. This has to agree with the tests in runMainMenu, which beeps for a
  // greyed choice.
  console.setColour(loaded ? Colour::darkGrey : Colour::brightWhite);
  console.moveTo(loadRow, choiceColumn);
  console.print("1 Load", LineEnd::yes);
  console.setColour(loaded ? Colour::brightWhite : Colour::darkGrey);
  console.moveTo(loadRow + 1, choiceColumn);
  console.print("2 Save", LineEnd::yes);
  console.moveTo(loadRow + 2, choiceColumn);
  console.print("3 Edit", LineEnd::yes);
  console.setColour(Colour::brightWhite);
  console.moveTo(loadRow + 3, choiceColumn);
  console.print("4 Exit", LineEnd::yes);
  console.setColour(Colour::lightBlue);
  console.moveTo(titleRow, titleColumn);
  console.print(programTitle, LineEnd::yes);
  console.setColour(Colour::yellow);
  console.moveTo(creditRow, creditColumn);
  console.print(creditLine, LineEnd::yes);
  // Left as the current colour for what is drawn next: the member list and the word on the goodbye
  // screen are printed without choosing one.
  console.setColour(Colour::brightWhite);
}

}  // namespace

void runMainMenu(Editor& editor) {
  // Each pass redraws the whole menu, because the screens behind the choices clear it and a load
  // changes which choices are grey.
  for (;;) {
    drawMainMenu(editor);
    Key choice;
    // Other keys are passed over without a redraw; showHelp puts the menu back itself.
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
        // A Failure from the load is not caught here: it leaves the menu and reaches Editor::run,
        // which reports it and ends the run.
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

// Does not wait for a key; Editor::run finishes the console straight after it.
void showExitScreen(Editor& editor) {
  Console& console = editor.console;
  console.clearScreen();
  console.moveTo(goodbyeRow, goodbyeColumn);
  console.print("goodbye", LineEnd::yes);
  console.setColour(Colour::lightBlue);
  console.tabTo(goodbyeCreditColumn);
  console.print(creditLine, LineEnd::yes);
}

}  // namespace questmoor
