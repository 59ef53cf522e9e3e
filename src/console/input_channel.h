// Where a keyboard's bytes come from: a descriptor on POSIX, a pipe, file or console on Windows.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>

namespace questmoor {

enum class InputReady { input, timeout, resized, hangUp };

class InputChannel {
 public:
  virtual ~InputChannel() = default;

  // Waits until bytes can be read (or the input has ended), the timeout passes (negative: no
  // limit), or the window changes size. Throws Interrupted for an ending signal.
  virtual InputReady wait(std::chrono::milliseconds timeout) = 0;

  struct Read {
    std::size_t count = 0;  // bytes read; none and not ended: nothing yet, wait again
    bool ended = false;     // the input has ended (a read of nothing, a hang-up, an I/O error)
  };
  virtual Read read(std::span<char> buffer) = 0;

  // The bytes come from a terminal, which does not run out of keys but is hung up.
  virtual bool isTerminal() const = 0;
  // Forgets what the terminal holds typed ahead.
  virtual void discardTypeahead() {}
  // Gives the keyboard back the modes it had (the program is ending).
  virtual void restore() {}
};

}  // namespace questmoor
