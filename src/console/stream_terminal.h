// A terminal on redirected input and output: keys are bytes from a script, the screen is text.
#pragma once

#include <termios.h>

#include <optional>

#include "console/keyboard_reader.h"
#include "console/signal_guard.h"
#include "console/terminal.h"

namespace questmoor {

class StreamTerminal : public Terminal {
 public:
  StreamTerminal(int input, int output);
  ~StreamTerminal() override;
  StreamTerminal(const StreamTerminal&) = delete;
  StreamTerminal& operator=(const StreamTerminal&) = delete;

  std::optional<Key> readKey(const ScreenModel&, bool wait) override { return keyboard_.next(wait); }
  void bell(const ScreenModel&) override {}
  void discardTypeahead() override {}
  void showCursor(bool) override {}
  bool interactive() const override { return false; }
  // One line on standard error, at once.
  void log(std::string_view line) override;
  // The screen goes to the output once: 25 rows of text, trailing blanks dropped.
  void finish(const ScreenModel& screen) override;

 private:
  void restoreKeyboard();

  SignalGuard signals_;  // first in, last out: the handlers outlive the keyboard's settings
  int input_;
  int output_;
  KeyboardReader keyboard_;
  bool finished_ = false;
  std::optional<termios> savedKeyboard_;
};

}  // namespace questmoor
