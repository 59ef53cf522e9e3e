// The signals that end the program, caught for as long as a terminal backend runs, and the one
// wait for input that also wakes for them.
#pragma once

#include <signal.h>

#include <array>
#include <chrono>

#include "console/input_channel.h"
#include "console/interrupted.h"

namespace questmoor {

class SignalGuard {
 public:
  // Catches the ending signals (a signal inherited as ignored stays ignored) and blocks them, and
  // the resize signal, everywhere but inside waitForInput: none can land between a check and the
  // wait and go unseen until the next key. A reader that went away (`| head -1`) must not kill
  // a run that went well: SIGPIPE is ignored, and the write fails instead.
  SignalGuard();
  // Restores the handlers and the signal mask as they were.
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // Waits until descriptor can be read (or has hung up or failed), the timeout passes (negative:
  // no limit) or a signal comes. Throws Interrupted for an ending signal; returns resized after a
  // change of the window's size, and timeout for another signal (a resume after Ctrl-Z).
  InputReady waitForInput(int descriptor, std::chrono::milliseconds timeout) const;

  // Throws Interrupted when an ending signal has come.
  void throwIfSignalled() const;

  // Whether the program was continued (SIGCONT) since the last call: the wait it interrupted
  // returned timeout, and the keyboard's mode may have been changed meanwhile.
  bool takeResumed() const;

 private:
  static constexpr std::array<int, 4> endingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  std::array<struct sigaction, endingSignals.size()> savedActions_{};
  struct sigaction savedPipeAction_ {};
  struct sigaction savedResizeAction_ {};
  struct sigaction savedResumeAction_ {};
  sigset_t savedMask_{};
  sigset_t waitMask_{};
};

}  // namespace questmoor
