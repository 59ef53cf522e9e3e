// The console's operations on the screen model, and typed answers with their refusals.
#include "console/console.h"

#include <vector>

#include "common/utf8.h"
#include "console/answer_parser.h"
#include "console/number_format.h"

namespace questmoor {
namespace {

// One character as the user sees it: a base character and the marks typed after it.
struct TypedCharacter {
  std::string text;
  ScreenPosition start;
  bool standIn = false;  // shown as '?': a byte that is no character, an invisible control
};

// How far the screen has scrolled since it was made.
long scrollsOf(const ScreenModel& screen) {
  return screen.position().line - screen.row();
}

// Draws an answer anew on the screen as it was before its first key, and keeps where each of
// its characters now starts.
void retype(ScreenModel& screen, const ScreenModel& asked, std::vector<TypedCharacter>& typed) {
  screen = asked;
  for (TypedCharacter& character : typed) {
    character.start = screen.position();
    for (const char32_t codePoint : decodeUtf8(character.text)) screen.putCharacter(codePoint);
  }
}

}  // namespace

void Console::print(std::string_view text, LineEnd end) {
  screen_.print(text);
  if (end == LineEnd::yes) screen_.lineEnd();
}

void Console::printNumber(double value, LineEnd end) {
  const std::string text = formatNumber(value);
  const int room = screenColumns - screen_.column() + 1;
  if (static_cast<int>(text.size()) > room && screen_.column() != 1) screen_.lineEnd();
  print(text, end);
}

void Console::tabTo(int column) {
  if (screen_.column() > column) screen_.lineEnd();
  while (screen_.column() < column) screen_.putCharacter(U' ');
}

void Console::blank(int firstRow, int lastRow, int column, std::optional<int> width) {
  const int cells = width.value_or(screenColumns - column + 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    screen_.moveTo(row, column);
    screen_.print(std::string(static_cast<std::size_t>(cells), ' '));
  }
  screen_.moveTo(firstRow, column);
}

bool Console::takes(const Key& key) const {
  // A paste is text: only a typed answer takes it, never a menu or a question.
  return !key.is(KeyName::ignored) && (answering_ || !key.is(KeyName::pasted));
}

std::optional<Key> Console::pollKey() {
  while (auto key = terminal_.readKey(screen_, false)) {
    if (takes(*key)) return key;
  }
  return std::nullopt;
}

Key Console::waitShownKey() {
  for (;;) {
    auto key = terminal_.readKey(screen_, true);
    if (key && takes(*key)) return *key;
  }
}

Key Console::waitKey() {
  // A key already typed is taken without drawing the screen first: a paste is not redrawn once
  // a key.
  if (auto key = pollKey()) return *key;
  return waitShownKey();
}

Key Console::waitKeyTypedAfterShown() {
  if (terminal_.interactive()) terminal_.discardTypeahead();
  return waitShownKey();
}

Console::TypedLine Console::typeLine(AnswerCap cap) {
  std::vector<TypedCharacter> typed;
  std::size_t bytes = 0;
  bool reachedCap = false;
  bool rang = false;  // one bell for a whole burst of keys past the cap, not one per key
  // An answer taller than the screen has scrolled its start away. Erasing it must not leave a
  // blank screen over characters still held: the answer is drawn again on the screen as it
  // was asked, so the screen always shows the tail of exactly what Enter would give.
  const ScreenModel asked = screen_;
  terminal_.showCursor(true);
  answering_ = true;
  const struct Answered {
    bool& answering;
    ~Answered() { answering = false; }
  } answered{answering_};
  for (;;) {
    Key key = waitKey();
    if (key.is(KeyName::pasted)) {
      // A paste's first line is typed; its line end ends the answer, as Enter does.
      if (key.character == U'\r') break;
      key = key.character == 0 ? key::invalid : characterKey(key.character);
    }
    if (key.is(KeyName::enter)) break;
    if (key.is(KeyName::backspace)) {
      rang = false;
      if (!typed.empty()) {
        const ScreenPosition start = typed.back().start;
        bytes -= typed.back().text.size();
        typed.pop_back();
        if (scrollsOf(screen_) == scrollsOf(asked)) {
          screen_.eraseBackTo(start);
        } else {
          retype(screen_, asked, typed);
        }
      }
      continue;
    }
    // A byte that is no character shows, and counts, as a question mark.
    const char32_t character = key.is(KeyName::invalid) ? U'?'
                               : key.isCharacter()      ? key.character
                                                        : 0;
    if (character < 0x20 || character == 0x7F) continue;
    const std::string text = encodeUtf8(character);
    // Shown as '?' like a byte that is no character (an invisible control takes a cell of its
    // own then): the screen cannot show what is held.
    const bool standIn = key.is(KeyName::invalid) || shownAsStandIn(character);
    const bool mark = displayWidth(character) == 0 && !standIn;
    // A mark belongs to the character before it; typed first, it has nothing to mark.
    if (mark && typed.empty()) continue;
    if (typed.size() >= cap.characters || bytes + text.size() > cap.bytes) {
      reachedCap = true;
      if (!rang) beep();
      rang = true;
      continue;
    }
    rang = false;
    if (mark) {
      typed.back().text += text;
    } else {
      typed.push_back({text, screen_.position(), standIn});
    }
    bytes += text.size();
    screen_.putCharacter(character);
  }
  terminal_.showCursor(false);
  screen_.lineEnd();
  TypedLine line;
  for (const auto& character : typed) {
    line.text += character.text;
    line.standIns = line.standIns || character.standIn;
  }
  // A key was dropped at the cap, or the answer fills it: what shows may not be what was meant.
  line.reachedCap = reachedCap || typed.size() >= cap.characters || bytes >= cap.bytes;
  return line;
}

std::optional<std::string> Console::readLine(std::string_view prompt, AnswerCap cap) {
  for (;;) {
    print(prompt);
    print("? ");
    const TypedLine line = typeLine(cap);
    if (line.reachedCap || (cap.refusesStandIns && line.standIns)) return std::nullopt;
    if (auto answer = parseTextAnswer(line.text)) return *answer;
    askAgain();
  }
}

NumberAnswer Console::readNumber(std::string_view prompt) {
  for (;;) {
    print(prompt);
    print("? ");
    const TypedLine line = typeLine(typedAnswerCap);
    const NumberAnswer answer = line.reachedCap ? NumberAnswer{} : parseNumberAnswer(line.text);
    if (answer.kind == NumberAnswer::Kind::number) return answer;
    askAgain(answer.kind == NumberAnswer::Kind::overflow ? "Overflow" : "");
  }
}

void Console::askAgain(std::string_view reason) {
  // One row more after the answer's own, then why it is asked again.
  screen_.lineEnd();
  if (!reason.empty()) print(reason, LineEnd::yes);
  print("Redo from start", LineEnd::yes);
}

void Console::reportFailure(std::string_view message) {
  // A row of its own, below what the screen shows from the cursor down (a list, a sheet).
  if (screen_.column() != 1 || !screen_.rowText(screen_.row()).empty()) {
    int lastUsed = screenRows;
    while (lastUsed > screen_.row() && screen_.rowText(lastUsed).empty()) --lastUsed;
    screen_.moveTo(lastUsed, 1);
    screen_.lineEnd();
  }
  print(message, LineEnd::yes);
  if (terminal_.interactive()) {
    print("Hit any key to return to system");
    try {
      waitKeyTypedAfterShown();
    } catch (const std::exception&) {
      // The keyboard is gone; the report is on the screen all the same.
    }
    screen_.lineEnd();
  }
}

}  // namespace questmoor
