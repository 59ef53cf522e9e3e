// The rules every full-screen backend follows alike: the size message, NO_COLOR, the stand-ins,
// the lines for the end and the last screen's runs, and the locale the characters come from.
#include "platform/full_screen_rules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "common/program_name.h"

namespace questmoor {

// Works out what a backend should show and hands it back as lines, answers or colour runs; nothing
// here draws or writes. WindowFit and DeferredLog keep state between calls, while the rest work
// from their arguments, the environment or the process locale. useUserLocale sets that locale and
// localeShowsGlyph asks it, so the first must run before the second.
std::vector<std::string> tooSmallMessage(WindowSize size) {
  const std::string text = "Please make the terminal at least 80x" + std::to_string(leastRows) +
                           "; it is " + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + " now.";
  std::vector<std::string> lines;
  if (size.width < 1 || size.height < 1) return lines;
  const auto width = static_cast<std::size_t>(size.width);
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word(text.data() + at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    // The line is empty whenever this loop runs, since a pending one was flushed above. At width
    // 5, "Please" gives "Pleas", and "e" starts the next line.
    while (word.size() > width) {  // only in a window narrower than a word
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > static_cast<std::size_t>(size.height))
    lines.resize(static_cast<std::size_t>(size.height));
  return lines;
}

// After a too-small size, the first large enough one gives screenFromBlank, and later ones give
// screen until the window shrinks again.
WindowFit::Show WindowFit::show(WindowSize size) {
  if (!largeEnough(size)) {
    tooSmall_ = true;
    return Show::message;
  }
  if (!tooSmall_) return Show::screen;
  tooSmall_ = false;
  return Show::screenFromBlank;
}

// Only presence counts, so NO_COLOR=0 also turns colours off.
bool noColourAsked(const char* value) {
  return value != nullptr && value[0] != '\0';
}

bool noColourAsked() {
  return noColourAsked(std::getenv("NO_COLOR"));
}

bool localeShowsGlyph() {
  char bytes[MB_LEN_MAX];
  std::mbstate_t shift{};
  return std::wcrtomb(bytes, L'\u263C', &shift) != static_cast<std::size_t>(-1);
}

std::string DeferredLog::text() const {
  std::string text;
  for (const std::string& line : lines_) text += std::string(programName) + ": " + line + "\n";
  return text;
}

std::vector<std::vector<TextRun>> lastScreenRows(const ScreenModel& model) {
  int lastRow = screenRows;
  while (lastRow > 0 && model.rowText(lastRow).empty()) --lastRow;
  std::vector<std::vector<TextRun>> rows(static_cast<std::size_t>(lastRow));
  for (int row = 1; row <= lastRow; ++row) {
    int last = screenColumns;
    while (last > 0 && model.cell(row, last).character == U' ') --last;
    // A blank row above the last keeps an empty list, so index row - 1 still matches the screen.
    std::vector<TextRun>& runs = rows[static_cast<std::size_t>(row - 1)];
    for (int column = 1; column <= last; ++column) {
      const Cell& cell = model.cell(row, column);
      if (cell.character == Cell::rightHalf || cell.character == U' ') continue;
      if (!runs.empty() && cell.colour == runs.back().colour) continue;
      if (!runs.empty()) runs.back().lastColumn = column - 1;
      // Each run is first assumed to reach the row's end and is shortened when another colour
      // starts. Red at columns 3-4 and blue at 6 give runs 1-5 and 6-6, with colourFrom 3 and 6.
      runs.push_back({runs.empty() ? 1 : column, last, column, cell.colour});
    }
  }
  return rows;
}

// "de_DE.UTF-8@euro" loses its modifier and hyphen and folds to "utf8"; a name without a dot is
// refused.
bool namesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string folded;
  for (const char c : codeset) {
    if (c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded == "utf8";
}

void useUserLocale() {
  if (std::setlocale(LC_ALL, "") != nullptr) return;
  // Some category names a locale that is not installed, and every category stayed "C". The
  // characters are what matters on the screen: the asked one, or C.UTF-8 for a UTF-8 one.
  if (std::setlocale(LC_CTYPE, "") != nullptr) return;
  const char* asked = nullptr;
  // This is the order in which setlocale itself consults them, an empty value counting as unset.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    asked = std::getenv(variable);
    if (asked != nullptr && asked[0] != '\0') break;
  }
  if (asked != nullptr && namesUtf8(asked)) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace questmoor
