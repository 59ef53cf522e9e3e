// The only file that talks to ncurses: colours, the glyph, the window's size, and the exit.
#define NCURSES_WIDECHAR 1
#include "platform/posix/curses_terminal_posix.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_name.h"
#include "common/utf8.h"
#include "platform/full_screen_rules.h"
#include "platform/keyboard_reader.h"
#include "platform/posix/descriptor_input_posix.h"

// term.h defines macros with common names (lines, columns, ...).
#undef lines
#undef columns
#undef bell

namespace questmoor {
namespace {

// PC text palette order (blue 1, cyan 3, red 4, brown 6) onto the curses colour numbers.
constexpr std::array<short, 8> cursesBase{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                          COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The colour most cells are drawn in: it is ncurses' pair 0, so an update that ends in it needs
// no reset of the attributes (22 bytes on every cursor move otherwise).
constexpr Colour mainColour = Colour::brightWhite;

struct KeyCapability {
  const char* name;
  KeyName key;
};

// The keys the editor tells apart, as the terminal's description names them; the function keys
// are keys too (they do nothing), so their sequences never leak out as Esc and letters.
constexpr std::array keyCapabilities{
    KeyCapability{"kcuu1", KeyName::up},       KeyCapability{"kcud1", KeyName::down},
    KeyCapability{"kcub1", KeyName::left},     KeyCapability{"kcuf1", KeyName::right},
    KeyCapability{"khome", KeyName::home},     KeyCapability{"kend", KeyName::end},
    KeyCapability{"kpp", KeyName::pageUp},     KeyCapability{"knp", KeyName::pageDown},
    KeyCapability{"ka1", KeyName::home},       KeyCapability{"kc1", KeyName::end},
    KeyCapability{"ka3", KeyName::pageUp},     KeyCapability{"kc3", KeyName::pageDown},
    KeyCapability{"kent", KeyName::enter},     KeyCapability{"kich1", KeyName::function},
    KeyCapability{"kdch1", KeyName::function}, KeyCapability{"kf1", KeyName::help},
    KeyCapability{"kf2", KeyName::function},   KeyCapability{"kf3", KeyName::function},
    KeyCapability{"kf4", KeyName::function},   KeyCapability{"kf5", KeyName::function},
    KeyCapability{"kf6", KeyName::function},   KeyCapability{"kf7", KeyName::function},
    KeyCapability{"kf8", KeyName::function},   KeyCapability{"kf9", KeyName::function},
    KeyCapability{"kf10", KeyName::function},  KeyCapability{"kf11", KeyName::function},
    KeyCapability{"kf12", KeyName::function},
};

// A program that ended badly (killed, crashed) may have left the terminal reporting mouse clicks
// and moves (X10, normal, highlight, button and any-event tracking, in the UTF-8, SGR and urxvt
// forms) and focus changes: switched off as the editor takes the screen and again after fg, so
// no such report is sent at all.
constexpr std::string_view reportingOff =
    "\x1B[?9l\x1B[?1000l\x1B[?1001l\x1B[?1002l\x1B[?1003l\x1B[?1004l\x1B[?1005l\x1B[?1006l"
    "\x1B[?1015l";
// While the editor has the screen, a paste comes marked (bracketed paste), so that its lines are
// text for an answer and never menu keys; and keys come in the common forms, the kitty keyboard
// protocol switched off (a program may have left it on). Off again at the end and at Ctrl-Z.
constexpr std::string_view keyboardModesOn = "\x1B[<u\x1B[?2004h";
constexpr std::string_view keyboardModesOff = "\x1B[?2004l";

// Written from a signal handler too: write(2) alone, every byte or none more.
void writeToScreen(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// What the terminal library does at Ctrl-Z (gives the shell its screen, stops, takes the screen
// back at fg), which stopAndResume wraps. A signal handler reaches only what is static.
struct sigaction libraryStop {};

extern "C" void stopAndResume(int signal) {
  const int savedErrno = errno;
  writeToScreen(keyboardModesOff);
  if (libraryStop.sa_handler != SIG_DFL && libraryStop.sa_handler != SIG_IGN &&
      (libraryStop.sa_flags & SA_SIGINFO) == 0) {
    libraryStop.sa_handler(signal);
  } else {
    ::kill(::getpid(), SIGSTOP);
  }
  // After fg: the shell may have switched any of these since.
  writeToScreen(reportingOff);
  writeToScreen(keyboardModesOn);
  errno = savedErrno;
}

std::string capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

}  // namespace

struct CursesTerminal::State {
  // Before the terminal library starts, so it leaves the signals to us.
  DescriptorInput input{STDIN_FILENO, KeyboardMode::asItIs};
  KeyboardReader keyboard{input};
  SCREEN* screen = nullptr;
  std::array<attr_t, paletteSize> attributes{};
  std::array<short, paletteSize> pairs{};
  std::array<short, paletteSize> foregrounds{};  // the curses colour of each palette colour
  // NO_COLOR set (to anything but nothing): drawn as on a terminal without colours.
  bool colours = false;
  bool sixteenColours = false;
  bool glyphShown = false;
  bool finished = false;
  WindowFit fit;
  int cursorVisibility = -1;
  DeferredLog log;

  void setUpColours() {
    constexpr std::size_t darkGrey = paletteIndex(Colour::darkGrey);
    constexpr std::size_t lightGrey = paletteIndex(Colour::lightGrey);
    constexpr std::array<attr_t, 3> emphasis{A_DIM, A_NORMAL, A_BOLD};  // as Emphasis orders them
    for (std::size_t c = 0; c < paletteSize; ++c) {
      attributes[c] =
          emphasis[static_cast<std::size_t>(emphasisWithoutColours(static_cast<Colour>(c)))];
    }
    colours = has_colors() && !noColourAsked();
    if (!colours) return;
    start_color();
    sixteenColours = COLORS >= 16 && COLOR_PAIRS >= 17;
    // Eight colours: bright ones are bold, and dark grey is a dim white that stays visible (a
    // colour of 8 or more would draw black on black there).
    const std::size_t pairZero = sixteenColours ? paletteIndex(mainColour) : lightGrey;
    for (std::size_t c = 0; c < paletteSize; ++c) {
      const short base = cursesBase[c & 7];
      foregrounds[c] = sixteenColours ? static_cast<short>(base + (c >= darkGrey ? 8 : 0))
                                      : (c == darkGrey ? COLOR_WHITE : base);
      if (sixteenColours) attributes[c] = A_NORMAL;
    }
    assume_default_colors(foregrounds[pairZero], COLOR_BLACK);
    for (std::size_t c = 0; c < paletteSize; ++c) {
      if (c == pairZero || (!sixteenColours && foregrounds[c] == foregrounds[lightGrey])) continue;
      const auto pair = static_cast<short>(c + 1);
      init_pair(pair, foregrounds[c], COLOR_BLACK);
      pairs[c] = pair;
    }
  }

  cchar_t cellOf(const Cell& cell) const {
    std::array<wchar_t, 2 + Cell::maximumMarks> text{};
    std::size_t used = 0;
    const char32_t character = glyphShown ? cell.character : asciiStandIn(cell.character);
    text[used++] = static_cast<wchar_t>(character);
    if (glyphShown) {
      for (const char32_t mark : cell.marks) {
        if (mark != 0) text[used++] = static_cast<wchar_t>(mark);
      }
    }
    cchar_t out{};
    setcchar(&out, text.data(), attributes[paletteIndex(cell.colour)],
             pairs[paletteIndex(cell.colour)], nullptr);
    return out;
  }

  void draw(const ScreenModel& model) {
    switch (fit.show({COLS, LINES})) {
      case WindowFit::Show::message:
        showSizeMessage();
        return;
      case WindowFit::Show::screenFromBlank:
        clearok(curscr, TRUE);
        break;
      case WindowFit::Show::screen:
        break;
    }
    const int shownRows = std::min(LINES, screenRows);
    const int top = firstRowShown(model, shownRows);
    for (int line = 0; line < shownRows; ++line) {
      const int row = top + line;
      for (int column = 1; column <= screenColumns; ++column) {
        const Cell& cell = model.cell(row, column);
        if (cell.character == Cell::rightHalf) continue;  // drawn with the wide character before it
        const cchar_t drawn = cellOf(cell);
        mvadd_wch(line, column - 1, &drawn);
      }
    }
    move(model.row() - top, std::min(model.column(), screenColumns) - 1);
    refresh();
  }

  void showSizeMessage() {
    erase();
    int line = 0;
    for (const std::string& text : tooSmallMessage({COLS, LINES}))
      mvaddnstr(line++, 0, text.c_str(), COLS);
    refresh();
  }

  void resize(const ScreenModel& model) {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resizeterm(size.ws_row, size.ws_col);
    }
    draw(model);
  }

  void setCursor(int visibility) {
    if (visibility == cursorVisibility) return;
    cursorVisibility = visibility;
    curs_set(visibility);
  }

  // The last screen as text in the shell, in its colours where the terminal has them.
  void printLastScreen(const ScreenModel& model) const {
    const bool coloured = colours && ::isatty(STDOUT_FILENO);
    const std::string setForeground = coloured ? capability("setaf") : "";
    // On the screens' own black, so that a light theme cannot hide bright white or yellow text.
    const std::string setBackground = coloured ? capability("setab") : "";
    const std::string bold = capability("bold");
    const std::string reset = capability("sgr0");
    int row = 0;
    for (const std::vector<TextRun>& runs : lastScreenRows(model)) {
      ++row;
      std::string text;
      for (const TextRun& run : runs) {
        for (int column = run.firstColumn; column <= run.lastColumn; ++column) {
          const Cell& cell = model.cell(row, column);
          if (cell.character == Cell::rightHalf) continue;
          if (column == run.colourFrom && !setForeground.empty()) {
            if (&run != &runs.front()) text += reset;
            text += tiparm(setForeground.c_str(),
                           static_cast<int>(foregrounds[paletteIndex(run.colour)]));
            if (!setBackground.empty()) text += tiparm(setBackground.c_str(), COLOR_BLACK);
            if (!sixteenColours && isBright(run.colour) && run.colour != Colour::darkGrey)
              text += bold;
          }
          text += encodeUtf8(glyphShown ? cell.character : asciiStandIn(cell.character));
          if (glyphShown) {
            for (const char32_t mark : cell.marks) {
              if (mark != 0) text += encodeUtf8(mark);
            }
          }
        }
      }
      if (!setForeground.empty() && !runs.empty()) text += reset;
      std::fputs(text.c_str(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }
};

CursesTerminal::CursesTerminal(Host& host) : host_(host), state_(std::make_unique<State>()) {
  // The window's size is the one the terminal reports: COLUMNS and LINES, often left stale in
  // the environment (exported by a shell, inherited from a larger window), must not win over it.
  use_env(FALSE);
  use_tioctl(TRUE);
  const char* term = std::getenv("TERM");
  const std::string termName = term ? term : "";
  int status = 0;
  if (termName.empty() || setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    throw UnusableTerminal(std::string(programName) + ": cannot use the terminal type TERM='" +
                           termName +
                           "'; set TERM to your terminal's name, for example TERM=xterm-256color");
  }
  const bool addressable = !capability("cup").empty();
  del_curterm(cur_term);
  if (!addressable) {
    throw UnusableTerminal(std::string(programName) + ": the terminal type TERM='" + termName +
                           "' cannot place text on the screen; set TERM to your terminal's name, "
                           "for example TERM=xterm-256color");
  }
  state_->screen = newterm(nullptr, stdout, stdin);
  if (state_->screen == nullptr) {
    throw UnusableTerminal(std::string(programName) + ": cannot start the terminal TERM='" +
                           termName + "'");
  }
  std::fflush(stdout);
  writeToScreen(reportingOff);
  writeToScreen(keyboardModesOn);
  state_->keyboard.markPastes();
  struct sigaction stop {};
  if (::sigaction(SIGTSTP, nullptr, &libraryStop) == 0 && libraryStop.sa_handler != SIG_IGN) {
    stop.sa_handler = stopAndResume;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    ::sigaction(SIGTSTP, &stop, nullptr);
  }
  cbreak();
  noecho();
  nonl();
  // Ctrl-S must not freeze the screen until Ctrl-Q: flow control is off while the editor runs.
  // The terminal library takes this as the program's mode and restores the shell's at the end.
  termios settings{};
  if (::tcgetattr(STDIN_FILENO, &settings) == 0) {
    settings.c_iflag &= static_cast<tcflag_t>(~IXON);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
    def_prog_mode();
  }
  for (const KeyCapability& key : keyCapabilities)
    state_->keyboard.addKeySequence(capability(key.name), key.key);
  state_->setUpColours();
  state_->setCursor(0);
  state_->glyphShown = localeShowsGlyph();
}

CursesTerminal::~CursesTerminal() {
  if (!state_->finished) {
    std::fflush(stdout);
    writeToScreen(keyboardModesOff);
    endwin();
    state_->finished = true;
  }
  if (libraryStop.sa_handler != SIG_IGN) ::sigaction(SIGTSTP, &libraryStop, nullptr);
  if (state_->screen) delscreen(state_->screen);
}

std::optional<Key> CursesTerminal::readKey(const ScreenModel& screen, bool wait) {
  if (wait) state_->draw(screen);
  for (;;) {
    auto key = state_->keyboard.next(wait, [&] { state_->resize(screen); });
    if (key && state_->fit.holdsKeysBack()) continue;
    return key;
  }
}

void CursesTerminal::bell(const ScreenModel& screen) {
  state_->draw(screen);
  beep();
}

void CursesTerminal::log(std::string_view line) {
  state_->log.add(line);
}

void CursesTerminal::discardTypeahead() {
  state_->keyboard.discard();
}

void CursesTerminal::showCursor(bool visible) {
  state_->setCursor(visible ? 1 : 0);
}

void CursesTerminal::finish(const ScreenModel& screen) {
  if (state_->finished) return;
  state_->finished = true;
  state_->setCursor(1);
  std::fflush(stdout);
  writeToScreen(keyboardModesOff);
  endwin();
  // The alternate screen vanishes with endwin: the last screen is printed to the shell.
  state_->printLastScreen(screen);
  host_.writeStandardError(state_->log.text());
}

}  // namespace questmoor
