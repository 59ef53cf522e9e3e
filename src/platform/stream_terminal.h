// A terminal on redirected input and output: keys are bytes from a script, the screen is text.
#pragma once

#include <memory>

#include "console/input_channel.h"
#include "console/terminal.h"
#include "platform/keyboard_reader.h"

namespace questmoor {

class StreamTerminal : public Terminal {
 public:
  // Keys from the system's standard input.
  StreamTerminal();
  ~StreamTerminal() override;
  StreamTerminal(const StreamTerminal&) = delete;
  StreamTerminal& operator=(const StreamTerminal&) = delete;

  std::optional<Key> readKey(const ScreenModel&, bool wait) override {
    return keyboard_.next(wait);
  }
  void bell(const ScreenModel&) override {}
  void discardTypeahead() override {}
  void showCursor(bool) override {}
  bool interactive() const override { return false; }
  // One line on standard error, at once.
  void log(std::string_view line) override;
  // The screen goes to the output once: 25 rows of text, trailing blanks dropped.
  void finish(const ScreenModel& screen) override;
  bool lastScreenLost() const override { return lastScreenLost_; }

 private:
  std::unique_ptr<InputChannel> input_;
  KeyboardReader keyboard_;
  bool finished_ = false;
  bool lastScreenLost_ = false;
};

}  // namespace questmoor
