// Terminal reports taken whole: control sequences, mouse bytes and strings, each one ignored key,
// dropped as they come so that a report of any length holds little memory.
#include "console/report_rules.h"

#include <algorithm>

namespace questmoor {
namespace {

constexpr std::size_t mouseReportBytes = 3;
// A string is kept whole until it is this long, in case an Enter in it shows that a person typed
// it; nobody types this much within the report limit, so a longer one is a terminal's, dropped as
// it comes.
constexpr std::size_t longestKeptString = 1024;

}  // namespace

// Control sequences that end as only answers do: focus in and out (ESC [ I, ESC [ O), the cursor
// position (ESC [ row ; column R, which shares its form with a modified F3, a key that does
// nothing anyway), status (n), window (t), parameter (x) and mode ($ y) reports.
bool isReport(std::string_view parameters, char final) {
  if (parameters.empty()) return final == 'I' || final == 'O';
  if (final == 'y') return parameters.ends_with('$');
  return final == 'R' || final == 'n' || final == 't' || final == 'x';
}

std::optional<Key> ReportRules::begin(ReportKind kind, std::size_t introducer, Time ends,
                                      TimedBytes& bytes, Time now) {
  kind_ = kind;
  ends_ = ends;
  mouseBytesLeft_ = mouseReportBytes;
  stringKept_ = kind == ReportKind::string;
  scanned_ = stringKept_ ? introducer : 0;
  if (!stringKept_) bytes.consume(introducer);
  return take(bytes, now);
}

Key ReportRules::ended(std::size_t count, TimedBytes& bytes) {
  bytes.consume(count);
  kind_.reset();
  stringKept_ = false;
  scanned_ = 0;
  return key::ignored;
}

std::optional<Key> ReportRules::take(TimedBytes& bytes, Time now) {
  if (!kind_) return std::nullopt;
  const std::string_view rest = bytes.arrivedBefore(ends_);
  switch (*kind_) {
    case ReportKind::mouseBytes: {
      const std::size_t taken = std::min(rest.size(), mouseBytesLeft_);
      mouseBytesLeft_ -= taken;
      if (mouseBytesLeft_ == 0) return ended(taken, bytes);
      bytes.consume(taken);
      break;
    }
    case ReportKind::controlSequence: {
      std::size_t i = 0;
      while (i < rest.size() && isCsiParameter(rest[i])) ++i;
      if (i < rest.size()) return ended(isCsiFinal(rest[i]) ? i + 1 : i, bytes);
      bytes.consume(i);
      break;
    }
    case ReportKind::string:
      return takeString(rest, bytes, now);
  }
  // The rest never came within the limit: what came is dropped all the same, never read as
  // keys, and what comes after the limit is keys.
  if (bytes.waitedUntil(ends_, now)) return ended(scanned_, bytes);
  return std::nullopt;
}

std::optional<Key> ReportRules::takeString(std::string_view rest, TimedBytes& bytes, Time now) {
  // OSC, DCS, APC, PM and SOS strings (a title, a colour report) run to BEL or ESC \; CAN and
  // SUB cancel one, and an Esc that is not ESC \ ends it and starts what follows.
  for (std::size_t i = scanned_; i < rest.size(); ++i) {
    const char c = rest[i];
    // Esc and a letter, then another: a person typed Esc, then P or X and a word (Esc, "Paul"),
    // which are keys as they come; no terminal's string starts so.
    const bool typedWord = i == 2 && (rest[1] == 'P' || rest[1] == 'X') &&
                           ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    if ((c == '\r' || c == '\n' || typedWord) && stringKept_ && i <= longestKeptString) {
      // No terminal sends an Enter in a string: a person typed Esc and then these keys within
      // the escape delay (Esc, "Paul", Enter on a slow link). They are keys, from the Esc on.
      ended(0, bytes);
      bytes.consume(1);
      return key::escape;
    }
    if (c == '\a' || c == '\x18' || c == '\x1A') return ended(i + 1, bytes);
    if (c != escapeByte) continue;
    if (i + 1 == rest.size()) {  // perhaps the first half of ESC \: wait for the other
      scanned_ = i;
      if (bytes.waitedUntil(ends_, now)) return ended(i + 1, bytes);
      return std::nullopt;
    }
    return ended(rest[i + 1] == '\\' ? i + 2 : i, bytes);
  }
  scanned_ = rest.size();
  if (!stringKept_ || scanned_ > longestKeptString) {
    stringKept_ = false;
    bytes.consume(scanned_);
    scanned_ = 0;
  }
  if (bytes.waitedUntil(ends_, now)) return ended(scanned_, bytes);
  return std::nullopt;
}

}  // namespace questmoor
