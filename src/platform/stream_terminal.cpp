// Keys read from a byte stream, and the final screen written out as text.
#include "platform/stream_terminal.h"

#include <string>

#include "common/program_name.h"
#include "platform/host.h"

namespace questmoor {

StreamTerminal::StreamTerminal() : input_(standardInputChannel()), keyboard_(*input_) {}

StreamTerminal::~StreamTerminal() {
  input_->restore();
}

void StreamTerminal::log(std::string_view line) {
  writeStandardError(std::string(programName) + ": " + std::string(line) + "\n");
}

void StreamTerminal::finish(const ScreenModel& screen) {
  if (finished_) return;
  finished_ = true;
  input_->restore();
  std::string text;
  for (int row = 1; row <= screenRows; ++row) text += screen.rowText(row) + "\n";
  if (!writeStandardOutput(text)) {
    lastScreenLost_ = true;
    log("the last screen could not be written to standard output");
  }
}

}  // namespace questmoor
