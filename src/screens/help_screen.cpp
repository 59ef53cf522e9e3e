// The help screen's text, one block of keys per screen and one for the keys of every screen.
#include "screens/help_screen.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_name.h"

namespace questmoor {
namespace {

constexpr int titleRow = 2;
constexpr int textColumn = 5;

struct KeyLine {
  std::string_view keys;
  std::string_view meaning;
};
constexpr int meaningColumn = textColumn + 13;

struct TopicText {
  std::string_view heading;
  std::vector<KeyLine> lines;
};

TopicText topicText(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::mainMenu:
      return {"On the main menu:",
              {{"1", "Load: list this folder and open a save state"},
               {"2", "Save: write the party back into the file"},
               {"3", "Edit: the twelve members of the party"},
               {"4", "Exit: leave the editor (changes not saved are lost)"}}};
    case HelpTopic::memberList:
      return {"In the member list:",
              {{"Up, Down", "choose a member"},
               {"Enter", "open that member's sheet"},
               {"Esc", "back to the main menu"}}};
    case HelpTopic::editMenu:
      return {"On a member's sheet:",
              {{"Up, Down", "choose a row"},
               {"Enter", "change the value on that row"},
               {"u", "undo the last change on this sheet, one more each time"},
               {"Esc", "back to the member list (changes wait for 2 Save)"}}};
    case HelpTopic::classPicker:
      return {"In the list of classes:",
              {{"Up, Down", "choose a sex and class"},
               {"Enter", "take it; Esc does not go back: press u on the sheet"}}};
    case HelpTopic::itemPicker:
      return {"In the list of items:",
              {{"Up, Down", "choose an item; the list scrolls at its ends"},
               {"PgUp, PgDn", "nine items at a time"},
               {"Enter", "take it; Esc does not go back: press u on the sheet"}}};
  }
  return {};
}

constexpr std::array everywhere{
    KeyLine{"1 2 3 4", "the main menu's Load, Save, Edit and Exit"},
    KeyLine{"Up, Down", "move the cursor"},
    KeyLine{"Home, End", "the first and the last entry of a list"},
    KeyLine{"PgUp, PgDn", "one page of the item list; elsewhere the first and last"},
    KeyLine{"Enter", "choose; ends a typed answer"},
    KeyLine{"Esc", "go back"},
    KeyLine{"u", "undo the last change on a member's sheet"},
    KeyLine{"F1", "this help"},
};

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
  const ScreenModel saved = console.screen();
  const TopicText text = topicText(topic);
  console.clearScreen();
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
  console.setColour(Colour::yellow);
  console.moveTo(row++, textColumn);
  console.print("On every screen:");
  console.setColour(Colour::brightWhite);
  printKeyLines(console, row, everywhere);
  ++row;
  console.moveTo(row, textColumn);
  console.print("In a typed answer, Backspace takes back a character and Enter ends it.");
  console.setColour(Colour::darkGrey);
  console.moveTo(row + 2, textColumn);
  console.print("Press any key to go back.");
  console.waitKey();
  console.restore(saved);
}

}  // namespace questmoor
