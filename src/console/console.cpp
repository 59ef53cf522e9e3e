// The console's operations on the screen model, and typed answers with their refusals.
#include "console/console.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "common/failure.h"
#include "common/utf8.h"
#include "console/answer_parser.h"
#include "console/directory_listing.h"
#include "console/keys.h"
#include "console/number_format.h"

namespace questmoor {
namespace {

// Longest typed answer; further characters only ring the bell.
constexpr std::size_t maximumAnswerLength = 255;

bool isTypedCharacter(std::string_view key) {
  const std::vector<char32_t> characters = decodeUtf8(key);
  return characters.size() == 1 && characters[0] >= 0x20 && characters[0] != 0x7F &&
         characters[0] != replacementCharacter;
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

std::string Console::waitKey() {
  std::string key = pollKey();
  while (key.empty()) key = terminal_.readKey(screen_, true);
  return key;
}

std::string Console::typeLine() {
  std::vector<std::string> typed;  // one entry per character as the user sees it
  terminal_.showCursor(true);
  for (;;) {
    const std::string key = waitKey();
    if (key == key::enter) break;
    if (key == key::backspace) {
      if (!typed.empty()) {
        typed.pop_back();
        screen_.stepBack();
        screen_.putCharacter(U' ');
        screen_.stepBack();
      }
    } else if (isTypedCharacter(key)) {
      if (typed.size() >= maximumAnswerLength) {
        beep();
        continue;
      }
      typed.push_back(key);
      screen_.print(key);
    }
  }
  terminal_.showCursor(false);
  screen_.lineEnd();
  std::string line;
  for (const auto& character : typed) line += character;
  return line;
}

std::string Console::readLine(std::string_view prompt) {
  for (;;) {
    print(prompt);
    print("? ");
    if (auto answer = parseTextAnswer(typeLine())) return *answer;
    print("Redo from start", LineEnd::yes);
  }
}

double Console::readNumber(std::string_view prompt) {
  for (;;) {
    print(prompt);
    print("? ");
    const NumberAnswer answer = parseNumberAnswer(typeLine());
    if (answer.kind == NumberAnswer::Kind::number) return answer.value;
    if (answer.kind == NumberAnswer::Kind::overflow) print("Overflow", LineEnd::yes);
    print("Redo from start", LineEnd::yes);
  }
}

void Console::listFiles() {
  std::string path(4096, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) failWithErrno(errno);
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  print(path, LineEnd::yes);
  for (const DirectoryEntry& entry : readDirectory(".")) {
    const std::string cell = listingCell(entry);
    const int width = static_cast<int>(decodeUtf8(cell).size());
    if (screen_.column() != 1 && screen_.column() + width - 1 > screenColumns) screen_.lineEnd();
    print(cell);
  }
  if (screen_.column() != 1) screen_.lineEnd();
  struct statvfs disk {};
  if (::statvfs(".", &disk) != 0) failWithErrno(errno);
  printNumber(static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize));
  print("Bytes free", LineEnd::yes);
}

int Console::reportFailure(std::string_view message) {
  if (screen_.column() != 1) screen_.lineEnd();
  print(message, LineEnd::yes);
  if (terminal_.interactive()) {
    print("Hit any key to return to system");
    terminal_.discardTypeahead();
    try {
      waitKey();
    } catch (const Failure&) {
      // The keyboard is gone; the report is on the screen all the same.
    }
    screen_.lineEnd();
  }
  return 255;
}

}  // namespace questmoor
