// Key decoding by tables of known sequences: CR/LF, arrows and page keys in their spellings,
// the PC's 0-and-scan-code form, Esc, and UTF-8 where a bad byte is one invalid key.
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

// The PC keyboard's extended keys: character 0, then the scan code.
constexpr std::array scanCodes{
    ScanCode{'H', KeyName::up},    ScanCode{'P', KeyName::down},   ScanCode{'K', KeyName::left},
    ScanCode{'M', KeyName::right}, ScanCode{'I', KeyName::pageUp}, ScanCode{'Q', KeyName::pageDown},
    ScanCode{'G', KeyName::home},  ScanCode{'O', KeyName::end},    ScanCode{';', KeyName::help},
};

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM), ESC X (SOS).
bool isStringIntroducer(char c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}
constexpr std::size_t mouseReportBytes = 3;
constexpr std::size_t longestTerminalString = 4096;

bool isCsiParameter(char c) {
  return c >= 0x20 && c <= 0x3F;
}
bool isCsiFinal(char c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

void KeyDecoder::addSequence(std::string bytes, KeyName key) {
  if (bytes.size() < 2 || bytes[0] != escapeByte) return;
  terminalSequences_.push_back({std::move(bytes), key});
}

void KeyDecoder::consume(std::size_t count) {
  start_ += count;
  // Drop what was decoded once it is most of the buffer: each byte is moved O(1) times.
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > 4096 && start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
}

std::optional<Key> KeyDecoder::next(bool settle) {
  while (holding()) {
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
      if (rest.size() < 2) {
        if (!settle) return std::nullopt;
        consume(1);
        return key::function;
      }
      const char code = rest[1];
      consume(2);
      for (const ScanCode& known : scanCodes) {
        if (known.code == code) return Key{known.key};
      }
      return key::function;
    }
    if (first == escapeByte) return escapeSequence(settle);
    const int length = utf8SequenceLength(rest);
    if (length == 0) {  // a character cut short
      if (!settle) return std::nullopt;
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

std::optional<Key> KeyDecoder::escapeSequence(bool settle) {
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  const auto loneEscape = [this]() {
    consume(1);
    return key::escape;
  };
  if (rest.size() < 2) {
    if (!settle) return std::nullopt;
    return loneEscape();
  }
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
  if (mayGrow && !settle) return std::nullopt;
  if (longest != nullptr) {
    const KeyName key = longest->key;
    consume(longest->bytes.size());
    return Key{key};
  }
  const char introducer = rest[1];
  if (isStringIntroducer(introducer)) return terminalString(settle);
  std::size_t length = 0;
  if (introducer == 'O') {
    length = 3;
  } else if (introducer == '[' && rest.size() > 2 && rest[2] == '[') {
    length = 4;  // the Linux console's F1 to F5: Esc [ [ A to E
  } else if (introducer == '[') {
    std::size_t i = 2;
    while (i < rest.size() && isCsiParameter(rest[i])) ++i;
    length = i + 1;
    if (i < rest.size() && !isCsiFinal(rest[i])) return loneEscape();
  } else {
    return loneEscape();
  }
  if (rest.size() < length) {
    if (!settle) return std::nullopt;
    return loneEscape();
  }
  const std::string_view sequence = rest.substr(1, length - 1);
  if (sequence == "[M") {
    // An X10 mouse report: three raw bytes follow, any of which may look like a key ("4").
    if (rest.size() < length + mouseReportBytes && !settle) return std::nullopt;
    consume(std::min(rest.size(), length + mouseReportBytes));
    return key::ignored;
  }
  consume(length);
  for (const auto& known : knownSequences) {
    if (known.bytes == sequence) return Key{known.key};
  }
  // Another function key (Ctrl-Right, F5, ...), or a report (focus, SGR mouse): one key that does
  // nothing, never Esc and letters.
  return key::function;
}

std::optional<Key> KeyDecoder::terminalString(bool settle) {
  // OSC, DCS, APC, PM and SOS strings (a title, a colour report) run to BEL or ESC \.
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  for (std::size_t i = 2; i < rest.size() && i < longestTerminalString; ++i) {
    if (rest[i] == '\a') {
      consume(i + 1);
      return key::ignored;
    }
    if (rest[i] == escapeByte && i + 1 < rest.size() && rest[i + 1] == '\\') {
      consume(i + 2);
      return key::ignored;
    }
  }
  // Cut short: wait for the rest; once the wait is over (or past any sane length) what came is
  // dropped whole, so none of it is read as keys.
  if (!settle && rest.size() < longestTerminalString) return std::nullopt;
  consume(std::min(rest.size(), longestTerminalString));
  return key::ignored;
}

}  // namespace questmoor
