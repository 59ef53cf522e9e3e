// Terminal reports: which bytes start and end one, and the report under way, taken whole.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key.h"
#include "console/timed_bytes.h"

namespace questmoor {

inline constexpr char escapeByte = '\x1B';

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM), ESC X (SOS): strings to BEL or ESC \.
constexpr bool isStringIntroducer(char c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}
// What follows Esc at the start of a control sequence or a string: only a terminal sends these
// two bytes together.
constexpr bool isReportIntroducer(char c) {
  return c == '[' || isStringIntroducer(c);
}
// ESC [ < (SGR mouse), ESC [ ? and ESC [ > and ESC [ = (device attributes, mode reports): the
// private forms that terminals answer in and no key uses.
constexpr bool isPrivateMarker(char c) {
  return c == '<' || c == '=' || c == '>' || c == '?';
}
constexpr bool isCsiParameter(char c) {
  return c >= 0x20 && c <= 0x3F;
}
constexpr bool isCsiFinal(char c) {
  return c >= 0x40 && c <= 0x7E;
}
// A control sequence of these parameters and final byte is an answer, never a key.
bool isReport(std::string_view parameters, char final);

enum class ReportKind : std::uint8_t { controlSequence, string, mouseBytes };

// The report under way, from its introducer to its end or its limit, and the head of a sequence
// cut by a slow link, whose rest may follow.
class ReportRules {
 public:
  using Time = TimedBytes::Time;

  explicit ReportRules(std::chrono::milliseconds limit) : limit_(limit) {}

  // When a report whose introducer came at introducerAt stops taking bytes.
  Time endsAt(Time introducerAt) const { return introducerAt + limit_; }

  bool underWay() const { return kind_.has_value(); }
  // A report starts with its introducer, the first introducer bytes of bytes' rest: consumed,
  // except a string's, which is kept from its Esc while an Enter in it may show it was typed.
  // Then taken as far as it has come.
  std::optional<Key> begin(ReportKind kind, std::size_t introducer, Time ends, TimedBytes& bytes,
                           Time now);
  // Takes the bytes of the report under way; one KeyName::ignored once it has ended.
  std::optional<Key> take(TimedBytes& bytes, Time now);

  // Where a slow link may have cut a sequence, its head already taken: an Esc released alone
  // after the escape delay, or an ESC [ whose wait for its rest ran out.
  enum class Cut : std::uint8_t { loneEscape, timedOutIntroducer };
  // The head was taken (bytes has just decoded it) at or until the moment at.
  void headTaken(Cut cut, Time at, const TimedBytes& bytes) {
    cut_ = CutHead{cut, at, bytes.decoded()};
  }
  // The next byte of bytes comes right after such a head, within the limit.
  bool followsCut(Cut cut, const TimedBytes& bytes) const {
    return cut_ && cut_->cut == cut && cut_->decodedAfter == bytes.decoded() &&
           bytes.arrivalOf(0) - cut_->at < limit_;
  }

 private:
  // The report's end: its bytes are taken, and the rules are ready for the next.
  Key ended(std::size_t count, TimedBytes& bytes);
  std::optional<Key> takeString(std::string_view rest, TimedBytes& bytes, Time now);

  struct CutHead {
    Cut cut;
    Time at;
    std::size_t decodedAfter;  // where the stream stood once it was decoded
  };

  std::chrono::milliseconds limit_;
  std::optional<ReportKind> kind_;
  Time ends_{};  // the report under way takes no byte that came at or after it
  std::size_t mouseBytesLeft_ = 0;
  // A string is kept whole from its Esc while it may turn out to be typed; its bytes from the
  // rest's start up to scanned_ hold no end and no Enter.
  bool stringKept_ = false;
  std::size_t scanned_ = 0;
  std::optional<CutHead> cut_;
};

}  // namespace questmoor
