// The terminal backend for a real terminal, through ncurses.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "console/terminal.h"

namespace questmoor {

// TERM names no terminal we can draw on; the text names the TERM value.
class UnusableTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();  // throws UnusableTerminal
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  std::string readKey(const ScreenModel& screen, bool wait) override;
  void bell(const ScreenModel& screen) override;
  void discardTypeahead() override;
  void showCursor(bool visible) override;
  bool interactive() const override { return true; }
  void finish(const ScreenModel& screen) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace questmoor
