// Keys from a script, screens kept for inspection.
#include "console/scripted_terminal.h"

#include "common/failure.h"
#include "common/utf8.h"
#include "console/keys.h"

namespace questmoor {

// A script is a queue of one-character keys, each typed line ending in Enter, and waiting reads
// take them from the front.
void ScriptedTerminal::typeLine(std::string_view text) {
  for (const char32_t character : decodeUtf8(text)) keys_.push_back(encodeUtf8(character));
  keys_.emplace_back(key::enter);
}

std::string ScriptedTerminal::readKey(const ScreenModel& screen, bool wait) {
  // Without waiting no key is taken, even when some are queued.
  if (!wait) return "";
  // Recorded before the queue is checked, so a script that runs out still leaves its last screen.
  if (recordFrames_) frames_.push_back(screen);
  if (keys_.empty()) throw Failure(message::inputPastEndOfFile);
  std::string key = std::move(keys_.front());
  keys_.pop_front();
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
