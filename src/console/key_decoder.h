// Bytes from a keyboard stream turned into keys, with no I/O: feed bytes, take keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace questmoor {

class KeyDecoder {
 public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }

  // One more sequence (starting with Esc) that stands for a key: what the terminal's own
  // description says its keys send, beyond the common forms every decoder knows.
  void addSequence(std::string bytes, KeyName key);

  // The next complete key. An Esc or a character cut short is held back while more bytes may
  // still complete it; with settle (the short wait for them is over, or the input has ended)
  // it is resolved: a lone Esc is the Esc key, a cut character one invalid key.
  std::optional<Key> next(bool settle);

  // Bytes are held that may become a key once more arrive or the wait is over.
  bool holding() const { return start_ < buffer_.size(); }

 private:
  std::optional<Key> escapeSequence(bool settle);
  std::optional<Key> terminalString(bool settle);
  void consume(std::size_t count);

  struct Sequence {
    std::string bytes;
    KeyName key;
  };
  std::vector<Sequence> terminalSequences_;
  std::string buffer_;
  std::size_t start_ =
      0;  // bytes before it are decoded; dropped in bulk, so a large paste is linear
  bool afterCarriageReturn_ = false;
};

}  // namespace questmoor
