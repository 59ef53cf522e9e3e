// The text console the screens draw and read through: positioned coloured text, keys, answers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/answer_parser.h"
#include "console/key.h"
#include "console/screen_model.h"
#include "console/terminal.h"

namespace questmoor {

enum class LineEnd { no, yes };

// U+263C, the small sun that marks the selected row.
inline constexpr std::string_view cursorGlyph = "\xE2\x98\xBC";

// The most an answer may hold. One that reaches it is refused, never used cut.
struct AnswerCap {
  std::size_t characters;
  std::size_t bytes;
  // A byte that is no character (or an invisible control, see shownAsStandIn) shows as '?';
  // where the answer names a file, a name holding one is refused too, so that no file is
  // opened or created under a name other than the one on the screen.
  bool refusesStandIns = false;
};
inline constexpr AnswerCap typedAnswerCap{255, 255 * 4};
// A file name may be as long as the system takes one.
inline constexpr AnswerCap pathAnswerCap{4096, 4096, true};

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  void clearScreen() { screen_.clear(); }
  void moveTo(int row, int column) { screen_.moveTo(row, column); }
  void setColour(Colour colour) { screen_.setColour(colour); }
  void print(std::string_view text, LineEnd end = LineEnd::no);
  void printNumber(double value, LineEnd end = LineEnd::no);
  void tabTo(int column);
  // Blanks rows firstRow to lastRow from column on, width cells each or to the row's end, and
  // leaves the cursor at the first cell blanked: the room an editor or a question draws in, so
  // nothing of what was there before shows through.
  void blank(int firstRow, int lastRow, int column, std::optional<int> width = std::nullopt);
  void beep() { terminal_.bell(screen_); }

  // A pending key, or nothing at once. No screen sees a terminal report (KeyName::ignored), and
  // only a typed answer sees pasted text (KeyName::pasted).
  std::optional<Key> pollKey();
  // The next key, shown the screen while waiting; a key typed ahead counts.
  Key waitKey();
  // A key typed after the screen as it is now is shown: at a terminal, the keys typed before are
  // dropped first, so that a failure or a question nobody saw is never answered. Piped keys are
  // all taken in turn, as by waitKey.
  Key waitKeyTypedAfterShown();

  // The prompt, "? ", and one typed line; asks again after "Redo from start". Nothing when the
  // answer reached its cap (or held a stand-in the cap refuses).
  std::optional<std::string> readLine(std::string_view prompt, AnswerCap cap = typedAnswerCap);
  // A number (blank reads as 0), with whether its digits hold a fraction. A cut answer is
  // refused like one that is not a number.
  NumberAnswer readNumber(std::string_view prompt);

  // Shows a failure the program cannot go on from, and waits for a key where a person is there
  // to press one.
  void reportFailure(std::string_view message);

  // The program ends; the terminal gets the last screen.
  void finish() { terminal_.finish(screen_); }

  bool interactive() const { return terminal_.interactive(); }
  void reportToLog(std::string_view line) { terminal_.log(line); }
  const ScreenModel& screen() const { return screen_; }
  // Puts back a screen kept with screen(): every cell, the cursor and the colour.
  void restore(const ScreenModel& screen) { screen_ = screen; }

 private:
  struct TypedLine {
    std::string text;
    bool reachedCap = false;
    bool standIns = false;  // a character shown as '?' (a byte that is no character, ...)
  };
  TypedLine typeLine(AnswerCap cap);
  // After a refused answer: a row down, the reason if there is one, and "Redo from start".
  void askAgain(std::string_view reason = "");
  // The screen shown, then the next key that comes.
  Key waitShownKey();
  // The key is one for the screen now shown.
  bool takes(const Key& key) const;

  Terminal& terminal_;
  ScreenModel screen_;
  bool answering_ = false;  // a typed answer is being read
};

}  // namespace questmoor
