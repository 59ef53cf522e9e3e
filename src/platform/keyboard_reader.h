// The keyboard of the POSIX backends (curses and the stream of a redirected run; the Windows
// console reads key events): bytes from an input channel decoded into keys, with the short wait
// after a lone Esc, ending signals and the end of input.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "console/input_channel.h"
#include "console/key_decoder.h"

namespace questmoor {

class KeyboardReader {
 public:
  explicit KeyboardReader(InputChannel& input);

  // The next key; without wait nothing when none is pending. Terminal reports are dropped here:
  // no screen sees one. Calls resized when the window
  // changed size while it waited. Throws "Input past end of file" once the input has ended (a
  // read of nothing, a hang-up, an I/O error) and every key before the end has been taken,
  // Interrupted as for SIGHUP when that input is a terminal, and Interrupted for an ending
  // signal.
  std::optional<Key> next(bool wait, const std::function<void()>& resized = {});

  // Forgets the keys typed ahead (a report under way is still taken whole).
  void discard();

  // The terminal was asked to mark pastes (see KeyDecoder::markPastes).
  void markPastes() { decoder_.markPastes(); }
  // A sequence the terminal sends for a key (see KeyDecoder::addSequence).
  void addKeySequence(std::string bytes, KeyName key) {
    decoder_.addSequence(std::move(bytes), key);
  }

 private:
  // Reads what arrives within timeout (negative: no limit); false when nothing came.
  bool fill(std::chrono::milliseconds timeout, const std::function<void()>& resized);
  // The next key the bytes so far hold at this moment, reports left out.
  std::optional<Key> decoded();

  InputChannel& input_;
  KeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace questmoor
