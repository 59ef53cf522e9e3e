// Key decoding by tables of known sequences: CR/LF, arrows and page keys in their spellings,
// the PC's 0-and-scan-code pairs, Esc, terminal reports taken whole, and UTF-8 where a bad byte
// is one invalid key.
#include "console/key_decoder.h"

#include <algorithm>
#include <array>

#include "common/utf8.h"

namespace questmoor {
namespace {

constexpr char escapeByte = '\x1B';

struct KnownSequence {
  std::string_view bytes;  // after the Esc
  KeyName key;
};

// The forms terminals send, in normal and application cursor mode, and the VT220 editing keys.
constexpr std::array knownSequences{
    KnownSequence{"[A", KeyName::up},      KnownSequence{"[B", KeyName::down},
    KnownSequence{"[C", KeyName::right},   KnownSequence{"[D", KeyName::left},
    KnownSequence{"OA", KeyName::up},      KnownSequence{"OB", KeyName::down},
    KnownSequence{"OC", KeyName::right},   KnownSequence{"OD", KeyName::left},
    KnownSequence{"[H", KeyName::home},    KnownSequence{"[F", KeyName::end},
    KnownSequence{"OH", KeyName::home},    KnownSequence{"OF", KeyName::end},
    KnownSequence{"[1~", KeyName::home},   KnownSequence{"[4~", KeyName::end},
    KnownSequence{"[7~", KeyName::home},   KnownSequence{"[8~", KeyName::end},
    KnownSequence{"[5~", KeyName::pageUp}, KnownSequence{"[6~", KeyName::pageDown},
    KnownSequence{"OP", KeyName::help},    KnownSequence{"[11~", KeyName::help},
    KnownSequence{"[[A", KeyName::help},
};

struct ScanCode {
  char code;
  KeyName key;
};

// The PC keyboard's extended keys as a DOS program reads them: character 0, then the scan code.
// Scripts may pipe them (the README lists them); a 0 with any other byte after it is Ctrl-@ or
// Ctrl-Space alone, and the byte after it is a key of its own.
constexpr std::array scanCodes{
    ScanCode{'H', KeyName::up},    ScanCode{'P', KeyName::down},   ScanCode{'K', KeyName::left},
    ScanCode{'M', KeyName::right}, ScanCode{'I', KeyName::pageUp}, ScanCode{'Q', KeyName::pageDown},
    ScanCode{'G', KeyName::home},  ScanCode{'O', KeyName::end},    ScanCode{';', KeyName::help},
};

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM), ESC X (SOS): strings to BEL or ESC \.
bool isStringIntroducer(char c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}
// What follows Esc at the start of a control sequence or a string: only a terminal sends these
// two bytes together.
bool isReportIntroducer(char c) {
  return c == '[' || isStringIntroducer(c);
}
// ESC [ < (SGR mouse), ESC [ ? and ESC [ > and ESC [ = (device attributes, mode reports): the
// private forms that terminals answer in and no key uses.
bool isPrivateMarker(char c) {
  return c == '<' || c == '=' || c == '>' || c == '?';
}
constexpr std::size_t mouseReportBytes = 3;
// A string is kept whole until it is this long, in case an Enter in it shows that a person typed
// it; nobody types this much within the report limit, so a longer one is a terminal's, dropped as
// it comes.
constexpr std::size_t longestKeptString = 1024;
// No key's sequence is longer; a control sequence that is, is a report.
constexpr std::size_t longestKeySequence = 32;

bool isCsiParameter(char c) {
  return c >= 0x20 && c <= 0x3F;
}
bool isCsiFinal(char c) {
  return c >= 0x40 && c <= 0x7E;
}

// Control sequences that end as only answers do: focus in and out (ESC [ I, ESC [ O), the cursor
// position (ESC [ row ; column R, which shares its form with a modified F3, a key that does
// nothing anyway), status (n), window (t), parameter (x) and mode ($ y) reports.
bool isReport(std::string_view parameters, char final) {
  if (parameters.empty()) return final == 'I' || final == 'O';
  if (final == 'y') return parameters.ends_with('$');
  return final == 'R' || final == 'n' || final == 't' || final == 'x';
}

}  // namespace

KeyDecoder::KeyDecoder(std::chrono::milliseconds escapeDelay, std::chrono::milliseconds reportLimit)
    : escapeDelay_(escapeDelay), reportLimit_(std::max(reportLimit, escapeDelay)) {}

void KeyDecoder::feed(std::string_view bytes, Time now) {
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

void KeyDecoder::addSequence(std::string bytes, KeyName key) {
  if (bytes.size() < 2 || bytes[0] != escapeByte) return;
  terminalSequences_.push_back({std::move(bytes), key});
}

std::optional<KeyDecoder::Time> KeyDecoder::deadline() const {
  if (!holding()) return std::nullopt;
  return pendingDeadline_;
}

bool KeyDecoder::waitedUntil(Time until, Time now) {
  pendingDeadline_ = until;
  return now == inputEnded || now >= until;
}

KeyDecoder::Time KeyDecoder::arrivalOf(std::size_t index) const {
  for (const Arrival& arrival : arrivals_) {
    if (arrival.end > dropped_ + index) return arrival.at;
  }
  return lastArrival_;
}

std::string_view KeyDecoder::arrivedBefore(Time until) const {
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  std::size_t begin = dropped_ + start_;  // where the arrival looked at starts
  for (const Arrival& arrival : arrivals_) {
    if (arrival.at >= until) return rest.substr(0, begin - (dropped_ + start_));
    begin = std::max(begin, arrival.end);
  }
  return rest;
}

void KeyDecoder::consume(std::size_t count) {
  start_ += count;
  loneEscapeAt_.reset();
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

std::optional<Key> KeyDecoder::next(Time now) {
  while (holding()) {
    if (swallowing_ != Swallowing::nothing) return swallow(now);
    const std::string_view rest = std::string_view(buffer_).substr(start_);
    const char first = rest[0];
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (first == '\n') {  // CR LF is one Enter
        consume(1);
        continue;
      }
    }
    if (first == '\r' || first == '\n') {
      afterCarriageReturn_ = first == '\r';
      consume(1);
      return key::enter;
    }
    if (first == '\x7F' || first == '\b') {
      consume(1);
      return key::backspace;
    }
    if (first == '\0') {
      if (rest.size() < 2 && !waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
      if (rest.size() >= 2) {
        for (const ScanCode& known : scanCodes) {
          if (known.code == rest[1]) {
            consume(2);
            return Key{known.key};
          }
        }
      }
      consume(1);
      return key::ignored;
    }
    if (first == escapeByte) return escapeSequence(now);
    if (first == '[' && loneEscapeAt_ && arrivalOf(start_) - *loneEscapeAt_ < reportLimit_) {
      // A slow link sent a report's Esc apart from the rest, which came after the escape delay:
      // the Esc has acted, but a mouse or other private report after it is no key. A [ that a
      // person typed after Esc comes alone or with anything else.
      if (rest.size() < 2 && !waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
      if (rest.size() >= 2 && (rest[1] == 'M' || isPrivateMarker(rest[1]))) {
        return startSwallowing(
            rest[1] == 'M' ? Swallowing::mouseBytes : Swallowing::controlSequence, 2,
            arrivalOf(start_) + reportLimit_, now);
      }
    }
    const int length = utf8SequenceLength(rest);
    if (length == 0) {  // a character cut short
      if (!waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
      consume(1);
      return key::invalid;
    }
    if (length < 0) {  // one byte that starts no character: one key, never more
      consume(1);
      return key::invalid;
    }
    const char32_t character = decodeUtf8Sequence(rest, length);
    consume(static_cast<std::size_t>(length));
    return characterKey(character);
  }
  return std::nullopt;
}

std::optional<Key> KeyDecoder::escapeSequence(Time now) {
  const std::string_view held = std::string_view(buffer_).substr(start_);
  const auto loneEscape = [this]() {
    consume(1);
    return key::escape;
  };
  if (held.size() < 2) {
    if (!waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
    const Time at = arrivalOf(start_);
    consume(1);
    loneEscapeAt_ = at;
    return key::escape;
  }
  const char introducer = held[1];
  // A report's start: its rest may be late, but no later than the report limit after its
  // introducer; what comes after that is keys. An Esc typed alone does not wait for it.
  const bool report = isReportIntroducer(introducer);
  const Time reportEnds = report ? arrivalOf(start_ + 1) + reportLimit_ : Time{};
  const std::string_view rest = report ? arrivedBefore(reportEnds) : held;
  // The terminal's own sequences first (the longest that matches): some do not follow the
  // common form, such as F1 as Esc [ [ A on the Linux console.
  const Sequence* longest = nullptr;
  bool mayGrow = false;
  for (const Sequence& known : terminalSequences_) {
    if (rest.starts_with(known.bytes)) {
      if (longest == nullptr || known.bytes.size() > longest->bytes.size()) longest = &known;
    } else if (std::string_view(known.bytes).starts_with(rest)) {
      mayGrow = true;
    }
  }
  if (mayGrow &&
      !(report ? waitedUntil(reportEnds, now) : waitedAfterLastByte(escapeDelay_, now))) {
    return std::nullopt;
  }
  if (longest != nullptr) {
    const KeyName key = longest->key;
    consume(longest->bytes.size());
    return Key{key};
  }
  if (isStringIntroducer(introducer)) {
    // Kept from its Esc: an Enter inside makes it keys.
    swallowing_ = Swallowing::string;
    reportEnds_ = reportEnds;
    stringKept_ = true;
    scanned_ = 2;
    return swallow(now);
  }
  if (introducer == '[') return controlSequence(rest, reportEnds, now);
  if (introducer != 'O') return loneEscape();  // Alt and a key: Esc, then the key
  // ESC O and one byte: the application-mode arrows and F1 to F4.
  if (rest.size() < 3) {
    if (!waitedAfterLastByte(escapeDelay_, now)) return std::nullopt;
    return loneEscape();
  }
  if (!isCsiFinal(rest[2])) return loneEscape();
  const std::string_view sequence = rest.substr(1, 2);
  consume(3);
  for (const auto& known : knownSequences) {
    if (known.bytes == sequence) return Key{known.key};
  }
  return key::function;
}

std::optional<Key> KeyDecoder::controlSequence(std::string_view rest, Time reportEnds, Time now) {
  // ESC [ came together: a key's sequence or a terminal's report, taken whole however it is cut
  // within the report limit.
  if (rest.size() < 3) {
    if (!waitedUntil(reportEnds, now)) return std::nullopt;
    consume(rest.size());
    return key::ignored;
  }
  const char third = rest[2];
  // An X10 mouse report: three raw bytes follow, any of which may look like a key ("4").
  if (third == 'M') return startSwallowing(Swallowing::mouseBytes, 3, reportEnds, now);
  if (isPrivateMarker(third)) {
    return startSwallowing(Swallowing::controlSequence, 3, reportEnds, now);
  }
  if (third == '[') {  // the Linux console's F1 to F5: Esc [ [ A to E
    if (rest.size() < 4) {
      if (!waitedUntil(reportEnds, now)) return std::nullopt;
      consume(3);
      return key::ignored;
    }
    if (!isCsiFinal(rest[3])) {
      consume(3);  // cut short by a control byte: that byte is a key of its own
      return key::ignored;
    }
    const std::string_view sequence = rest.substr(1, 3);
    consume(4);
    for (const auto& known : knownSequences) {
      if (known.bytes == sequence) return Key{known.key};
    }
    return key::function;
  }
  std::size_t i = 2;
  while (i < rest.size() && isCsiParameter(rest[i])) ++i;
  if (i == rest.size()) {
    // Longer than any key: a report, taken as it comes, not held.
    if (i > longestKeySequence) {
      return startSwallowing(Swallowing::controlSequence, i, reportEnds, now);
    }
    if (!waitedUntil(reportEnds, now)) return std::nullopt;
    consume(i);
    return key::ignored;
  }
  if (!isCsiFinal(rest[i])) {
    consume(i);  // cut short by a control byte (Esc, Enter): that byte is a key of its own
    return key::ignored;
  }
  const std::string_view parameters = rest.substr(2, i - 2);
  const std::string_view sequence = rest.substr(1, i);
  const char final = rest[i];
  consume(i + 1);
  if (i + 1 > longestKeySequence || isReport(parameters, final)) return key::ignored;
  for (const auto& known : knownSequences) {
    if (known.bytes == sequence) return Key{known.key};
  }
  // Another function key (Ctrl-Right, F5, ...): one key that does nothing, never Esc and letters.
  return key::function;
}

std::optional<Key> KeyDecoder::startSwallowing(Swallowing what, std::size_t introducer,
                                               Time reportEnds, Time now) {
  consume(introducer);
  swallowing_ = what;
  reportEnds_ = reportEnds;
  mouseBytesLeft_ = mouseReportBytes;
  stringKept_ = false;
  scanned_ = 0;
  return swallow(now);
}

std::optional<Key> KeyDecoder::swallow(Time now) {
  // The bytes are dropped as they come (a string once it is too long to be typed), so a report
  // of any length holds little memory; the report is one ignored key when it ends.
  const std::string_view rest = arrivedBefore(reportEnds_);
  const auto ended = [this](std::size_t count) {
    consume(count);
    swallowing_ = Swallowing::nothing;
    stringKept_ = false;
    scanned_ = 0;
    return key::ignored;
  };
  switch (swallowing_) {
    case Swallowing::mouseBytes: {
      const std::size_t taken = std::min(rest.size(), mouseBytesLeft_);
      mouseBytesLeft_ -= taken;
      if (mouseBytesLeft_ == 0) return ended(taken);
      consume(taken);
      break;
    }
    case Swallowing::controlSequence: {
      std::size_t i = 0;
      while (i < rest.size() && isCsiParameter(rest[i])) ++i;
      if (i < rest.size()) return ended(isCsiFinal(rest[i]) ? i + 1 : i);
      consume(i);
      break;
    }
    case Swallowing::string: {
      // OSC, DCS, APC, PM and SOS strings (a title, a colour report) run to BEL or ESC \; CAN
      // and SUB cancel one, and an Esc that is not ESC \ ends it and starts what follows.
      for (std::size_t i = scanned_; i < rest.size(); ++i) {
        const char c = rest[i];
        if ((c == '\r' || c == '\n') && stringKept_ && i <= longestKeptString) {
          // No terminal sends an Enter in a string: a person typed Esc and then these keys
          // within the escape delay (Esc, "Paul", Enter on a slow link). They are keys.
          swallowing_ = Swallowing::nothing;
          stringKept_ = false;
          scanned_ = 0;
          consume(1);
          return key::escape;
        }
        if (c == '\a' || c == '\x18' || c == '\x1A') return ended(i + 1);
        if (c != escapeByte) continue;
        if (i + 1 == rest.size()) {  // perhaps the first half of ESC \: wait for the other
          scanned_ = i;
          if (waitedUntil(reportEnds_, now)) return ended(i + 1);
          return std::nullopt;
        }
        return ended(rest[i + 1] == '\\' ? i + 2 : i);
      }
      scanned_ = rest.size();
      if (!stringKept_ || scanned_ > longestKeptString) {
        stringKept_ = false;
        consume(scanned_);
        scanned_ = 0;
      }
      break;
    }
    case Swallowing::nothing:
      return std::nullopt;
  }
  // The rest never came within the limit: what came is dropped all the same, never read as
  // keys, and what comes after the limit is keys.
  if (waitedUntil(reportEnds_, now)) return ended(scanned_);
  return std::nullopt;
}

}  // namespace questmoor
