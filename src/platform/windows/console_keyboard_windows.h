// The Windows console's keyboard: key events read with a blocking wait that also wakes for a
// resize and for Ctrl-C, turned into typed keys. The full-screen backend reads it, and so does a
// run whose screen is redirected while its keys come from the console.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>

#include "console/key.h"
#include "platform/windows/console_key_event_windows.h"
#include "platform/windows/console_signals_windows.h"

namespace questmoor {

class ConsoleKeyboard {
 public:
  // Keys one by one and unechoed, Ctrl-C to the handler, no quick edit (whose selection would
  // freeze the program's output); with resizes, the window's size changes come as events too.
  ConsoleKeyboard(HANDLE input, bool resizes);
  ~ConsoleKeyboard() { restore(); }
  ConsoleKeyboard(const ConsoleKeyboard&) = delete;
  ConsoleKeyboard& operator=(const ConsoleKeyboard&) = delete;

  // The next key; without wait nothing when none is pending. Calls resized for a change of the
  // window's size. Throws Interrupted for Ctrl-C, Ctrl-Break, a closed window and a console
  // that is gone.
  std::optional<Key> next(bool wait, const std::function<void()>& resized = {});
  // Forgets the keys typed ahead.
  void discard();
  // Gives the console's input back the mode it had.
  void restore();

 private:
  void takeEvents(bool wait, const std::function<void()>& resized);

  HANDLE input_;
  DWORD savedMode_ = 0;
  bool restored_ = false;
  ConsoleSignals signals_;
  ConsoleKeyTranslator translator_;
  std::deque<Key> keys_;
};

}  // namespace questmoor
