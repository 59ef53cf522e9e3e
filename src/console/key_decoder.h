// Bytes from a keyboard stream turned into keys, with no I/O: feed bytes with their time, take
// keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/escape_delay.h"
#include "console/key.h"

namespace questmoor {

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;
  // The time to decode at once the input has ended: every wait is over, nothing more comes.
  static constexpr Time inputEnded = Time::max();

  explicit KeyDecoder(std::chrono::milliseconds escapeDelay = defaultEscapeDelay,
                      std::chrono::milliseconds reportLimit = reportTimeLimit);

  // Bytes that arrived at now.
  void feed(std::string_view bytes, Time now);

  // One more sequence (starting with Esc) that stands for a key: what the terminal's own
  // description says its keys send, beyond the common forms every decoder knows.
  void addSequence(std::string bytes, KeyName key);

  // The next key complete at now. An Esc, a 0 or a character cut short is held back for the
  // escape delay after the last byte came; a terminal report whose start came together (Esc and
  // its introducer) is taken to its end for up to the report limit after its introducer, and
  // what comes later is keys again. Every report is one KeyName::ignored, and what the limit
  // cuts off is one more.
  std::optional<Key> next(Time now);

  // Bytes are held that may become a key once more arrive or the wait is over.
  bool holding() const { return start_ < buffer_.size() || swallowing_ != Swallowing::nothing; }
  // While holding, after next gave nothing: when the held bytes resolve if nothing more comes.
  std::optional<Time> deadline() const;

 private:
  enum class Swallowing : std::uint8_t { nothing, controlSequence, string, mouseBytes };

  std::optional<Key> escapeSequence(Time now);
  std::optional<Key> controlSequence(std::string_view rest, Time reportEnds, Time now);
  // Takes the bytes of the report under way; ignored once it has ended.
  std::optional<Key> swallow(Time now);
  std::optional<Key> startSwallowing(Swallowing what, std::size_t introducer, Time reportEnds,
                                     Time now);
  // The wait is over at until (or the input has ended); else nothing more happens before it.
  bool waitedUntil(Time until, Time now);
  bool waitedAfterLastByte(std::chrono::milliseconds wait, Time now) {
    return waitedUntil(lastArrival_ + wait, now);
  }
  // When the byte at buffer_[index] came.
  Time arrivalOf(std::size_t index) const;
  // The bytes not yet decoded that came before until: a report takes no byte that came later.
  std::string_view arrivedBefore(Time until) const;
  void consume(std::size_t count);

  struct Sequence {
    std::string bytes;
    KeyName key;
  };
  // The stream's bytes before end (counted from the first byte ever fed) came at a moment.
  struct Arrival {
    std::size_t end;
    Time at;
  };
  std::vector<Sequence> terminalSequences_;
  std::chrono::milliseconds escapeDelay_;
  std::chrono::milliseconds reportLimit_;
  std::string buffer_;
  std::size_t start_ =
      0;  // bytes before it are decoded; dropped in bulk, so a large paste is linear
  std::size_t dropped_ = 0;       // bytes of the stream dropped from the front of buffer_
  std::deque<Arrival> arrivals_;  // of the bytes from start_ on, oldest first
  Time lastArrival_{};
  Time pendingDeadline_{};  // when the held bytes resolve
  Swallowing swallowing_ = Swallowing::nothing;
  Time reportEnds_{};  // the report under way takes no byte that came at or after it
  std::size_t mouseBytesLeft_ = 0;
  // A string is kept whole from its Esc while it may turn out to be typed; its bytes from
  // start_ up to scanned_ hold no end and no Enter.
  bool stringKept_ = false;
  std::size_t scanned_ = 0;
  // When an Esc came that was released alone after the escape delay: a report whose Esc a slow
  // link sent apart may follow.
  std::optional<Time> loneEscapeAt_;
  bool afterCarriageReturn_ = false;
};

}  // namespace questmoor
