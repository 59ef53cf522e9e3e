// A terminal on redirected input and output: keys are bytes from a script, the screen is text.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>

#include "console/key_decoder.h"
#include "console/terminal.h"

namespace questmoor {

class StreamTerminal : public Terminal {
 public:
  StreamTerminal(int input, int output);
  ~StreamTerminal() override;
  StreamTerminal(const StreamTerminal&) = delete;
  StreamTerminal& operator=(const StreamTerminal&) = delete;

  // Blocks in poll(2) while nothing is pending; when the keys run out, "Input past end of file".
  std::string readKey(const ScreenModel& screen, bool wait) override;
  void bell(const ScreenModel&) override {}
  void discardTypeahead() override {}
  void showCursor(bool) override {}
  bool interactive() const override { return false; }
  // The screen goes to the output once: 25 rows of text, trailing blanks dropped.
  void finish(const ScreenModel& screen) override;

 private:
  // Reads what arrives within timeout (negative: no limit); false when nothing came.
  bool fill(std::chrono::milliseconds timeout);
  void restoreKeyboard();

  int input_;
  int output_;
  KeyDecoder decoder_;
  bool ended_ = false;
  bool finished_ = false;
  std::optional<termios> savedKeyboard_;
};

// An Esc byte alone is the Esc key once this long has passed without more bytes.
inline constexpr std::chrono::milliseconds loneEscapeTimeout{25};

}  // namespace questmoor
