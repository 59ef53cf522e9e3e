// The key decoder: single bytes, UTF-8 (a bad byte is one invalid key) and Esc's sequences,
// over the timed byte queue, the key sequences and the report rules.
#include "console/key_decoder.h"

#include <algorithm>

#include "common/utf8.h"

namespace questmoor {

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeDelay, std::chrono::milliseconds reportLimit)
    : escapeDelay_(escapeDelay),
      reportLimit_(std::max(reportLimit, escapeDelay)),
      reports_(reportLimit_) {}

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
    if (paste_.underWay()) {
      if (auto key = paste_.take(bytes_, now, reportLimit_)) return key;
      if (paste_.underWay()) return std::nullopt;
      continue;
    }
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
    if (auto tail = tailOfCutSequence(now)) return *tail;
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
    reports_.headTaken(ReportRules::Cut::loneEscape, at, bytes_);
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

std::optional<std::optional<Key>> KeyDecoder::tailOfCutSequence(Time now) {
  using Cut = ReportRules::Cut;
  const std::string_view rest = bytes_.rest();
  const char first = rest[0];
  if (first == '[' && reports_.followsCut(Cut::loneEscape, bytes_)) {
    // A slow link sent a sequence's Esc apart from the rest, which came after the escape delay:
    // the Esc has acted, but the rest of a key's sequence or a report is no key ("4" of End's
    // ESC [ 4 ~ is no Exit). A [ that a person typed after Esc comes alone.
    if (rest.size() < 2 && !bytes_.waitedAfterLastByte(escapeDelay_, now)) {
      return std::optional<Key>{};
    }
    if (rest.size() >= 2 && (isCsiParameter(rest[1]) || isCsiFinal(rest[1]))) {
      const Time ends = reports_.endsAt(bytes_.arrivalOf(0));
      if (rest[1] == 'M') return reports_.begin(ReportKind::mouseBytes, 2, ends, bytes_, now);
      return reports_.begin(ReportKind::controlSequence, 1, ends, bytes_, now);
    }
  }
  // ESC O and a capital (an arrow, F1 to F4 in application mode) cut after the Esc, its two
  // bytes together; a person typing O and a letter sends them apart.
  if (first == 'O' && rest.size() >= 2 && rest[1] >= 'A' && rest[1] <= 'Z' &&
      bytes_.arrivalOf(1) == bytes_.arrivalOf(0) && reports_.followsCut(Cut::loneEscape, bytes_)) {
    bytes_.consume(2);
    return std::optional<Key>{key::ignored};
  }
  // A report's ESC [ waited for its rest in vain, and the rest came late: a private report
  // (device attributes) is still no key.
  if (isPrivateMarker(first) && reports_.followsCut(Cut::timedOutIntroducer, bytes_)) {
    return reports_.begin(ReportKind::controlSequence, 0, reports_.endsAt(bytes_.arrivalOf(0)),
                          bytes_, now);
  }
  return std::nullopt;
}

std::optional<Key> KeyDecoder::controlSequence(std::string_view rest, Time reportEnds, Time now) {
  // ESC [ came together: a key's sequence or a terminal's report, taken whole however it is cut
  // within the report limit.
  const SequenceReading reading = readControlSequence(rest);
  switch (reading.is) {
    case SequenceReading::Is::incomplete:
      if (!bytes_.waitedUntil(reportEnds, now)) return std::nullopt;
      if (reading.length == 2) {  // ESC [ alone: a report's rest may still come, late
        bytes_.consume(2);
        reports_.headTaken(ReportRules::Cut::timedOutIntroducer, reportEnds, bytes_);
        return key::ignored;
      }
      break;
    case SequenceReading::Is::key:
      if (pasteMarked_ && rest.starts_with(pasteStartMarker)) {
        bytes_.consume(pasteStartMarker.size());
        paste_.begin();
        return next(now);
      }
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
