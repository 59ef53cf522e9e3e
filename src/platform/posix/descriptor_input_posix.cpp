// Reading keys from a descriptor: its modes for a redirected screen, reads, and the end of input.
#include "platform/posix/descriptor_input_posix.h"

#include <unistd.h>

#include <cerrno>

namespace questmoor {

DescriptorInput::DescriptorInput(int descriptor, KeyboardMode mode)
    : descriptor_(descriptor), terminal_(::isatty(descriptor) != 0) {
  termios settings{};
  if (mode == KeyboardMode::raw && terminal_ && ::tcgetattr(descriptor_, &settings) == 0) {
    savedKeyboard_ = settings;
    settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    settings.c_iflag &= static_cast<tcflag_t>(~IXON);  // Ctrl-S is a key, not a pause
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    rawKeyboard_ = settings;
    ::tcsetattr(descriptor_, TCSANOW, &settings);
  }
}

InputReady DescriptorInput::wait(std::chrono::milliseconds timeout) {
  const InputReady ready = signals_.waitForInput(descriptor_, timeout);
  // Stopped by Ctrl-Z, the shell gave the keyboard back its cooked mode (echo, whole lines);
  // once continued, keys must again come one by one, unechoed. The curses backend's library
  // does the same for its own mode.
  if (signals_.takeResumed() && rawKeyboard_ && savedKeyboard_)
    ::tcsetattr(descriptor_, TCSANOW, &*rawKeyboard_);
  return ready;
}

DescriptorInput::~DescriptorInput() {
  restore();
}

InputChannel::Read DescriptorInput::read(std::span<char> buffer) {
  const ssize_t got = ::read(descriptor_, buffer.data(), buffer.size());
  if (got > 0) return {static_cast<std::size_t>(got), false};
  // Someone else made the input non-blocking, or a signal came: wait again, it is not the end.
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return {0, false};
  return {0, true};
}

void DescriptorInput::discardTypeahead() {
  if (terminal_) ::tcflush(descriptor_, TCIFLUSH);
}

void DescriptorInput::restore() {
  if (savedKeyboard_) ::tcsetattr(descriptor_, TCSANOW, &*savedKeyboard_);
  savedKeyboard_.reset();
  rawKeyboard_.reset();
}

}  // namespace questmoor
