// A paste between the terminal's markers (ESC [ 200 ~ ... ESC [ 201 ~): its first line, no more.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "console/key.h"
#include "console/timed_bytes.h"

namespace questmoor {

inline constexpr std::string_view pasteStartMarker = "\x1B[200~";
inline constexpr std::string_view pasteEndMarker = "\x1B[201~";

// The paste under way once its start marker was taken. Its first line comes as pasted keys, each
// character one and its line end one; the rest of the paste, to its end marker, is dropped, so
// no line of a paste is ever taken as the keys it spells.
class BracketedPaste {
 public:
  using Time = TimedBytes::Time;

  bool underWay() const { return underWay_; }
  void begin() {
    underWay_ = true;
    lineEnded_ = false;
  }
  // The next pasted key from bytes; nothing when the bytes are used up or the paste has ended
  // (underWay tells which). A character or an end marker cut short waits for its rest until
  // wait after the last byte.
  std::optional<Key> take(TimedBytes& bytes, Time now, std::chrono::milliseconds wait);

 private:
  bool underWay_ = false;
  bool lineEnded_ = false;
};

}  // namespace questmoor
