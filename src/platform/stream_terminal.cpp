// Keys read from a byte stream, and the final screen written out as text.
#include "platform/stream_terminal.h"

#include <string>
#include <utility>

#include "common/program_name.h"
#include "platform/keyboard_reader.h"

namespace questmoor {
namespace {

// Bytes from an input channel, decoded into keys.
class ByteKeys : public KeySource {
 public:
  explicit ByteKeys(std::unique_ptr<InputChannel> input)
      : input_(std::move(input)), keyboard_(*input_) {}
  std::optional<Key> next(bool wait) override { return keyboard_.next(wait); }
  void restore() override { input_->restore(); }

 private:
  // Must stay declared before keyboard_: members are initialised in declaration order, and
  // keyboard_ is built from *input_.
  std::unique_ptr<InputChannel> input_;
  KeyboardReader keyboard_;
};

}  // namespace

StreamTerminal::StreamTerminal(Host& host, std::unique_ptr<InputChannel> input)
    : host_(host), keys_(std::make_unique<ByteKeys>(std::move(input))) {}

StreamTerminal::StreamTerminal(Host& host, std::unique_ptr<KeySource> keys)
    : host_(host), keys_(std::move(keys)) {}

// Covers a run that ends without finish(); after finish() this is a second restore(), so a key
// source must accept being restored twice.
StreamTerminal::~StreamTerminal() {
  keys_->restore();
}

void StreamTerminal::log(std::string_view line) {
  host_.writeStandardError(std::string(programName) + ": " + std::string(line) + "\n");
}

void StreamTerminal::finish(const ScreenModel& screen) {
  if (finished_) return;
  // Set before the write, so a failed write is not tried again by a later call.
  finished_ = true;
  keys_->restore();
  std::string text;
  // Rows count from 1, and a blank row still adds its newline, keeping the line count at
  // screenRows.
  for (int row = 1; row <= screenRows; ++row) text += screen.rowText(row) + "\n";
  if (!host_.writeStandardOutput(text)) {
    // Kept for lastScreenLost(), since finish() returns nothing.
    lastScreenLost_ = true;
    log("the last screen could not be written to standard output");
  }
}

}  // namespace questmoor
