// The terminal backend for a real terminal: ncurses draws, the shared keyboard reader reads.
#pragma once

#include <memory>
#include <optional>

#include "console/terminal.h"
#include "system/host.h"

namespace questmoor {

class CursesTerminal : public Terminal {
 public:
  // The log goes to the host's standard error at the end. Throws UnusableTerminal.
  explicit CursesTerminal(Host& host);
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
  Host& host_;
  std::unique_ptr<State> state_;
};

}  // namespace questmoor
