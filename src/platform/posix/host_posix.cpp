// The POSIX host: descriptors made safe, the curses or the stream backend, ending by a signal.
#include "platform/posix/host_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/posix/curses_terminal_posix.h"
#include "platform/posix/descriptor_input_posix.h"
#include "platform/stream_terminal.h"

namespace questmoor {
namespace {

bool writeAll(int descriptor, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(descriptor, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;  // a full disk, a reader that went away (SIGPIPE is ignored)
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

void PosixHost::prepareProcess() {
  // A launcher or a cron job may start the program with descriptor 0, 1 or 2 closed: the next
  // open would hand out that number, and the save file would be read as keys or get the screen
  // written into it. The lowest free number is the one found closed, so the open lands on it.
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      ::dup2(opened, descriptor);
      ::close(opened);
    }
  }
  // Under `ulimit -f` a write past the limit must fail with EFBIG, not kill the program halfway
  // through a save.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> PosixHost::arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

std::unique_ptr<Terminal> PosixHost::openTerminal() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
    return std::make_unique<CursesTerminal>(*this);
  return std::make_unique<StreamTerminal>(
      *this, std::make_unique<DescriptorInput>(STDIN_FILENO, KeyboardMode::raw));
}

bool PosixHost::writeStandardOutput(std::string_view text) {
  return writeAll(STDOUT_FILENO, text);
}
void PosixHost::writeStandardError(std::string_view text) {
  writeAll(STDERR_FILENO, text);
}
bool PosixHost::writeStandardOutputLines(std::string_view text) {
  return writeAll(STDOUT_FILENO, text);
}

bool PosixHost::isSystemHelpOption(std::string_view) {
  return false;  // "/?" is a file "?" in the root folder
}

int PosixHost::endBySignal(int signalNumber) {
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
  return 128 + signalNumber;
}

}  // namespace questmoor
