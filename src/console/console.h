// The text console the screens draw and read through: positioned coloured text, keys, answers.
#pragma once

#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "console/terminal.h"

namespace questmoor {

enum class LineEnd { no, yes };

// U+263C, the small sun that marks the selected row.
inline constexpr std::string_view cursorGlyph = "\xE2\x98\xBC";

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  void clearScreen() { screen_.clear(); }
  void moveTo(int row, int column) { screen_.moveTo(row, column); }
  void setColour(int colour) { screen_.setColour(colour); }
  void print(std::string_view text, LineEnd end = LineEnd::no);
  void printNumber(double value, LineEnd end = LineEnd::no);
  void tabTo(int column);
  void beep() { terminal_.bell(screen_); }

  // A pending key or "" at once; up and down arrows are character 0 then "H" or "P".
  std::string pollKey() { return terminal_.readKey(screen_, false); }
  // The next key, shown the screen while waiting.
  std::string waitKey();

  // The prompt, "? ", and one typed line; asks again after "Redo from start".
  std::string readLine(std::string_view prompt);
  double readNumber(std::string_view prompt);

  // The current folder, its entries in 18-column cells, and the free space of its disk.
  void listFiles();

  // Shows a failure the program cannot go on from, waits for a key where a person is there to
  // press one, and gives the exit status.
  int reportFailure(std::string_view message);

  // The program ends; the terminal gets the last screen.
  void finish() { terminal_.finish(screen_); }

  const ScreenModel& screen() const { return screen_; }

 private:
  std::string typeLine();

  Terminal& terminal_;
  ScreenModel screen_;
};

}  // namespace questmoor
