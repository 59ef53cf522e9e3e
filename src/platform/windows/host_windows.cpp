// The Windows host: the command line as UTF-16, the console or the stream backend, standard
// streams written as bytes (or as UTF-16 to a console), and an ending signal as its status.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <string>

#include "common/utf16.h"
#include "platform/native_system.h"
#include "platform/stream_terminal.h"
#include "platform/windows/console_keyboard_windows.h"
#include "platform/windows/console_signals_windows.h"
#include "platform/windows/console_terminal_windows.h"

namespace questmoor {
namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool writeAll(DWORD which, std::string_view text) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;  // started without one
  if (isConsole(handle)) {
    // A console shows UTF-16 whatever its code page.
    const std::u16string wide = utf16FromUtf8(text);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
           0;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD put = 0;
    if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &put,
                   nullptr) ||
        put == 0)
      return false;
    done += put;
  }
  return true;
}

// Keys as bytes from a pipe, a file or a console: a pipe can be waited on only by looking, so a
// short wait (for the rest of an Esc sequence) looks every millisecond until it is over; a wait
// with no limit is the blocking read itself, which Ctrl-C cancels.
class WindowsStreamInput : public InputChannel {
 public:
  explicit WindowsStreamInput(HANDLE handle) : handle_(handle) {
    if (isConsole(handle_) && GetConsoleMode(handle_, &savedMode_)) {
      consoleMode_ = true;
      SetConsoleMode(handle_, ENABLE_PROCESSED_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
    }
  }
  ~WindowsStreamInput() override { restore(); }

  InputReady wait(std::chrono::milliseconds timeout) override {
    signals_.throwIfSignalled();
    if (timeout.count() < 0) return InputReady::input;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      DWORD available = 0;
      if (!PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr) || available > 0) {
        return InputReady::input;  // bytes, the end of the pipe, or no pipe: the read tells
      }
      if (std::chrono::steady_clock::now() >= deadline) return InputReady::timeout;
      if (WaitForSingleObject(signals_.event(), 1) == WAIT_OBJECT_0) signals_.throwIfSignalled();
    }
  }

  Read read(std::span<char> buffer) override {
    DWORD got = 0;
    if (ReadFile(handle_, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      return {got, got == 0};
    }
    const DWORD error = GetLastError();
    signals_.throwIfSignalled();
    if (error == ERROR_OPERATION_ABORTED) return {0, false};
    return {0, true};  // the pipe was closed (ERROR_BROKEN_PIPE), or the input failed
  }

  bool isTerminal() const override { return false; }

  void restore() override {
    if (consoleMode_) SetConsoleMode(handle_, savedMode_);
    consoleMode_ = false;
  }

 private:
  HANDLE handle_;
  ConsoleSignals signals_;
  DWORD savedMode_ = 0;
  bool consoleMode_ = false;
};

// The console's key events while the screen is redirected: Esc and the arrows arrive (a byte read
// of a console gives none for them), with the full-screen backend's translation, and a lone Esc
// is the Esc key at once.
class ConsoleKeys : public KeySource {
 public:
  explicit ConsoleKeys(HANDLE input) : keyboard_(input, false) {}
  std::optional<Key> next(bool wait) override { return keyboard_.next(wait); }
  void restore() override { keyboard_.restore(); }

 private:
  ConsoleKeyboard keyboard_;
};

// The process on Windows as the program's Host (see system/host.h for what each call does).
class WindowsHost final : public Host {
 public:
  void prepareProcess() override {
    // Windows hands out no standard handle number to a file the program opens, and has no file-size
    // signal: nothing to make safe.
  }

  std::vector<std::string> arguments(int, char**) override {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 0; i < count; ++i) {
      utf8.push_back(utf8FromUtf16(reinterpret_cast<const char16_t*>(words[i])));
    }
    LocalFree(words);
    return utf8;
  }

  std::unique_ptr<Terminal> openTerminal() override {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!isConsole(input))
      return std::make_unique<StreamTerminal>(*this, std::make_unique<WindowsStreamInput>(input));
    if (isConsole(GetStdHandle(STD_OUTPUT_HANDLE)))
      return std::make_unique<WindowsConsoleTerminal>(*this);
    return std::make_unique<StreamTerminal>(*this, std::make_unique<ConsoleKeys>(input));
  }

  bool writeStandardOutput(std::string_view text) override {
    return writeAll(STD_OUTPUT_HANDLE, text);
  }
  void writeStandardError(std::string_view text) override { writeAll(STD_ERROR_HANDLE, text); }
  bool writeStandardOutputLines(std::string_view text) override {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || isConsole(handle))
      return writeAll(STD_OUTPUT_HANDLE, text);
    std::string crlf;
    for (const char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    return writeAll(STD_OUTPUT_HANDLE, crlf);
  }

  bool isSystemHelpOption(std::string_view argument) override { return argument == "/?"; }

  int endBySignal(int signalNumber) override { return 128 + signalNumber; }
};

}  // namespace

std::unique_ptr<Host> NativeSystem::makeHost() {
  return std::make_unique<WindowsHost>();
}

}  // namespace questmoor
