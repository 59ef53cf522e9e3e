// Key decoding by a table of known sequences: CR/LF, arrows in their three spellings, Esc, UTF-8.
#include "console/key_decoder.h"

#include <array>

#include "common/utf8.h"
#include "console/keys.h"

namespace questmoor {
namespace {

constexpr char escapeByte = '\x1B';

struct KnownSequence {
  std::string_view bytes;
  std::string_view key;
};

// The arrows in the forms terminals send (normal and application cursor mode).
constexpr std::array knownSequences{
    KnownSequence{"\x1B[A", key::up},
    KnownSequence{"\x1B[B", key::down},
    KnownSequence{"\x1BOA", key::up},
    KnownSequence{"\x1BOB", key::down},
};

bool isCsiParameter(char c) { return c >= 0x20 && c <= 0x3F; }
bool isCsiFinal(char c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

std::optional<std::string> KeyDecoder::next(bool settle) {
  while (!buffer_.empty()) {
    const char first = buffer_[0];
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (first == '\n') {  // CR LF is one Enter
        buffer_.erase(0, 1);
        continue;
      }
    }
    if (first == '\r' || first == '\n') {
      afterCarriageReturn_ = first == '\r';
      buffer_.erase(0, 1);
      return std::string(key::enter);
    }
    if (first == '\x7F' || first == '\b') {
      buffer_.erase(0, 1);
      return std::string(key::backspace);
    }
    if (first == '\0') {  // the PC form: 0 then the scan code
      if (buffer_.size() < 2) {
        if (!settle) return std::nullopt;
        buffer_.erase(0, 1);
        continue;
      }
      const char scanCode = buffer_[1];
      buffer_.erase(0, 2);
      if (scanCode == 'H') return std::string(key::up);
      if (scanCode == 'P') return std::string(key::down);
      continue;
    }
    if (first == escapeByte) {
      auto key = escapeSequence(settle);
      if (key && key->empty()) continue;  // a function key we do not use, dropped
      return key;
    }
    const int length = utf8SequenceLength(buffer_);
    if (length == 0) {
      if (!settle) return std::nullopt;
      buffer_.erase(0, 1);
      continue;
    }
    if (length < 0) {
      buffer_.erase(0, 1);
      continue;
    }
    std::string character = buffer_.substr(0, static_cast<std::size_t>(length));
    buffer_.erase(0, static_cast<std::size_t>(length));
    return character;
  }
  return std::nullopt;
}

std::optional<std::string> KeyDecoder::escapeSequence(bool settle) {
  const auto loneEscape = [this]() {
    buffer_.erase(0, 1);
    return std::string(key::escape);
  };
  if (buffer_.size() < 2) {
    if (!settle) return std::nullopt;
    return loneEscape();
  }
  const char introducer = buffer_[1];
  std::size_t length = 0;
  if (introducer == 'O') {
    length = 3;
  } else if (introducer == '[') {
    std::size_t i = 2;
    while (i < buffer_.size() && isCsiParameter(buffer_[i])) ++i;
    length = i + 1;
    if (i < buffer_.size() && !isCsiFinal(buffer_[i])) return loneEscape();
  } else {
    return loneEscape();
  }
  if (buffer_.size() < length) {
    if (!settle) return std::nullopt;
    return loneEscape();
  }
  const std::string_view sequence(buffer_.data(), length);
  for (const auto& known : knownSequences) {
    if (known.bytes == sequence) {
      buffer_.erase(0, length);
      return std::string(known.key);
    }
  }
  // Another function key (Right, F1, ...): dropped whole, so it cannot act as Esc and letters.
  buffer_.erase(0, length);
  return std::string();
}

}  // namespace questmoor
