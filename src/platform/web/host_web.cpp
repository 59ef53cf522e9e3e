// The web page as the program's host: no descriptors to make safe, no arguments, the page's own
// screen as the terminal, and the browser's console for what would go to standard streams.
#include "platform/web/host_web.h"

#include <emscripten.h>

#include <string>

#include "platform/web/page_terminal_web.h"

// clang-format off
EM_JS(void, pageConsoleWrite, (const char* text, int isError), {
  (isError ? console.error : console.log)(UTF8ToString(text));
});
// clang-format on

namespace questmoor {

void PageHost::prepareProcess() {
  // A page has no standard descriptors to be closed and no file-size limit to kill it.
}

std::vector<std::string> PageHost::arguments(int argc, char** argv) {
  if (argc <= 0 || argv == nullptr) return {};
  return {argv, argv + argc};
}

std::unique_ptr<Terminal> PageHost::openTerminal() {
  return std::make_unique<PageTerminal>();
}

bool PageHost::writeStandardOutput(std::string_view text) {
  pageConsoleWrite(std::string(text).c_str(), 0);
  return true;  // the browser's console takes every line
}
void PageHost::writeStandardError(std::string_view text) {
  pageConsoleWrite(std::string(text).c_str(), 1);
}

bool PageHost::writeStandardOutputLines(std::string_view text) {
  return writeStandardOutput(text);
}

bool PageHost::isSystemHelpOption(std::string_view) {
  return false;  // a page has no command line of its own
}

int PageHost::endBySignal(int signalNumber) {
  // No signal ends a page's program; the status says which one would have.
  return 128 + signalNumber;
}

}  // namespace questmoor
