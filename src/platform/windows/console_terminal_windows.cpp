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
#include <optional>
#include <string>
#include <vector>

#include "common/program_name.h"
#include "console/cell_diff.h"
#include "platform/full_screen_rules.h"
#include "platform/windows/console_keyboard_windows.h"

namespace questmoor {
namespace {

// The attribute of a palette colour: the PC palette itself (foreground in the low four bits, the
// background black). Without colours the bright half is bright white and the rest light grey, as
// the POSIX program draws them bold and plain (a console has no dim).
WORD attributeOf(Colour colour, bool colours) {
  if (colours) return static_cast<WORD>(paletteIndex(colour));
  return static_cast<WORD>(paletteIndex(
      emphasisWithoutColours(colour) == Emphasis::bold ? Colour::brightWhite : Colour::lightGrey));
}

// A cell as the console holds it: one UTF-16 unit and the attribute. A character beyond U+FFFF
// shows a stand-in that keeps it apart from others: a pair of units split over a wide
// character's two cells shows as two U+FFFD in wine's console, and not every Windows console
// takes such a pair either.
CHAR_INFO consoleCell(const Cell& cell, bool colours, WORD halves) {
  CHAR_INFO out{};
  const char32_t character = cell.character == Cell::rightHalf ? U' ' : cell.character;
  out.Char.UnicodeChar =
      static_cast<WCHAR>(consoleUnit(character, halves == COMMON_LVB_TRAILING_BYTE, halves != 0));
  out.Attributes = static_cast<WORD>(attributeOf(cell.colour, colours) | halves);
  return out;
}

}  // namespace

struct WindowsConsoleTerminal::State {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE shell =
      GetStdHandle(STD_OUTPUT_HANDLE);   // the console's own screen, given back at the end
  HANDLE screen = INVALID_HANDLE_VALUE;  // the editor's screen buffer
  WORD savedAttributes = 7;
  ConsoleKeyboard keyboard{input, true};
  CellDiff diff;
  DeferredLog log;
  bool colours = !noColourAsked();
  WindowFit fit;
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
    switch (fit.show({columns, rows})) {
      case WindowFit::Show::message: {
        ScreenModel message;
        message.setColour(Colour::lightGrey);
        int line = 0;
        for (const std::string& text : tooSmallMessage({columns, rows})) {
          message.moveTo(++line, 1);
          message.print(text);
        }
        clear();
        diff.cleared();
        for (const CellRun& run : diff.changes(message, 1, line)) writeRun(message, 1, run);
        return;
      }
      case WindowFit::Show::screenFromBlank:
        clear();
        diff.cleared();
        break;
      case WindowFit::Show::screen:
        break;
    }
    const int shown = std::min(rows, screenRows);
    const int top = firstRowShown(model, shown);
    for (const CellRun& run : diff.changes(model, top, shown)) writeRun(model, top, run);
    const int cursorRow = std::clamp(model.row() - top + 1, 1, shown);
    SetConsoleCursorPosition(screen,
                             COORD{static_cast<SHORT>(std::min(model.column(), screenColumns) - 1),
                                   static_cast<SHORT>(cursorRow - 1)});
  }

  // The last screen on the console's own screen, each run of text in its colour on black.
  void printLastScreen(const ScreenModel& model) const {
    DWORD written = 0;
    int row = 0;
    for (const std::vector<TextRun>& runs : lastScreenRows(model)) {
      ++row;
      for (const TextRun& run : runs) {
        std::u16string text;
        for (int column = run.firstColumn; column <= run.lastColumn; ++column) {
          const char32_t character = model.cell(row, column).character;
          const bool wide =
              column < screenColumns && model.cell(row, column + 1).character == Cell::rightHalf;
          if (character != Cell::rightHalf) {
            text += consoleUnit(character, false, wide);
          } else if (const char32_t left = model.cell(row, column - 1).character; left > 0xFFFF) {
            text += consoleUnit(left, true, true);  // a stand-in takes both of its cells
          }
        }
        SetConsoleTextAttribute(
            shell, static_cast<WORD>(colours ? paletteIndex(run.colour) : savedAttributes));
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
    keyboard.restore();
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
  }
};

WindowsConsoleTerminal::WindowsConsoleTerminal(Host& host)
    : host_(host), state_(std::make_unique<State>()) {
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
  const CONSOLE_CURSOR_INFO hidden{25, FALSE};
  SetConsoleCursorInfo(s.screen, &hidden);
  s.clear();
}

WindowsConsoleTerminal::~WindowsConsoleTerminal() {
  state_->restore();
}

std::optional<Key> WindowsConsoleTerminal::readKey(const ScreenModel& screen, bool wait) {
  if (wait) state_->draw(screen);
  State& s = *state_;
  for (;;) {
    auto key = s.keyboard.next(wait, [&] {
      s.clear();
      s.diff.cleared();
      s.draw(screen);
    });
    if (key && s.fit.holdsKeysBack()) continue;
    return key;
  }
}

void WindowsConsoleTerminal::bell(const ScreenModel& screen) {
  state_->draw(screen);
  DWORD written = 0;
  WriteConsoleW(state_->screen, L"\a", 1, &written, nullptr);
}

void WindowsConsoleTerminal::discardTypeahead() {
  state_->keyboard.discard();
}

void WindowsConsoleTerminal::showCursor(bool visible) {
  const CONSOLE_CURSOR_INFO cursor{25, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(state_->screen, &cursor);
}

void WindowsConsoleTerminal::log(std::string_view line) {
  state_->log.add(line);
}

void WindowsConsoleTerminal::finish(const ScreenModel& screen) {
  if (state_->restored) return;
  // The editor's screen goes away with its buffer: the last screen is printed to the console's own.
  state_->restore();
  state_->printLastScreen(screen);
  host_.writeStandardError(state_->log.text());
}

}  // namespace questmoor
