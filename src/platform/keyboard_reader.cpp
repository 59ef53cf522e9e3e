// Reading the keyboard in large reads, so a long paste is taken in linear time.
#include "platform/keyboard_reader.h"

#include <algorithm>
#include <array>

#include "common/failure.h"
#include "console/escape_delay.h"
#include "console/interrupted.h"

namespace questmoor {

KeyboardReader::KeyboardReader(InputChannel& input) : input_(input), decoder_(escapeDelay()) {}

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
    decoder_.feed(std::string_view(bytes.data(), got.count), KeyDecoder::Clock::now());
    return true;
  }
  ended_ = got.ended;
  return false;
}

std::optional<Key> KeyboardReader::decoded() {
  const auto now = ended_ ? KeyDecoder::inputEnded : KeyDecoder::Clock::now();
  while (auto key = decoder_.next(now)) {
    // A terminal report (a click, a focus change, a colour reply) is no key, for any screen.
    if (!key->is(KeyName::ignored)) return key;
  }
  return std::nullopt;
}

std::optional<Key> KeyboardReader::next(bool wait, const std::function<void()>& resized) {
  for (bool polled = false;; polled = true) {
    if (auto key = decoded()) return key;
    if (ended_) {
      if (!wait) return std::nullopt;
      // A terminal does not run out of keys: it was hung up (its window closed), which ends the
      // program as SIGHUP does, also where no SIGHUP arrives (ignored, or sent elsewhere).
      if (input_.isTerminal()) throw Interrupted{signal_number::hangUp};
      throw Failure(message::inputPastEndOfFile);
    }
    if (!wait && polled) return std::nullopt;
    // Held bytes (a lone Esc, a report cut short) resolve at the decoder's deadline: the wait
    // ends there, or with new bytes or a resize, and the loop decodes again.
    auto timeout = std::chrono::milliseconds(wait ? -1 : 0);
    if (const auto deadline = decoder_.deadline(); wait && deadline) {
      timeout = std::max(std::chrono::milliseconds(1), std::chrono::ceil<std::chrono::milliseconds>(
                                                           *deadline - KeyDecoder::Clock::now()));
    }
    fill(timeout, resized);
  }
}

void KeyboardReader::discard() {
  input_.discardTypeahead();
  // The keys complete now go; a report under way stays, so that its late rest is still taken
  // whole rather than as keys.
  const auto now = ended_ ? KeyDecoder::inputEnded : KeyDecoder::Clock::now();
  while (decoder_.next(now)) {
  }
}

}  // namespace questmoor
