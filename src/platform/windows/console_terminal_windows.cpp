// The Windows console: a screen buffer of the editor's own (the console's alternate screen), the
// changed cells written in runs with their palette colours, key events read with a blocking wait
// that also wakes for a resize and for Ctrl-C, and every mode put back at the end.
//
// The cells go through WriteConsoleOutputW rather than VT sequences: every Windows console takes
// them, and wine's console (where the tests run) stores VT sequences as text instead of obeying
// them, wrapping them at 80 bytes.
#include "platform/windows/console_terminal_windows.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/program_name.h"
#include "console/cell_diff.h"
#include "console/console_key_event.h"
#include "console/interrupted.h"
#include "platform/host.h"
#include "platform/windows/console_signals_windows.h"

namespace questmoor {
namespace {

bool noColourAsked() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

// A cell as the console holds it: one UTF-16 unit and the attribute, which is the PC palette
// itself (foreground in the low four bits, the background black).
CHAR_INFO consoleCell(const Cell& cell, bool colours, WORD halves) {
  CHAR_INFO out{};
  char32_t character = cell.character == Cell::rightHalf ? U' ' : cell.character;
  if (character > 0xFFFF) character = U'?';  // one unit per cell: no room for a pair
  out.Char.UnicodeChar = static_cast<WCHAR>(character);
  out.Attributes =
      static_cast<WORD>(paletteIndex(colours ? cell.colour : Colour::lightGrey) | halves);
  return out;
}

}  // namespace

struct WindowsConsoleTerminal::State {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE shell =
      GetStdHandle(STD_OUTPUT_HANDLE);   // the console's own screen, given back at the end
  HANDLE screen = INVALID_HANDLE_VALUE;  // the editor's screen buffer
  DWORD savedInputMode = 0;
  WORD savedAttributes = 7;
  ConsoleSignals signals;
  CellDiff diff;
  ConsoleKeyTranslator translator;
  std::deque<Key> keys;
  std::vector<std::string> logLines;
  bool colours = !noColourAsked();
  bool tooSmall = false;
  bool restored = false;

  // The window's columns and rows (not the buffer's, which may be far longer).
  std::pair<int, int> windowSize() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen, &info)) return {screenColumns, screenRows};
    return {info.srWindow.Right - info.srWindow.Left + 1,
            info.srWindow.Bottom - info.srWindow.Top + 1};
  }

  void writeRun(const ScreenModel& model, int top, const CellRun& run) const {
    const int row = top + run.line - 1;
    std::vector<CHAR_INFO> cells;
    for (int column = run.firstColumn; column <= run.lastColumn; ++column) {
      const Cell& cell = model.cell(row, column);
      const bool leading =
          column < screenColumns && model.cell(row, column + 1).character == Cell::rightHalf;
      if (cell.character == Cell::rightHalf && column > 1) {
        cells.push_back(
            consoleCell(model.cell(row, column - 1), colours, COMMON_LVB_TRAILING_BYTE));
      } else {
        cells.push_back(consoleCell(cell, colours, leading ? COMMON_LVB_LEADING_BYTE : 0));
      }
    }
    const COORD size{static_cast<SHORT>(cells.size()), 1};
    SMALL_RECT area{static_cast<SHORT>(run.firstColumn - 1), static_cast<SHORT>(run.line - 1),
                    static_cast<SHORT>(run.lastColumn - 1), static_cast<SHORT>(run.line - 1)};
    WriteConsoleOutputW(screen, cells.data(), size, COORD{0, 0}, &area);
  }

  void clear() const {
    const std::vector<CHAR_INFO> blank(static_cast<std::size_t>(screenColumns * screenRows),
                                       consoleCell(Cell{}, colours, 0));
    SMALL_RECT area{0, 0, screenColumns - 1, screenRows - 1};
    WriteConsoleOutputW(screen, blank.data(), COORD{screenColumns, screenRows}, COORD{0, 0}, &area);
  }

  void draw(const ScreenModel& model) {
    const auto [columns, rows] = windowSize();
    if (columns < screenColumns || rows < leastRows) {
      tooSmall = true;
      ScreenModel message;
      message.setColour(Colour::lightGrey);
      message.print("Please make the terminal at least 80x" + std::to_string(leastRows) +
                    "; it is " + std::to_string(columns) + "x" + std::to_string(rows) + " now.");
      clear();
      diff.cleared();
      for (const CellRun& run : diff.changes(message, 1, 1)) writeRun(message, 1, run);
      return;
    }
    if (tooSmall) {
      tooSmall = false;
      clear();
      diff.cleared();
    }
    const int shown = std::min(rows, screenRows);
    const int top = firstRowShown(model, shown);
    for (const CellRun& run : diff.changes(model, top, shown)) writeRun(model, top, run);
    const int cursorRow = std::clamp(model.row() - top + 1, 1, shown);
    SetConsoleCursorPosition(screen,
                             COORD{static_cast<SHORT>(std::min(model.column(), screenColumns) - 1),
                                   static_cast<SHORT>(cursorRow - 1)});
  }

  // Waits for console events (no limit with wait) and turns key presses into keys; a resize
  // redraws. Throws Interrupted for Ctrl-C, Ctrl-Break and a closed window.
  void takeEvents(const ScreenModel& model, bool wait) {
    const std::array<HANDLE, 2> handles{input, signals.event()};
    const DWORD ready = WaitForMultipleObjects(2, handles.data(), FALSE, wait ? INFINITE : 0);
    signals.throwIfSignalled();
    if (ready == WAIT_TIMEOUT) return;
    if (ready != WAIT_OBJECT_0) throw Interrupted{signal_number::hangUp};  // the console is gone
    std::array<INPUT_RECORD, 64> records{};
    DWORD count = 0;
    if (!ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &count)) {
      throw Interrupted{signal_number::hangUp};
    }
    for (DWORD i = 0; i < count; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        clear();
        diff.cleared();
        draw(model);
        continue;
      }
      if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      // Ctrl-C as a key (a console that passes it on rather than signalling) still ends the run.
      if (key.uChar.UnicodeChar == 3) throw Interrupted{signal_number::interrupt};
      const auto typed =
          translator.translate({key.wVirtualKeyCode, static_cast<char16_t>(key.uChar.UnicodeChar),
                                key.dwControlKeyState});
      if (!typed) continue;
      for (WORD repeat = 0; repeat < std::max<WORD>(key.wRepeatCount, 1); ++repeat)
        keys.push_back(*typed);
    }
  }

  // The last screen on the console's own screen, each run of text in its colour on black.
  void printLastScreen(const ScreenModel& model) const {
    int lastRow = screenRows;
    while (lastRow > 0 && model.rowText(lastRow).empty()) --lastRow;
    DWORD written = 0;
    for (int row = 1; row <= lastRow; ++row) {
      int last = screenColumns;
      while (last > 0 && model.cell(row, last).character == U' ') --last;
      int column = 1;
      while (column <= last) {
        // One colour a run; blanks go with whichever run they stand in.
        std::optional<Colour> colour;
        std::u16string text;
        for (; column <= last; ++column) {
          const Cell& cell = model.cell(row, column);
          if (cell.character == Cell::rightHalf) continue;
          if (cell.character != U' ' && colour && cell.colour != *colour) break;
          if (cell.character != U' ') colour = cell.colour;
          text += static_cast<char16_t>(cell.character > 0xFFFF ? U'?' : cell.character);
        }
        SetConsoleTextAttribute(
            shell, static_cast<WORD>(colours && colour ? paletteIndex(*colour) : savedAttributes));
        WriteConsoleW(shell, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      }
      SetConsoleTextAttribute(shell, savedAttributes);
      WriteConsoleW(shell, L"\r\n", 2, &written, nullptr);
    }
  }

  void restore() {
    if (restored) return;
    restored = true;
    // wine's console shows a buffer given back by drawing only what differs: a blank one first
    // leaves nothing of the editor's screen behind there.
    clear();
    SetConsoleActiveScreenBuffer(shell);
    SetConsoleMode(input, savedInputMode);
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
  }
};

WindowsConsoleTerminal::WindowsConsoleTerminal() : state_(std::make_unique<State>()) {
  State& s = *state_;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(s.shell, &info)) s.savedAttributes = info.wAttributes;
  s.screen =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (s.screen == INVALID_HANDLE_VALUE || !SetConsoleActiveScreenBuffer(s.screen)) {
    throw UnusableTerminal(std::string(programName) +
                           ": this console cannot give the editor a screen of its own");
  }
  GetConsoleMode(s.input, &s.savedInputMode);
  // Keys one by one, unechoed; the window's resizes as events; Ctrl-C to the handler; no quick
  // edit, whose selection would freeze the program's output.
  SetConsoleMode(s.input, ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS);
  const CONSOLE_CURSOR_INFO hidden{25, FALSE};
  SetConsoleCursorInfo(s.screen, &hidden);
  s.clear();
}

WindowsConsoleTerminal::~WindowsConsoleTerminal() {
  state_->restore();
}

std::optional<Key> WindowsConsoleTerminal::readKey(const ScreenModel& screen, bool wait) {
  if (wait) state_->draw(screen);
  for (;;) {
    while (!state_->keys.empty()) {
      const Key key = state_->keys.front();
      state_->keys.pop_front();
      // Keys typed while the screen cannot be shown are not acted on blind.
      if (!state_->tooSmall) return key;
    }
    state_->takeEvents(screen, wait);
    if (!wait && state_->keys.empty()) return std::nullopt;
  }
}

void WindowsConsoleTerminal::bell(const ScreenModel& screen) {
  state_->draw(screen);
  DWORD written = 0;
  WriteConsoleW(state_->screen, L"\a", 1, &written, nullptr);
}

void WindowsConsoleTerminal::discardTypeahead() {
  FlushConsoleInputBuffer(state_->input);
  state_->keys.clear();
}

void WindowsConsoleTerminal::showCursor(bool visible) {
  const CONSOLE_CURSOR_INFO cursor{25, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(state_->screen, &cursor);
}

void WindowsConsoleTerminal::log(std::string_view line) {
  state_->logLines.emplace_back(line);
}

void WindowsConsoleTerminal::finish(const ScreenModel& screen) {
  if (state_->restored) return;
  // The editor's screen goes away with its buffer: the last screen is printed to the console's own.
  state_->restore();
  state_->printLastScreen(screen);
  for (const std::string& line : state_->logLines)
    writeStandardError(std::string(programName) + ": " + line + "\n");
}

}  // namespace questmoor
