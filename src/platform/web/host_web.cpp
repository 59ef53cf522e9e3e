// The web page as the program's host: no descriptors to make safe, no arguments, the page's own
// screen as the terminal, and the browser's console for what would go to standard streams.
#include <emscripten.h>

#include <string>

#include "platform/native_system.h"
#include "platform/web/page_terminal_web.h"

// clang-format off
EM_JS(void, pageConsoleWrite, (const char* text, int isError), {
  (isError ? console.error : console.log)(UTF8ToString(text));
});
// clang-format on

namespace questmoor {

namespace {

// The web page as the program's Host (see system/host.h for what each call does).
class PageHost final : public Host {
 public:
  void prepareProcess() override {
    // A page has no standard descriptors to be closed and no file-size limit to kill it.
  }

  std::vector<std::string> arguments(int argc, char** argv) override {
    if (argc <= 0 || argv == nullptr) return {};
    return {argv, argv + argc};
  }

  std::unique_ptr<Terminal> openTerminal() override { return std::make_unique<PageTerminal>(); }

  bool writeStandardOutput(std::string_view text) override {
    pageConsoleWrite(std::string(text).c_str(), 0);
    return true;  // the browser's console takes every line
  }
  void writeStandardError(std::string_view text) override {
    pageConsoleWrite(std::string(text).c_str(), 1);
  }

  bool writeStandardOutputLines(std::string_view text) override {
    return writeStandardOutput(text);
  }

  bool isSystemHelpOption(std::string_view) override {
    return false;  // a page has no command line of its own
  }

  int endBySignal(int signalNumber) override {
    // No signal ends a page's program; the status says which one would have.
    return 128 + signalNumber;
  }
};

}  // namespace

std::unique_ptr<Host> NativeSystem::makeHost() {
  return std::make_unique<PageHost>();
}

}  // namespace questmoor
