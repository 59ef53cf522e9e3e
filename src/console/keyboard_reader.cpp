// Reading the keyboard in large reads, so a long paste is taken in linear time.
#include "console/keyboard_reader.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "common/failure.h"
#include "console/escape_delay.h"

namespace questmoor {

KeyboardReader::KeyboardReader(int descriptor, const SignalGuard& signals)
    : descriptor_(descriptor), signals_(signals), escapeDelay_(escapeDelay()),
      terminal_(::isatty(descriptor) != 0) {}

bool KeyboardReader::fill(std::chrono::milliseconds timeout, const std::function<void()>& resized) {
  const InputReady ready = signals_.waitForInput(descriptor_, timeout);
  if (ready == InputReady::resized) {
    if (resized) resized();
    return false;
  }
  if (ready == InputReady::timeout) return false;
  std::array<char, 65536> bytes;
  const ssize_t got = ::read(descriptor_, bytes.data(), bytes.size());
  if (got > 0) {
    decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(got)));
    return true;
  }
  // Someone else made the input non-blocking, or a signal came: wait again, it is not the end.
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
  ended_ = true;
  return false;
}

std::optional<Key> KeyboardReader::next(bool wait, const std::function<void()>& resized) {
  for (;;) {
    if (auto key = decoder_.next(ended_)) return key;
    if (ended_) {
      if (!wait) return std::nullopt;
      // A terminal does not run out of keys: it was hung up (its window closed), which ends the
      // program as SIGHUP does, also where no SIGHUP arrives (ignored, or sent elsewhere).
      if (terminal_) throw Interrupted{SIGHUP};
      throw Failure(message::inputPastEndOfFile);
    }
    const bool holding = decoder_.holding();
    const auto timeout = !wait ? std::chrono::milliseconds(0)
                         : holding ? escapeDelay_
                                   : std::chrono::milliseconds(-1);
    const auto started = std::chrono::steady_clock::now();
    if (fill(timeout, resized) || ended_) continue;
    if (!wait) return std::nullopt;
    // The short wait is over (not cut short by a resize): a lone Esc is the Esc key.
    if (holding && std::chrono::steady_clock::now() - started >= escapeDelay_) {
      if (auto key = decoder_.next(true)) return key;
    }
  }
}

void KeyboardReader::discard() {
  if (::isatty(descriptor_)) ::tcflush(descriptor_, TCIFLUSH);
  while (decoder_.next(true)) {
  }
}

}  // namespace questmoor
