// Ctrl-C, Ctrl-Break and a closed console window, which Windows hands to a handler on a thread of
// its own: noted, and passed to the waiting thread through an event.
#pragma once

#include <windows.h>

namespace questmoor {

class ConsoleSignals {
 public:
  ConsoleSignals();
  // The handler is removed; a closing window waiting in it may go on.
  ~ConsoleSignals();
  ConsoleSignals(const ConsoleSignals&) = delete;
  ConsoleSignals& operator=(const ConsoleSignals&) = delete;

  // Set when one of the events came; wait on it with the input.
  HANDLE event() const;
  // Throws Interrupted (2 for Ctrl-C, 21 for Ctrl-Break, 1 for a closed window) when one came.
  void throwIfSignalled() const;
};

}  // namespace questmoor
