// Bytes from a keyboard stream turned into keys, with no I/O: feed bytes, take keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace questmoor {

class KeyDecoder {
 public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }

  // The next complete key. An Esc or a character cut short is held back while more bytes may
  // still complete it; with settle (the short wait for them is over, or the input has ended)
  // it is resolved: a lone Esc is the Esc key.
  std::optional<std::string> next(bool settle);

  // Bytes are held that may become a key once more arrive or the wait is over.
  bool holding() const { return !buffer_.empty(); }

 private:
  // The key an escape sequence stands for; an empty string for a sequence that is dropped.
  std::optional<std::string> escapeSequence(bool settle);

  std::string buffer_;
  bool afterCarriageReturn_ = false;
};

}  // namespace questmoor
