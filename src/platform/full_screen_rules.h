// What every full-screen backend does alike, whatever draws its cells.
//
// The message for a window too small and the keys held back meanwhile, NO_COLOR, the stand-ins
// where the locale shows only ASCII or a console cell holds one UTF-16 unit, the lines kept for
// the end of the run, the last screen as runs of one colour, and the locale the characters come
// from. No terminal library and no system header: the curses, Windows console and web backends
// share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/palette.h"
#include "console/screen_model.h"
#include "console/terminal.h"

namespace questmoor {

struct WindowSize {
  int width = 0;   // columns
  int height = 0;  // rows
};

// The window shows the screen: 80 columns and 24 of the 25 rows at least.
constexpr bool largeEnough(WindowSize size) {
  return size.width >= screenColumns && size.height >= leastRows;
}

// "Please make the terminal at least 80x24; it is COLUMNSxROWS now.", broken at blanks into lines
// no wider than the window (a word wider than it is cut), as many as the window has rows.
std::vector<std::string> tooSmallMessage(WindowSize size);

// The window's fit, draw by draw: while it is too small the message is shown instead of the
// screen, and keys typed meanwhile are dropped (nobody saw what they would act on); once it is
// large enough again, the screen is drawn whole from a blank window.
class WindowFit {
 public:
  enum class Show { screen, screenFromBlank, message };
  Show show(WindowSize size);
  bool holdsKeysBack() const { return tooSmall_; }

 private:
  bool tooSmall_ = false;
};

// NO_COLOR set to anything but nothing: the screens are drawn without colours.
bool noColourAsked(const char* value);
bool noColourAsked();  // from the environment

// Without colours the palette still tells greyed from available: what cannot be chosen now is
// dim (or plain where there is no dim), the bright half bold (or bright), the rest plain.
enum class Emphasis { dim, plain, bold };
constexpr Emphasis emphasisWithoutColours(Colour colour) {
  return colour == Colour::darkGrey ? Emphasis::dim
         : isBright(colour)         ? Emphasis::bold
                                    : Emphasis::plain;
}

// The locale's character set shows the glyph U+263C (the process locale, as set at the start).
bool localeShowsGlyph();
// A character where the terminal shows only ASCII: the glyph becomes '*', anything else '?'.
constexpr char32_t asciiStandIn(char32_t character) {
  if (character < 0x80) return character;
  return character == U'\u263C' ? U'*' : U'?';
}

// What a console cell of one UTF-16 unit shows for a character beyond U+FFFF, which needs two:
// a Braille pattern whose lower right dot is always raised (no stand-in looks blank) and whose
// other seven dots are seven bits of the character: bits 13-7 in the first of its two cells and
// 6-0 in the second, or 6-0 in its only cell. So two such characters less than 16384 apart (all
// the emoji, say) never look alike in two cells. The character itself where it fits one unit.
constexpr char16_t consoleUnit(char32_t character, bool secondCell, bool wide) {
  if (character <= 0xFFFF) return static_cast<char16_t>(character);
  const unsigned bits = (secondCell || !wide) ? (character & 0x7Fu) : ((character >> 7) & 0x7Fu);
  return static_cast<char16_t>(0x2880u + bits);
}

// Lines for whoever runs the program, kept while the screen is the editor's and written on
// standard error once the terminal is the shell's again.
class DeferredLog {
 public:
  void add(std::string_view line) { lines_.emplace_back(line); }
  // "questmoor-edit: LINE\n" for each line, in the order they came.
  std::string text() const;

 private:
  std::vector<std::string> lines_;
};

// The last screen, left in the shell at the end: the rows up to the last that holds text, each
// as runs of one colour up to its last non-blank. A blank goes with the run it stands in, so a
// run starts at a non-blank of a new colour, except the first of a row, whose leading blanks
// come before its colour.
struct TextRun {
  int firstColumn = 1;  // from 1
  int lastColumn = 1;   // inclusive
  int colourFrom = 1;   // the run's first non-blank
  Colour colour = Colour::lightGrey;
  bool operator==(const TextRun&) const = default;
};
std::vector<std::vector<TextRun>> lastScreenRows(const ScreenModel& model);

// The user's locale (setlocale with ""). Where it names a UTF-8 locale that is not installed
// (common in containers and minimal systems), the characters are C.UTF-8's when that is there,
// so the glyph and the names still show.
void useUserLocale();
// The locale name's character set is UTF-8 ("xx_YY.UTF-8", "C.utf8", "de_DE.UTF-8@euro").
bool namesUtf8(std::string_view locale);

}  // namespace questmoor
