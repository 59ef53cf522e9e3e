// Keys read from a byte stream, and the final screen written out as text.
#include "console/stream_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace questmoor {
namespace {

// A reader that went away (| head -1) does not change how the run ended: what cannot be written
// is dropped.
void writeAll(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(descriptor, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

StreamTerminal::StreamTerminal(int input, int output)
    : input_(input), output_(output), keyboard_(input, signals_) {
  // A keyboard with the screen redirected: keys must arrive one by one, unechoed.
  termios settings{};
  if (::isatty(input_) && ::tcgetattr(input_, &settings) == 0) {
    savedKeyboard_ = settings;
    settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    settings.c_iflag &= static_cast<tcflag_t>(~IXON);  // Ctrl-S is a key, not a pause
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    ::tcsetattr(input_, TCSANOW, &settings);
  }
}

StreamTerminal::~StreamTerminal() { restoreKeyboard(); }

void StreamTerminal::restoreKeyboard() {
  if (savedKeyboard_) ::tcsetattr(input_, TCSANOW, &*savedKeyboard_);
  savedKeyboard_.reset();
}

void StreamTerminal::log(std::string_view line) {
  writeAll(STDERR_FILENO, "questmoor-edit: " + std::string(line) + "\n");
}

void StreamTerminal::finish(const ScreenModel& screen) {
  if (finished_) return;
  finished_ = true;
  restoreKeyboard();
  std::string text;
  for (int row = 1; row <= screenRows; ++row) text += screen.rowText(row) + "\n";
  writeAll(output_, text);
}

}  // namespace questmoor
