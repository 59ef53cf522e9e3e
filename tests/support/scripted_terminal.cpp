// Keys from a script, screens kept for inspection.
#include "support/scripted_terminal.h"

#include "common/failure.h"
#include "common/utf8.h"

namespace questmoor {

// Feeds scripted keys to the screens under test from one queue and keeps what they showed. The
// press, typeLine and typeAhead calls append at the back, so script order is reading order, and
// readKey takes from the front. Read and discarded keys both advance the one count that action
// indexes are matched against.
void ScriptedTerminal::press(Key key, int times) {
  for (int i = 0; i < times; ++i) keys_.push_back({key});
}

void ScriptedTerminal::typeAhead(std::string_view text) {
  for (const char32_t character : decodeUtf8(text))
    keys_.push_back({characterKey(character), true});
}

void ScriptedTerminal::discardTypeahead() {
  while (!keys_.empty() && keys_.front().typedAhead) {
    keys_.pop_front();
    ++taken_;
  }
}

void ScriptedTerminal::press(std::string_view text) {
  for (const char32_t character : decodeUtf8(text)) keys_.push_back({characterKey(character)});
}

void ScriptedTerminal::typeLine(std::string_view text) {
  press(text);
  keys_.push_back({key::enter});
}

std::optional<Key> ScriptedTerminal::readKey(const ScreenModel& screen, bool wait) {
  // A poll without waiting takes no key and records no frame.
  if (!wait) return std::nullopt;
  if (recordFrames_) frames_.push_back(screen);
  // The frame is already stored, so the screen that ran out of keys can be inspected.
  if (keys_.empty()) throw Failure(message::inputPastEndOfFile);
  const Key key = keys_.front().key;
  keys_.pop_front();
  if (const auto action = actions_.find(taken_++); action != actions_.end()) action->second();
  return key;
}

void ScriptedTerminal::bell(const ScreenModel& screen) {
  ++bells_;
  if (recordFrames_) bellFrames_.push_back(screen);
}

void ScriptedTerminal::finish(const ScreenModel& screen) {
  finished_ = true;
  finalScreen_ = screen;
}

}  // namespace questmoor
