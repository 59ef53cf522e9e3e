// The POSIX host: descriptors made safe, the curses or the stream backend, ending by a signal.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/native_system.h"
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

// The process on POSIX as the program's Host (see system/host.h for what each call does).
class PosixHost final : public Host {
 public:
  void prepareProcess() override {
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

  std::vector<std::string> arguments(int argc, char** argv) override { return {argv, argv + argc}; }

  std::unique_ptr<Terminal> openTerminal() override {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
      return std::make_unique<CursesTerminal>(*this);
    return std::make_unique<StreamTerminal>(
        *this, std::make_unique<DescriptorInput>(STDIN_FILENO, KeyboardMode::raw));
  }

  bool writeStandardOutput(std::string_view text) override { return writeAll(STDOUT_FILENO, text); }
  void writeStandardError(std::string_view text) override { writeAll(STDERR_FILENO, text); }
  bool writeStandardOutputLines(std::string_view text) override {
    return writeAll(STDOUT_FILENO, text);
  }

  bool isSystemHelpOption(std::string_view) override {
    return false;  // "/?" is a file "?" in the root folder
  }

  int endBySignal(int signalNumber) override {
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    return 128 + signalNumber;
  }
};

}  // namespace

std::unique_ptr<Host> NativeSystem::makeHost() {
  return std::make_unique<PosixHost>();
}

}  // namespace questmoor
