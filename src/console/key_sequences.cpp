// Key sequences by tables: arrows and page keys in their spellings, the PC's scan codes, and the
// form of a control sequence that tells a key's from a report's.
#include "console/key_sequences.h"

#include <array>

#include "console/report_rules.h"

namespace questmoor {
namespace {

struct KnownSequence {
  std::string_view bytes;  // after the Esc
  KeyName key;
};

// The forms terminals send, in normal and application cursor mode, and the VT220 editing keys.
constexpr std::array knownSequences{
    KnownSequence{"[A", KeyName::up},
    KnownSequence{"[B", KeyName::down},
    KnownSequence{"[C", KeyName::right},
    KnownSequence{"[D", KeyName::left},
    KnownSequence{"OA", KeyName::up},
    KnownSequence{"OB", KeyName::down},
    KnownSequence{"OC", KeyName::right},
    KnownSequence{"OD", KeyName::left},
    KnownSequence{"[H", KeyName::home},
    KnownSequence{"[F", KeyName::end},
    KnownSequence{"OH", KeyName::home},
    KnownSequence{"OF", KeyName::end},
    KnownSequence{"[1~", KeyName::home},
    KnownSequence{"[4~", KeyName::end},
    KnownSequence{"[7~", KeyName::home},
    KnownSequence{"[8~", KeyName::end},
    KnownSequence{"[5~", KeyName::pageUp},
    KnownSequence{"[6~", KeyName::pageDown},
    KnownSequence{"OP", KeyName::help},
    KnownSequence{"[11~", KeyName::help},
    KnownSequence{"[[A", KeyName::help},
    // Esc as a terminal left in the kitty keyboard protocol sends it.
    KnownSequence{"[27u", KeyName::escape},
    KnownSequence{"[27;1u", KeyName::escape},
};

// A known sequence's key; another function key (Ctrl-Right, F5, ...) is one key that does
// nothing, never Esc and letters.
Key knownKey(std::string_view afterEscape) {
  for (const auto& known : knownSequences) {
    if (known.bytes == afterEscape) return Key{known.key};
  }
  return key::function;
}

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

// No key's sequence is longer; a control sequence that is, is a report.
constexpr std::size_t longestKeySequence = 32;

using Is = SequenceReading::Is;

}  // namespace

std::optional<KeyName> scanCodeKey(char code) {
  for (const ScanCode& known : scanCodes) {
    if (known.code == code) return known.key;
  }
  return std::nullopt;
}

SequenceReading readControlSequence(std::string_view bytes) {
  if (bytes.size() < 3) return {Is::incomplete, bytes.size()};
  const char third = bytes[2];
  // An X10 mouse report: three raw bytes follow, any of which may look like a key ("4").
  if (third == 'M') return {Is::mouseReport, 3};
  if (isPrivateMarker(third)) return {Is::report, 3};
  if (third == '[') {  // the Linux console's F1 to F5: Esc [ [ A to E
    if (bytes.size() < 4) return {Is::incomplete, 3};
    // Cut short by a control byte: that byte is a key of its own.
    if (!isCsiFinal(bytes[3])) return {Is::key, 3};
    return {Is::key, 4, knownKey(bytes.substr(1, 3))};
  }
  std::size_t i = 2;
  while (i < bytes.size() && isCsiParameter(bytes[i])) ++i;
  if (i == bytes.size()) {
    // Longer than any key: a report, taken as it comes, not held.
    if (i > longestKeySequence) return {Is::report, i};
    return {Is::incomplete, i};
  }
  // Cut short by a control byte (Esc, Enter): that byte is a key of its own.
  if (!isCsiFinal(bytes[i])) return {Is::key, i};
  if (i + 1 > longestKeySequence || isReport(bytes.substr(2, i - 2), bytes[i])) {
    return {Is::key, i + 1};
  }
  return {Is::key, i + 1, knownKey(bytes.substr(1, i))};
}

SequenceReading readSingleShift(std::string_view bytes) {
  if (bytes.size() < 3) return {Is::incomplete, 1, key::escape};
  if (!isCsiFinal(bytes[2])) return {Is::key, 1, key::escape};
  return {Is::key, 3, knownKey(bytes.substr(1, 2))};
}

void TerminalSequences::add(std::string bytes, KeyName key) {
  if (bytes.size() < 2 || bytes[0] != escapeByte) return;
  sequences_.push_back({std::move(bytes), key});
}

TerminalSequences::Match TerminalSequences::match(std::string_view bytes) const {
  Match match;
  for (const Sequence& known : sequences_) {
    if (bytes.starts_with(known.bytes)) {
      if (known.bytes.size() > match.length) match = {known.bytes.size(), known.key, match.mayGrow};
    } else if (std::string_view(known.bytes).starts_with(bytes)) {
      match.mayGrow = true;
    }
  }
  return match;
}

}  // namespace questmoor
