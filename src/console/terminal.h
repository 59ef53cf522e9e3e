// What a terminal backend does for the console: show the screen model, read keys, ring the bell.
#pragma once

#include <string>

#include "console/screen_model.h"

namespace questmoor {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The next key, or "" when none is pending. With wait the screen is shown first and the call
  // blocks until a key comes: it never spins.
  virtual std::string readKey(const ScreenModel& screen, bool wait) = 0;
  virtual void bell(const ScreenModel& screen) = 0;
  virtual void discardTypeahead() = 0;
  // Show the text cursor (while a line is typed) or hide it.
  virtual void showCursor(bool visible) = 0;
  // Screen and keyboard belong to a person at a terminal, not to a script.
  virtual bool interactive() const = 0;
  // The program ends: the terminal is restored and the last screen stays readable.
  virtual void finish(const ScreenModel& screen) = 0;
};

}  // namespace questmoor

namespace questmoor {

// A signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT), carried to main so the
// terminal is restored on the way out.
struct Interrupted {
  int signalNumber;
};

}  // namespace questmoor
