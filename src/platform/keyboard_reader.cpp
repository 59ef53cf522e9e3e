// Reading the keyboard in large reads, so a long paste is taken in linear time.
#include "platform/keyboard_reader.h"

#include <array>
#include <cerrno>

#include "common/failure.h"
#include "console/escape_delay.h"
#include "console/interrupted.h"

namespace questmoor {

KeyboardReader::KeyboardReader(InputChannel& input) : input_(input), escapeDelay_(escapeDelay()) {}

bool KeyboardReader::fill(std::chrono::milliseconds timeout, const std::function<void()>& resized) {
  const InputReady ready = input_.wait(timeout);
  if (ready == InputReady::resized) {
    if (resized) resized();
    return false;
  }
  if (ready == InputReady::timeout) return false;
  std::array<char, 65536> bytes;
  const InputChannel::Read got = input_.read(bytes);
  if (got.count > 0) {
    decoder_.feed(std::string_view(bytes.data(), got.count));
    return true;
  }
  ended_ = got.ended;
  return false;
}

std::optional<Key> KeyboardReader::next(bool wait, const std::function<void()>& resized) {
  for (;;) {
    if (auto key = decoder_.next(ended_)) return key;
    if (ended_) {
      if (!wait) return std::nullopt;
      // A terminal does not run out of keys: it was hung up (its window closed), which ends the
      // program as SIGHUP does, also where no SIGHUP arrives (ignored, or sent elsewhere).
      if (input_.isTerminal()) throw Interrupted{signal_number::hangUp};
      throw Failure(message::inputPastEndOfFile);
    }
    const bool holding = decoder_.holding();
    const auto timeout = !wait     ? std::chrono::milliseconds(0)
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
  input_.discardTypeahead();
  while (decoder_.next(true)) {
  }
}

}  // namespace questmoor
