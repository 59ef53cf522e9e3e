// Key events of the Windows console as typed keys, waited for with the console's signals.
#include "platform/windows/console_keyboard_windows.h"

#include <algorithm>
#include <array>

#include "console/interrupted.h"

namespace questmoor {

ConsoleKeyboard::ConsoleKeyboard(HANDLE input, bool resizes) : input_(input) {
  GetConsoleMode(input_, &savedMode_);
  SetConsoleMode(
      input_, (resizes ? ENABLE_WINDOW_INPUT : 0) | ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS);
}

std::optional<Key> ConsoleKeyboard::next(bool wait, const std::function<void()>& resized) {
  for (;;) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    takeEvents(wait, resized);
    if (!wait && keys_.empty()) return std::nullopt;
  }
}

void ConsoleKeyboard::discard() {
  FlushConsoleInputBuffer(input_);
  keys_.clear();
}

void ConsoleKeyboard::restore() {
  if (restored_) return;
  restored_ = true;
  SetConsoleMode(input_, savedMode_);
}

// Waits for console events (no limit with wait) and turns key presses into keys.
void ConsoleKeyboard::takeEvents(bool wait, const std::function<void()>& resized) {
  const std::array<HANDLE, 2> handles{input_, signals_.event()};
  const DWORD ready = WaitForMultipleObjects(2, handles.data(), FALSE, wait ? INFINITE : 0);
  signals_.throwIfSignalled();
  if (ready == WAIT_TIMEOUT) return;
  if (ready != WAIT_OBJECT_0) throw Interrupted{signal_number::hangUp};  // the console is gone
  std::array<INPUT_RECORD, 64> records{};
  DWORD count = 0;
  if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count)) {
    throw Interrupted{signal_number::hangUp};
  }
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      if (resized) resized();
      continue;
    }
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    // Ctrl-C as a key (a console that passes it on rather than signalling) still ends the run.
    if (key.uChar.UnicodeChar == 3) throw Interrupted{signal_number::interrupt};
    const auto typed = translator_.translate(
        {key.wVirtualKeyCode, static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState});
    if (!typed) continue;
    for (WORD repeat = 0; repeat < std::max<WORD>(key.wRepeatCount, 1); ++repeat)
      keys_.push_back(*typed);
  }
}

}  // namespace questmoor
