// A terminal on redirected input and output: keys are bytes from a script, the screen is text.
#pragma once

#include <memory>
#include <optional>

#include "console/input_channel.h"
#include "console/terminal.h"
#include "system/host.h"

namespace questmoor {

// Where the keys of a redirected screen come from.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // The next key; without wait nothing when none is pending (as Terminal::readKey).
  virtual std::optional<Key> next(bool wait) = 0;
  // Gives the keyboard back the modes it had (the program is ending).
  virtual void restore() {}
};

class StreamTerminal : public Terminal {
 public:
  // Keys as bytes from an input channel (the system's standard input); the screen and the log go
  // to the host's standard streams.
  StreamTerminal(Host& host, std::unique_ptr<InputChannel> input);
  // Keys from elsewhere: a console's key events while the screen is redirected.
  StreamTerminal(Host& host, std::unique_ptr<KeySource> keys);
  ~StreamTerminal() override;
  StreamTerminal(const StreamTerminal&) = delete;
  StreamTerminal& operator=(const StreamTerminal&) = delete;

  std::optional<Key> readKey(const ScreenModel&, bool wait) override { return keys_->next(wait); }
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
  Host& host_;
  std::unique_ptr<KeySource> keys_;
  bool finished_ = false;
  bool lastScreenLost_ = false;
};

}  // namespace questmoor
