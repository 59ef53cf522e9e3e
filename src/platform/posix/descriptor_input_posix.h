// The POSIX keyboard: a descriptor, waited on together with the ending signals.
#pragma once

#include <termios.h>

#include <optional>

#include "console/input_channel.h"
#include "platform/posix/signal_guard_posix.h"

namespace questmoor {

enum class KeyboardMode {
  asItIs,  // the terminal library sets the modes (curses)
  raw,     // keys one by one, unechoed, Ctrl-S a key: for a keyboard with the screen redirected
};

class DescriptorInput : public InputChannel {
 public:
  DescriptorInput(int descriptor, KeyboardMode mode);
  ~DescriptorInput() override;
  DescriptorInput(const DescriptorInput&) = delete;
  DescriptorInput& operator=(const DescriptorInput&) = delete;

  // Sets the keyboard's mode again after the program was stopped and continued.
  InputReady wait(std::chrono::milliseconds timeout) override;
  Read read(std::span<char> buffer) override;
  bool isTerminal() const override { return terminal_; }
  void discardTypeahead() override;
  void restore() override;

 private:
  SignalGuard signals_;  // first in, last out: the handlers outlive the keyboard's settings
  int descriptor_;
  bool terminal_;
  std::optional<termios> savedKeyboard_;
  std::optional<termios> rawKeyboard_;  // the mode set, kept to be set again after `fg`
};

}  // namespace questmoor
