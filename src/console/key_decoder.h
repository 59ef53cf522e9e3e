// A keyboard's bytes with their times turned into keys, with no I/O: feed bytes, take keys.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/bracketed_paste.h"
#include "console/escape_delay.h"
#include "console/key.h"
#include "console/key_sequences.h"
#include "console/report_rules.h"
#include "console/timed_bytes.h"

namespace questmoor {

class KeyDecoder {
 public:
  using Clock = TimedBytes::Clock;
  using Time = TimedBytes::Time;
  // The time to decode at once the input has ended: every wait is over, nothing more comes.
  static constexpr Time inputEnded = TimedBytes::inputEnded;

  explicit KeyDecoder(std::chrono::milliseconds escapeDelay = defaultEscapeDelay,
                      std::chrono::milliseconds reportLimit = reportTimeLimit);

  // Bytes that arrived at now.
  void feed(std::string_view bytes, Time now);

  // One more sequence (starting with Esc) that stands for a key: what the terminal's own
  // description says its keys send, beyond the common forms every decoder knows.
  void addSequence(std::string bytes, KeyName key);
  // The terminal was asked to mark pastes: the text between ESC [ 200 ~ and ESC [ 201 ~ comes as
  // KeyName::pasted keys, its first line and that line's end. Unasked, the markers are keys
  // that do nothing and the text is keys.
  void markPastes() { pasteMarked_ = true; }

  // The next key complete at now. An Esc, a 0 or a character cut short is held back for the
  // escape delay after the last byte came; a terminal report whose start came together (Esc and
  // its introducer) is taken to its end for up to the report limit after its introducer, and
  // what comes later is keys again. Every report is one KeyName::ignored, and what the limit
  // cuts off is one more.
  std::optional<Key> next(Time now);

  // Bytes are held that may become a key once more arrive or the wait is over.
  bool holding() const { return !bytes_.empty() || reports_.underWay(); }
  // While holding, after next gave nothing: when the held bytes resolve if nothing more comes.
  std::optional<Time> deadline() const;

 private:
  std::optional<Key> escapeSequence(Time now);
  // The rest of a sequence whose head a slow link sent apart (it acted, or was dropped): as
  // far as it came, no key but one ignored; nothing when the bytes are no such rest.
  std::optional<std::optional<Key>> tailOfCutSequence(Time now);
  std::optional<Key> controlSequence(std::string_view rest, Time reportEnds, Time now);

  TerminalSequences terminalSequences_;
  std::chrono::milliseconds escapeDelay_;
  std::chrono::milliseconds reportLimit_;
  TimedBytes bytes_;
  ReportRules reports_;
  BracketedPaste paste_;
  bool pasteMarked_ = false;
  bool afterCarriageReturn_ = false;
};

}  // namespace questmoor
