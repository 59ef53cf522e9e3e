// Keys read from a byte stream with poll(2), and the final screen written out as text.
#include "console/stream_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/failure.h"

namespace questmoor {

StreamTerminal::StreamTerminal(int input, int output) : input_(input), output_(output) {
  // A keyboard with the screen redirected: keys must arrive one by one, unechoed.
  termios settings{};
  if (::isatty(input_) && ::tcgetattr(input_, &settings) == 0) {
    savedKeyboard_ = settings;
    settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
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

bool StreamTerminal::fill(std::chrono::milliseconds timeout) {
  pollfd waiting{input_, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  char bytes[4096];
  ssize_t got = 0;
  do {
    got = ::read(input_, bytes, sizeof bytes);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    ended_ = true;  // end of file, or a stream that cannot be read any more
    return false;
  }
  decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
  return true;
}

std::string StreamTerminal::readKey(const ScreenModel&, bool wait) {
  for (;;) {
    if (auto key = decoder_.next(ended_)) return *key;
    if (ended_) {
      if (!wait) return "";
      throw Failure(message::inputPastEndOfFile);
    }
    const bool holding = decoder_.holding();
    const auto timeout = !wait ? std::chrono::milliseconds(0)
                         : holding ? loneEscapeTimeout
                                   : std::chrono::milliseconds(-1);
    if (fill(timeout) || ended_) continue;
    if (holding && wait) {  // the short wait is over: a lone Esc is the Esc key
      if (auto key = decoder_.next(true)) return *key;
    }
    if (!wait) return "";
  }
}

void StreamTerminal::finish(const ScreenModel& screen) {
  if (finished_) return;
  finished_ = true;
  restoreKeyboard();
  std::string text;
  for (int row = 1; row <= screenRows; ++row) text += screen.rowText(row) + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(output_, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace questmoor
