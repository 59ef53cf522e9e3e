// A marked paste taken as its first line of characters and that line's end; the rest dropped.
#include "console/bracketed_paste.h"

#include "common/utf8.h"

namespace questmoor {

std::optional<Key> BracketedPaste::take(TimedBytes& bytes, Time now,
                                        std::chrono::milliseconds wait) {
  while (underWay_ && !bytes.empty()) {
    const std::string_view rest = bytes.rest();
    if (rest[0] == '\x1B') {
      if (rest.starts_with(pasteEndMarker)) {
        bytes.consume(pasteEndMarker.size());
        underWay_ = false;
        return std::nullopt;
      }
      if (pasteEndMarker.starts_with(rest) && !bytes.waitedAfterLastByte(wait, now)) {
        return std::nullopt;
      }
      bytes.consume(1);  // an Esc in pasted text types nothing
      continue;
    }
    if (rest[0] == '\r' || rest[0] == '\n') {
      bytes.consume(1);
      if (lineEnded_) continue;
      lineEnded_ = true;
      return pastedKey(U'\r');
    }
    const int length = utf8SequenceLength(rest);
    if (length == 0 && !bytes.waitedAfterLastByte(wait, now)) return std::nullopt;
    // A byte that starts no character, or one cut short: one character that is none.
    const char32_t character = length > 0 ? decodeUtf8Sequence(rest, length) : char32_t{0};
    bytes.consume(length > 0 ? static_cast<std::size_t>(length) : 1);
    if (lineEnded_) continue;
    // A tab or another control in pasted text types nothing, as it does typed.
    if (length > 0 && (character < 0x20 || character == 0x7F)) continue;
    return pastedKey(character);
  }
  return std::nullopt;
}

}  // namespace questmoor
