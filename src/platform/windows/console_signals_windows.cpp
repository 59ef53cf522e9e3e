// The console's control handler: the only state it touches is this file's, as on POSIX a signal
// handler touches only its flag.
#include "platform/windows/console_signals_windows.h"

#include <atomic>

#include "console/interrupted.h"

namespace questmoor {
namespace {

std::atomic<int> pendingSignal{0};
HANDLE signalled = nullptr;
HANDLE finished = nullptr;    // set once the console is restored: a closing window may go on
HANDLE mainThread = nullptr;  // its blocking read of a pipe is cancelled

BOOL WINAPI onConsoleEvent(DWORD type) {
  int number = 0;
  switch (type) {
    case CTRL_C_EVENT:
      number = signal_number::interrupt;
      break;
    case CTRL_BREAK_EVENT:
      number = signal_number::breakKey;
      break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      number = signal_number::hangUp;
      break;
    default:
      return FALSE;
  }
  pendingSignal = number;
  SetEvent(signalled);
  if (mainThread != nullptr) CancelSynchronousIo(mainThread);
  // The process ends as soon as this returns from a close: give the editor the moment it needs
  // to put the console back.
  if (number == signal_number::hangUp) WaitForSingleObject(finished, 4000);
  return TRUE;
}

}  // namespace

ConsoleSignals::ConsoleSignals() {
  signalled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

ConsoleSignals::~ConsoleSignals() {
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  SetEvent(finished);
}

HANDLE ConsoleSignals::event() const {
  return signalled;
}

void ConsoleSignals::throwIfSignalled() const {
  if (const int number = pendingSignal.load(); number != 0) throw Interrupted{number};
}

}  // namespace questmoor
