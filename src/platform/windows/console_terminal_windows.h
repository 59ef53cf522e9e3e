// The terminal backend for a Windows console: the screen model written as cells into a screen
// buffer of its own, keys from the console's key events, resize and Ctrl-C from the console.
#pragma once

#include <memory>

#include "console/terminal.h"
#include "system/host.h"

namespace questmoor {

class WindowsConsoleTerminal : public Terminal {
 public:
  // The log goes to the host's standard error at the end. Throws UnusableTerminal.
  explicit WindowsConsoleTerminal(Host& host);
  ~WindowsConsoleTerminal() override;
  WindowsConsoleTerminal(const WindowsConsoleTerminal&) = delete;
  WindowsConsoleTerminal& operator=(const WindowsConsoleTerminal&) = delete;

  std::optional<Key> readKey(const ScreenModel& screen, bool wait) override;
  void bell(const ScreenModel& screen) override;
  void discardTypeahead() override;
  void showCursor(bool visible) override;
  bool interactive() const override { return true; }
  // Kept until the end: written on standard error once the console is the shell's again.
  void log(std::string_view line) override;
  void finish(const ScreenModel& screen) override;

  struct State;

 private:
  Host& host_;
  std::unique_ptr<State> state_;
};

}  // namespace questmoor
