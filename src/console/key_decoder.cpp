// The key decoder: single bytes, UTF-8 (a bad byte is one invalid key) and Esc's sequences,
// over the timed byte queue, the key sequences and the report rules.
#include "console/key_decoder.h"

#include <algorithm>

#include "common/utf8.h"

namespace questmoor {

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeDelay, std::chrono::milliseconds reportLimit)
    : escapeDelay_(escapeDelay), reports_(std::max(reportLimit, escapeDelay)) {}

void KeyDecoder::feed(std::string_view bytes, Time now) {
  bytes_.feed(bytes, now);
}

void KeyDecoder::addSequence(std::string bytes, KeyName key) {
  terminalSequences_.add(std::move(bytes), key);
}

std::optional<KeyDecoder::Time> KeyDecoder::deadline() const {
  if (!holding()) return std::nullopt;
  return bytes_.deadline();
}

std::optional<Key> KeyDecoder::next(Time now) {
  while (holding()) {
    if (reports_.underWay()) return reports_.take(bytes_, now);
    const std::string_view rest = bytes_.rest();
    const char first = rest[0];
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (first == '\n') {  // CR LF is one Enter
        bytes_.consume(1);
        continue;
      }
    }
    if (first == '\r' || first == '\n') {
      afterCarriageReturn_ = first == '\r';
      bytes_.consume(1);
      return key::enter;
    }
    if (first == '\x7F' || first == '\b') {
      bytes_.consume(1);
      return key::backspace;
    }
    if (first == '\0') {
      if (rest.size() < 2 && !bytes_.waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
      if (rest.size() >= 2) {
        if (const auto scanned = scanCodeKey(rest[1])) {
          bytes_.consume(2);
          return Key{*scanned};
        }
      }
      bytes_.consume(1);
      return key::ignored;
    }
    if (first == escapeByte) return escapeSequence(now);
    if (first == '[' && reports_.followsLoneEscape(bytes_)) {
      // A slow link sent a report's Esc apart from the rest, which came after the escape delay:
      // the Esc has acted, but a mouse or other private report after it is no key. A [ that a
      // person typed after Esc comes alone or with anything else.
      if (rest.size() < 2 && !bytes_.waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
      if (rest.size() >= 2 && (rest[1] == 'M' || isPrivateMarker(rest[1]))) {
        return reports_.begin(rest[1] == 'M' ? ReportKind::mouseBytes : ReportKind::controlSequence,
                              2, reports_.endsAt(bytes_.arrivalOf(0)), bytes_, now);
      }
    }
    const int length = utf8SequenceLength(rest);
    if (length == 0) {  // a character cut short
      if (!bytes_.waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
      bytes_.consume(1);
      return key::invalid;
    }
    if (length < 0) {  // one byte that starts no character: one key, never more
      bytes_.consume(1);
      return key::invalid;
    }
    const char32_t character = decodeUtf8Sequence(rest, length);
    bytes_.consume(static_cast<std::size_t>(length));
    return characterKey(character);
  }
  return std::nullopt;
}

std::optional<Key> KeyDecoder::escapeSequence(Time now) {
  const std::string_view held = bytes_.rest();
  if (held.size() < 2) {
    if (!bytes_.waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
    const Time at = bytes_.arrivalOf(0);
    bytes_.consume(1);
    reports_.escapeReleasedAlone(at, bytes_);
    return key::escape;
  }
  const char introducer = held[1];
  // A report's start: its rest may be late, but no later than the report limit after its
  // introducer; what comes after that is keys. An Esc typed alone does not wait for it.
  const bool report = isReportIntroducer(introducer);
  const Time reportEnds = report ? reports_.endsAt(bytes_.arrivalOf(1)) : Time{};
  const std::string_view rest = report ? bytes_.arrivedBefore(reportEnds) : held;
  // The terminal's own sequences first (the longest that matches): some do not follow the
  // common form, such as F1 as Esc [ [ A on the Linux console.
  const TerminalSequences::Match own = terminalSequences_.match(rest);
  if (own.mayGrow && !(report ? bytes_.waitedUntil(reportEnds, now)
                              : bytes_.waitedAfterLastByte(escapeDelay_, now))) {
    return std::nullopt;
  }
  if (own.length > 0) {
    bytes_.consume(own.length);
    return Key{own.key};
  }
  // Kept from its Esc: an Enter inside makes it keys.
  if (isStringIntroducer(introducer)) {
    return reports_.begin(ReportKind::string, 2, reportEnds, bytes_, now);
  }
  if (introducer == '[') return controlSequence(rest, reportEnds, now);
  const SequenceReading reading =
      introducer == 'O' ? readSingleShift(rest)
                        : SequenceReading{SequenceReading::Is::key, 1, key::escape};  // Alt-x
  if (reading.is == SequenceReading::Is::incomplete &&
      !bytes_.waitedAfterLastByte(escapeDelay_, now)) {
    return std::nullopt;
  }
  bytes_.consume(reading.length);
  return reading.key;
}

std::optional<Key> KeyDecoder::controlSequence(std::string_view rest, Time reportEnds, Time now) {
  // ESC [ came together: a key's sequence or a terminal's report, taken whole however it is cut
  // within the report limit.
  const SequenceReading reading = readControlSequence(rest);
  switch (reading.is) {
    case SequenceReading::Is::incomplete:
      if (!bytes_.waitedUntil(reportEnds, now)) return std::nullopt;
      break;
    case SequenceReading::Is::key:
      break;
    case SequenceReading::Is::report:
      return reports_.begin(ReportKind::controlSequence, reading.length, reportEnds, bytes_, now);
    case SequenceReading::Is::mouseReport:
      return reports_.begin(ReportKind::mouseBytes, reading.length, reportEnds, bytes_, now);
  }
  bytes_.consume(reading.length);
  return reading.key;
}

}  // namespace questmoor
