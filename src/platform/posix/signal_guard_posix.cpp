// Ending signals: a flag set by the handler, blocked outside the one wait (ppoll) that opens them.
#include "platform/posix/signal_guard_posix.h"

#include <poll.h>
#include <sys/select.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform_features.h"

namespace questmoor {
namespace {

// The only state signal handlers touch; read after every wait.
volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t pendingResize = 0;
volatile std::sig_atomic_t pendingResume = 0;

extern "C" void noteSignal(int signalNumber) {
  pendingSignal = signalNumber;
}
extern "C" void noteResize(int) {
  pendingResize = 1;
}
extern "C" void noteResume(int) {
  pendingResume = 1;
}

}  // namespace

SignalGuard::SignalGuard() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal : endingSignals) sigaddset(&blocked, signal);
  sigaddset(&blocked, SIGWINCH);
  sigaddset(&blocked, SIGCONT);  // blocking it holds back the handler only, never the resume
  sigprocmask(SIG_BLOCK, &blocked, &savedMask_);
  waitMask_ = savedMask_;
  for (const int signal : endingSignals) sigdelset(&waitMask_, signal);
  sigdelset(&waitMask_, SIGWINCH);
  sigdelset(&waitMask_, SIGCONT);

  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < endingSignals.size(); ++i) {
    sigaction(endingSignals[i], nullptr, &savedActions_[i]);
    // Under nohup or `trap '' INT` the user asked for the signal to be ignored: it stays so.
    if (savedActions_[i].sa_handler == SIG_IGN) continue;
    sigaction(endingSignals[i], &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &savedPipeAction_);
  // Ours rather than the terminal library's: a resize is one more thing the wait wakes for.
  struct sigaction resize = action;
  resize.sa_handler = noteResize;
  sigaction(SIGWINCH, &resize, &savedResizeAction_);
  // After Ctrl-Z and `fg` the shell has put the keyboard back in its own mode: the wait wakes,
  // and whoever set a mode sets it again.
  struct sigaction resume = action;
  resume.sa_handler = noteResume;
  sigaction(SIGCONT, &resume, &savedResumeAction_);
}

SignalGuard::~SignalGuard() {
  for (std::size_t i = 0; i < endingSignals.size(); ++i)
    sigaction(endingSignals[i], &savedActions_[i], nullptr);
  sigaction(SIGPIPE, &savedPipeAction_, nullptr);
  sigaction(SIGWINCH, &savedResizeAction_, nullptr);
  sigaction(SIGCONT, &savedResumeAction_, nullptr);
  sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
}

void SignalGuard::throwIfSignalled() const {
  if (pendingSignal != 0) throw Interrupted{pendingSignal};
}

bool SignalGuard::takeResumed() const {
  if (pendingResume == 0) return false;
  pendingResume = 0;
  return true;
}

InputReady SignalGuard::waitForInput(int descriptor, std::chrono::milliseconds timeout) const {
  throwIfSignalled();
  pollfd waiting{descriptor, POLLIN, 0};
  timespec limit{};
  if (timeout.count() >= 0) {
    limit.tv_sec = static_cast<std::time_t>(timeout.count() / 1000);
    limit.tv_nsec = static_cast<long>(timeout.count() % 1000) * 1000000L;
  }
#if QUESTMOOR_HAVE_PPOLL
  const int ready = ::ppoll(&waiting, 1, timeout.count() >= 0 ? &limit : nullptr, &waitMask_);
#else
  // The same wait without ppoll: pselect opens the signals for its own length only, just as
  // atomically. A hang-up or an error shows as readable; the read then tells which.
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(descriptor, &readable);
  const int ready = ::pselect(descriptor + 1, &readable, nullptr, nullptr,
                              timeout.count() >= 0 ? &limit : nullptr, &waitMask_);
  if (ready > 0) waiting.revents = POLLIN;
#endif
  throwIfSignalled();
  if (pendingResize != 0) {
    pendingResize = 0;
    return InputReady::resized;
  }
  if (ready < 0) {
    // A resize or a resume interrupts the wait; the caller looks again. A poll that fails for
    // any other reason will not get better: the keyboard is gone.
    if (errno == EINTR) return InputReady::timeout;
    return InputReady::hangUp;
  }
  if (ready == 0) return InputReady::timeout;
  if ((waiting.revents & POLLIN) != 0) return InputReady::input;
  return InputReady::hangUp;  // POLLHUP, POLLERR or POLLNVAL with nothing left to read
}

}  // namespace questmoor
