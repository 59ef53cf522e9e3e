// An ending signal (or its console counterpart on Windows), carried to main so that the terminal
// is restored on the way out.
#pragma once

namespace questmoor {

struct Interrupted {
  int signalNumber;
};

// The numbers a shell reports (status 128 + number); the same on every system the editor builds
// for, Windows included, where the console's events stand for them.
namespace signal_number {
inline constexpr int hangUp = 1;      // SIGHUP: the terminal went away, the console window closed
inline constexpr int interrupt = 2;   // SIGINT: Ctrl-C
inline constexpr int terminate = 15;  // SIGTERM
inline constexpr int breakKey = 21;   // Windows: Ctrl-Break
}  // namespace signal_number

}  // namespace questmoor
