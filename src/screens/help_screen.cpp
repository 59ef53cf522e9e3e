// The help screen's text: the keys of each screen, and those of a typed answer.
#include "screens/help_screen.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/program_name.h"

namespace questmoor {
namespace {

constexpr int titleRow = 2;
constexpr int textColumn = 5;

// Both views point at text they do not own. The string literals in topicText live as long as the
// program does; a view of a temporary std::string would dangle by the time showHelp prints it.
struct KeyLine {
  std::string_view keys;
  std::string_view meaning;
};
// This works out to column 18. Keys start at textColumn + 2, column 7, so they have 11 columns;
// the longest, "PgUp, PgDn", fills 7 to 16 and leaves one blank. A longer key text needs a larger
// offset here.
constexpr int meaningColumn = textColumn + 13;

struct TopicText {
  std::string_view heading;
  std::vector<KeyLine> lines;
};

// Each screen's own keys, and only those: the digits of the main menu work there alone, and the
// pickers and typed answers have no Esc.
TopicText topicText(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::mainMenu:
      return {"On the main menu:",
              {{"1", "Load: list this folder and open a save state"},
               {"2", "Save: write the party back into the file"},
               {"3", "Edit: the twelve members of the party"},
               {"4", "Exit: leave the editor (changes not saved are lost)"},
               {"F1", "this help"}}};
    case HelpTopic::memberList:
      return {"In the member list:",
              {{"Up, Down", "choose a member"},
               {"Home, End", "the first and the last member; PgUp and PgDn too"},
               {"Enter", "open that member's sheet"},
               {"Esc", "back to the main menu"},
               {"F1", "this help"}}};
    case HelpTopic::editMenu:
      return {"On a member's sheet:",
              {{"Up, Down", "choose a row"},
               {"Home, End", "the first and the last row; PgUp and PgDn too"},
               {"Enter", "change the value on that row"},
               {"u", "undo the last change on this sheet, one more each time"},
               {"Esc", "back to the member list (changes wait for 2 Save)"},
               {"F1", "this help"}}};
    case HelpTopic::classPicker:
      return {"In the list of classes:",
              {{"Up, Down", "choose a sex and class"},
               {"Home, End", "the first and the last; PgUp and PgDn too"},
               {"Enter", "take it"},
               {"Esc", "does not go back: take it, then press u on the sheet"},
               {"F1", "this help"}}};
    case HelpTopic::itemPicker:
      return {"In the list of items:",
              {{"Up, Down", "choose an item; the list scrolls at its ends"},
               {"Home, End", "the first and the last item"},
               {"PgUp, PgDn", "nine items at a time"},
               {"Enter", "take it"},
               {"Esc", "does not go back: take it, then press u on the sheet"},
               {"F1", "this help"}}};
  }
  // Reached only by a value that is none of the enumerators, since each case returns. The heading
  // and the key list are then empty, and showHelp still draws the rest of the screen.
  return {};
}

// Takes row by reference and moves it down one for each entry, so the caller goes on from the
// first row below the list.
void printKeyLines(Console& console, int& row, const auto& lines) {
  for (const KeyLine& line : lines) {
    console.moveTo(row, textColumn + 2);
    console.print(line.keys);
    console.moveTo(row++, meaningColumn);
    console.print(line.meaning);
  }
}

}  // namespace

void showHelp(Console& console, HelpTopic topic) {
  // A copy, not a reference: it must hold the screen as it was before clearScreen, because the
  // restore at the end draws from it.
  const ScreenModel saved = console.screen();
  const TopicText text = topicText(topic);
  console.clearScreen();
  // For the main menu the title is on row 2, the heading on 4 and its five keys on 5 to 9. Row
  // then stands at 10, the extra step leaves that one blank, the note takes 11 and 12, and the
  // closing line is on 14.
  int row = titleRow;
  console.setColour(Colour::lightBlue);
  console.moveTo(row, textColumn);
  console.print("Keys of the " + std::string(programTitle));
  row += 2;
  console.setColour(Colour::yellow);
  console.moveTo(row++, textColumn);
  console.print(text.heading);
  console.setColour(Colour::brightWhite);
  printKeyLines(console, row, text.lines);
  ++row;
  console.moveTo(row++, textColumn);
  console.print("In a typed answer, Backspace takes back a character and Enter ends it;");
  console.moveTo(row, textColumn);
  console.print("Esc and F1 do nothing there.");
  console.setColour(Colour::darkGrey);
  console.moveTo(row + 2, textColumn);
  console.print("Press any key to go back.");
  // The key is used up here and its value dropped, so a 4 pressed to close the help is not taken
  // as Exit by the menu underneath.
  console.waitKey();
  console.restore(saved);
}

}  // namespace questmoor
