// The queue of undecoded keyboard bytes with their arrival times, trimmed in bulk.
#include "console/timed_bytes.h"

#include <algorithm>

namespace questmoor {

void TimedBytes::feed(std::string_view bytes, Time now) {
  if (bytes.empty()) return;
  buffer_.append(bytes);
  const std::size_t end = dropped_ + buffer_.size();
  if (!arrivals_.empty() && arrivals_.back().at == now) {
    arrivals_.back().end = end;
  } else {
    arrivals_.push_back({end, now});
  }
  lastArrival_ = now;
}

TimedBytes::Time TimedBytes::arrivalOf(std::size_t index) const {
  for (const Arrival& arrival : arrivals_) {
    if (arrival.end > dropped_ + start_ + index) return arrival.at;
  }
  return lastArrival_;
}

std::string_view TimedBytes::arrivedBefore(Time until) const {
  const std::string_view all = rest();
  std::size_t begin = dropped_ + start_;  // where the arrival looked at starts
  for (const Arrival& arrival : arrivals_) {
    if (arrival.at >= until) return all.substr(0, begin - (dropped_ + start_));
    begin = std::max(begin, arrival.end);
  }
  return all;
}

void TimedBytes::consume(std::size_t count) {
  start_ += count;
  while (!arrivals_.empty() && arrivals_.front().end <= dropped_ + start_) arrivals_.pop_front();
  // Drop what was decoded once it is most of the buffer: each byte is moved O(1) times.
  if (start_ == buffer_.size()) {
    dropped_ += buffer_.size();
    buffer_.clear();
    start_ = 0;
  } else if (start_ > 4096 && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    dropped_ += start_;
    start_ = 0;
  }
}

bool TimedBytes::waitedUntil(Time until, Time now) {
  pendingDeadline_ = until;
  return now == inputEnded || now >= until;
}

}  // namespace questmoor
