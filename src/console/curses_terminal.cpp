// The only file that talks to ncurses: colours, the glyph, keys, resize, signals and the exit.
#define NCURSES_WIDECHAR 1
#include "console/curses_terminal.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "common/failure.h"
#include "common/utf8.h"
#include "console/keys.h"

// term.h defines macros with common names (lines, columns, ...).
#undef lines
#undef columns
#undef bell

namespace questmoor {
namespace {

// The one piece of state a signal handler may touch; read by the key loop.
volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void noteSignal(int signalNumber) { pendingSignal = signalNumber; }

constexpr std::array endingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// PC text palette order (blue 1, cyan 3, red 4, brown 6) onto the curses colour numbers.
constexpr std::array<short, 8> cursesBase{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                          COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Esc must not wait a second for a sequence that never comes.
constexpr int escapeDelayMilliseconds = 25;

// Blocking reads that fail this many times in a row mean the terminal has gone away.
constexpr int deadTerminalErrors = 64;

}  // namespace

struct CursesTerminal::State {
  SCREEN* screen = nullptr;
  std::array<attr_t, 16> attributes{};
  std::array<short, 16> pairs{};
  bool glyphShown = false;
  bool finished = false;
  bool tooSmall = false;
  int cursorVisibility = -1;
  std::array<struct sigaction, endingSignals.size()> savedActions{};

  void setUpColours() {
    if (!has_colors()) {
      for (std::size_t c = 0; c < 16; ++c) attributes[c] = c == 8 ? A_DIM : c >= 9 ? A_BOLD : A_NORMAL;
      return;
    }
    start_color();
    const bool sixteen = COLORS >= 16 && COLOR_PAIRS >= 17;
    for (std::size_t c = 0; c < 16; ++c) {
      const short base = cursesBase[c & 7];
      const auto pair = static_cast<short>(c + 1);
      if (sixteen) {
        init_pair(pair, static_cast<short>(base + (c >= 8 ? 8 : 0)), COLOR_BLACK);
        attributes[c] = A_NORMAL;
      } else {
        // Eight colours: bright ones are bold, and dark grey is a dim white that stays visible
        // (a colour of 8 or more would draw black on black here).
        init_pair(pair, c == 8 ? COLOR_WHITE : base, COLOR_BLACK);
        attributes[c] = c == 8 ? A_DIM : c >= 9 ? A_BOLD : A_NORMAL;
      }
      pairs[c] = pair;
    }
    bkgdset(COLOR_PAIR(pairs[7]));
  }

  bool largeEnough() const { return LINES >= screenRows && COLS >= screenColumns; }

  cchar_t cellOf(const Cell& cell) const {
    char32_t character = cell.character;
    if (character >= 0x80 && !glyphShown) character = character == U'\u263C' ? U'*' : U'?';
    const wchar_t text[2] = {static_cast<wchar_t>(character), L'\0'};
    cchar_t out{};
    setcchar(&out, text, attributes[cell.colour & 15], pairs[cell.colour & 15], nullptr);
    return out;
  }

  void draw(const ScreenModel& model) {
    if (!largeEnough()) {
      showSizeMessage();
      return;
    }
    if (tooSmall) {
      tooSmall = false;
      clearok(curscr, TRUE);
    }
    for (int row = 1; row <= screenRows; ++row) {
      for (int column = 1; column <= screenColumns; ++column) {
        const cchar_t cell = cellOf(model.cell(row, column));
        mvadd_wch(row - 1, column - 1, &cell);
      }
    }
    move(model.row() - 1, std::min(model.column(), screenColumns) - 1);
    refresh();
  }

  void showSizeMessage() {
    tooSmall = true;
    erase();
    const std::string text = "Please make the terminal at least 80x25; it is " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) + " now.";
    mvaddnstr(0, 0, text.c_str(), COLS);
    refresh();
  }

  void setCursor(int visibility) {
    if (visibility == cursorVisibility) return;
    cursorVisibility = visibility;
    curs_set(visibility);
  }
};

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {
  std::setlocale(LC_ALL, "");
  // The user's locale decides how characters are shown, never how numbers are read or printed:
  // "1.5" is one and a half in every locale.
  std::setlocale(LC_NUMERIC, "C");
  const char* term = std::getenv("TERM");
  const std::string termName = term ? term : "";
  int status = 0;
  if (termName.empty() || setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    throw UnusableTerminal("questmoor-edit: cannot use the terminal type TERM='" + termName +
                           "'; set TERM to your terminal's name, for example TERM=xterm-256color");
  }
  const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    throw UnusableTerminal("questmoor-edit: the terminal type TERM='" + termName +
                           "' cannot place text on the screen; set TERM to your terminal's name, "
                           "for example TERM=xterm-256color");
  }
  // Our handlers first, so curses leaves these signals to us and we restore the terminal.
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read must return when a signal comes
  for (std::size_t i = 0; i < endingSignals.size(); ++i) {
    sigaction(endingSignals[i], &action, &state_->savedActions[i]);
  }
  state_->screen = newterm(nullptr, stdout, stdin);
  if (state_->screen == nullptr) {
    for (std::size_t i = 0; i < endingSignals.size(); ++i) sigaction(endingSignals[i], &state_->savedActions[i], nullptr);
    throw UnusableTerminal("questmoor-edit: cannot start the terminal TERM='" + termName + "'");
  }
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(escapeDelayMilliseconds);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  state_->setUpColours();
  state_->setCursor(0);
  char bytes[MB_LEN_MAX];
  std::mbstate_t shift{};
  state_->glyphShown = std::wcrtomb(bytes, L'\u263C', &shift) != static_cast<std::size_t>(-1);
}

CursesTerminal::~CursesTerminal() {
  if (!state_->finished) {
    endwin();
    state_->finished = true;
  }
  if (state_->screen) delscreen(state_->screen);
  for (std::size_t i = 0; i < endingSignals.size(); ++i) sigaction(endingSignals[i], &state_->savedActions[i], nullptr);
}

std::string CursesTerminal::readKey(const ScreenModel& screen, bool wait) {
  if (wait) state_->draw(screen);
  int errors = 0;
  for (;;) {
    if (pendingSignal != 0) throw Interrupted{pendingSignal};
    timeout(wait ? -1 : 0);
    wint_t character = 0;
    const int kind = get_wch(&character);
    if (kind == ERR) {
      if (pendingSignal != 0) throw Interrupted{pendingSignal};
      if (!wait) return "";
      if (++errors >= deadTerminalErrors) throw Failure(message::inputPastEndOfFile);
      continue;
    }
    errors = 0;
    if (kind == KEY_CODE_YES) {
      if (character == KEY_RESIZE) {
        state_->draw(screen);
        continue;
      }
      if (state_->tooSmall) continue;
      switch (character) {
        case KEY_UP: return std::string(key::up);
        case KEY_DOWN: return std::string(key::down);
        case KEY_ENTER: return std::string(key::enter);
        case KEY_BACKSPACE: return std::string(key::backspace);
        default: continue;  // other function keys do nothing
      }
    }
    // Keys typed while the screen cannot be shown are not acted on blind.
    if (state_->tooSmall) continue;
    if (character == L'\r' || character == L'\n') return std::string(key::enter);
    if (character == 127 || character == 8) return std::string(key::backspace);
    return encodeUtf8(static_cast<char32_t>(character));
  }
}

void CursesTerminal::bell(const ScreenModel& screen) {
  state_->draw(screen);
  beep();
}

void CursesTerminal::discardTypeahead() { flushinp(); }

void CursesTerminal::showCursor(bool visible) { state_->setCursor(visible ? 1 : 0); }

void CursesTerminal::finish(const ScreenModel& screen) {
  if (state_->finished) return;
  state_->finished = true;
  state_->setCursor(1);
  endwin();
  // The alternate screen vanishes with endwin: the last screen is printed to the shell as text.
  int lastRow = screenRows;
  while (lastRow > 0 && screen.rowText(lastRow).empty()) --lastRow;
  for (int row = 1; row <= lastRow; ++row) {
    std::string text = screen.rowText(row);
    if (!state_->glyphShown) {
      std::string plain;
      for (const char32_t c : decodeUtf8(text)) plain += c < 0x80 ? static_cast<char>(c) : (c == U'\u263C' ? '*' : '?');
      text = plain;
    }
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

}  // namespace questmoor
