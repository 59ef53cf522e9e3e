// Bytes from a keyboard stream turned into keys, with no I/O: feed bytes with their time, take
// keys.
#pragma once

#include <chrono>
#include <cstdint>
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
  // its introducer) is taken to its end, however late that comes, for up to the report limit of
  // silence. Every report is one KeyName::ignored, and what a limit cuts off is one more.
  std::optional<Key> next(Time now);

  // Bytes are held that may become a key once more arrive or the wait is over.
  bool holding() const { return start_ < buffer_.size() || swallowing_ != Swallowing::nothing; }
  // While holding, after next gave nothing: when the held bytes resolve if nothing more comes.
  std::optional<Time> deadline() const;

 private:
  enum class Swallowing : std::uint8_t { nothing, controlSequence, string, mouseBytes };

  std::optional<Key> escapeSequence(Time now);
  std::optional<Key> controlSequence(Time now);
  // Takes the bytes of the report under way; ignored once it has ended.
  std::optional<Key> swallow(Time now);
  std::optional<Key> startSwallowing(Swallowing what, std::size_t introducer, Time now);
  // The wait after the last byte is over; else nothing more happens until the deadline.
  bool waited(std::chrono::milliseconds wait, Time now);
  void consume(std::size_t count);

  struct Sequence {
    std::string bytes;
    KeyName key;
  };
  std::vector<Sequence> terminalSequences_;
  std::chrono::milliseconds escapeDelay_;
  std::chrono::milliseconds reportLimit_;
  std::string buffer_;
  std::size_t start_ =
      0;  // bytes before it are decoded; dropped in bulk, so a large paste is linear
  Time lastArrival_{};
  std::chrono::milliseconds pendingWait_{0};  // the wait the held bytes are in
  Swallowing swallowing_ = Swallowing::nothing;
  std::size_t mouseBytesLeft_ = 0;
  bool afterCarriageReturn_ = false;
};

}  // namespace questmoor
