// The terminal backend for a real terminal: ncurses draws, the shared keyboard reader reads.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include "console/terminal.h"

namespace questmoor {

// TERM names no terminal we can draw on; the text names the TERM value.
class UnusableTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The least window the editor works in: 80x24 shows 24 of the screen's 25 rows at a time.
inline constexpr int leastRows = 24;

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();  // throws UnusableTerminal
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  std::optional<Key> readKey(const ScreenModel& screen, bool wait) override;
  void bell(const ScreenModel& screen) override;
  void discardTypeahead() override;
  void showCursor(bool visible) override;
  bool interactive() const override { return true; }
  // Kept until the end: written on standard error once the screen is the shell's again.
  void log(std::string_view line) override;
  void finish(const ScreenModel& screen) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The first of the screen's rows a window of windowRows rows shows: row 1 while the screen fits
// or row 25 is empty and the cursor is not on it, else row 2.
int firstRowShown(const ScreenModel& screen, int windowRows);

}  // namespace questmoor
