// What a terminal backend does for the console: show the screen model, read keys, ring the bell.
#pragma once

#include <optional>
#include <stdexcept>
#include <string_view>

#include "console/key.h"
#include "console/screen_model.h"

namespace questmoor {

// The terminal cannot be drawn on (TERM unknown, a console without colours and cursor moves);
// the text says why and what to do.
class UnusableTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The least window the editor works in: 80x24 shows 24 of the screen's 25 rows at a time.
inline constexpr int leastRows = 24;

// The first of the screen's rows a window of windowRows rows shows: row 1 while the screen fits
// or row 25 is empty and the cursor is not on it, else row 2.
int firstRowShown(const ScreenModel& screen, int windowRows);

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The next key, or nothing when none is pending. With wait the screen is shown first and the
  // call blocks until a key comes: it never spins. Throws a Failure when the keyboard has ended
  // and Interrupted when an ending signal came.
  virtual std::optional<Key> readKey(const ScreenModel& screen, bool wait) = 0;
  virtual void bell(const ScreenModel& screen) = 0;
  virtual void discardTypeahead() = 0;
  // Show the text cursor (while a line is typed) or hide it.
  virtual void showCursor(bool visible) = 0;
  // Screen and keyboard belong to a person at a terminal, not to a script.
  virtual bool interactive() const = 0;
  // A line for whoever runs the program when no person watches the screen (a script reads
  // standard error); nothing where a person does.
  virtual void log(std::string_view line) = 0;
  // The program ends: the terminal is restored and the last screen stays readable.
  virtual void finish(const ScreenModel& screen) = 0;
  // The last screen could not be written where it goes (standard output on a full disk, a
  // reader that went away): the run's status must say so.
  virtual bool lastScreenLost() const { return false; }
};

}  // namespace questmoor
