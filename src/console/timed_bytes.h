// The keyboard's bytes not yet decoded, each with the moment it came, and when held ones resolve.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace questmoor {

class TimedBytes {
 public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;
  // The time to decode at once the input has ended: every wait is over, nothing more comes.
  static constexpr Time inputEnded = Time::max();

  // Bytes that arrived at now.
  void feed(std::string_view bytes, Time now);

  // The bytes not yet decoded, oldest first.
  std::string_view rest() const { return std::string_view(buffer_).substr(start_); }
  bool empty() const { return start_ == buffer_.size(); }
  // When the byte at rest()[index] came.
  Time arrivalOf(std::size_t index) const;
  // The bytes not yet decoded that came before until: a report takes no byte that came later.
  std::string_view arrivedBefore(Time until) const;
  // The first count bytes of rest() are decoded.
  void consume(std::size_t count);
  // How many bytes have been decoded since the first ever fed: a moment in the stream.
  std::size_t decoded() const { return dropped_ + start_; }

  // The wait is over at until (or the input has ended); else nothing more happens before it,
  // which deadline() tells.
  bool waitedUntil(Time until, Time now);
  bool waitedAfterLastByte(std::chrono::milliseconds wait, Time now) {
    return waitedUntil(lastArrival_ + wait, now);
  }
  // When the held bytes resolve if nothing more comes (the last wait not yet over).
  Time deadline() const { return pendingDeadline_; }

 private:
  // The stream's bytes before end (counted from the first byte ever fed) came at a moment.
  struct Arrival {
    std::size_t end;
    Time at;
  };
  std::string buffer_;
  // Bytes before it are decoded; dropped in bulk, so a large paste is linear.
  std::size_t start_ = 0;
  std::size_t dropped_ = 0;       // bytes of the stream dropped from the front of buffer_
  std::deque<Arrival> arrivals_;  // of the bytes from start_ on, oldest first
  Time lastArrival_{};
  Time pendingDeadline_{};
};

}  // namespace questmoor
