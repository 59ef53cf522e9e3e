// The page's screen and keys: the changed runs of cells handed to the page's script (web/page.js),
// and the blocking key wait as an await of the page's next key event.
#include "platform/web/page_terminal_web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The page's script holds the screen's cells and the queue of key events; these are the calls
// into it (questmoorPage in web/page.js).
// clang-format off
EM_JS(void, pageDrawRun, (int line, int firstColumn, const char32_t* characters,
                          const std::uint8_t* colours, int count), {
  questmoorPage.drawRun(line, firstColumn, HEAPU32.subarray(characters >> 2, (characters >> 2) + 3 * count),
                        HEAPU8.subarray(colours, colours + count));
});
EM_JS(void, pageDrawn, (int cursorLine, int cursorColumn, int cursorVisible), {
  questmoorPage.drawn(cursorLine, cursorColumn, cursorVisible !== 0);
});
EM_JS(int, pageRowsShown, (), { return questmoorPage.rowsShown(); });
EM_ASYNC_JS(int, pageNextKey, (), { return await questmoorPage.nextKey(); });
EM_JS(int, pagePendingKey, (), { return questmoorPage.pendingKey(); });
EM_JS(void, pageDiscardKeys, (), { questmoorPage.discardKeys(); });
EM_JS(void, pageBell, (), { questmoorPage.bell(); });
EM_JS(void, pageAskForText, (int asking), { questmoorPage.askForText(asking !== 0); });
EM_JS(void, pageLog, (const char* line), { questmoorPage.log(UTF8ToString(line)); });
// clang-format on

namespace questmoor {
namespace {

// A key event from the page is one number: its kind times kindStep plus the character's code
// point (for a character). The kinds, as web/page.js numbers them:
constexpr int kindStep = 0x200000;
constexpr int noEvent = -1;
constexpr int resizedKind = 31;  // the page's screen changed its number of rows
constexpr std::array pageKeyKinds{
    KeyName::character, KeyName::up,       KeyName::down, KeyName::left,     KeyName::right,
    KeyName::pageUp,    KeyName::pageDown, KeyName::home, KeyName::end,      KeyName::enter,
    KeyName::backspace, KeyName::escape,   KeyName::help, KeyName::function,
};

std::optional<Key> keyOf(int event) {
  const int kind = event / kindStep;
  if (event < 0 || kind >= static_cast<int>(pageKeyKinds.size())) return std::nullopt;
  const auto name = pageKeyKinds[static_cast<std::size_t>(kind)];
  if (name != KeyName::character) return Key{name};
  return characterKey(static_cast<char32_t>(event % kindStep));
}

}  // namespace

std::optional<Key> PageTerminal::take(int event, const ScreenModel& screen) {
  if (event != noEvent && event / kindStep == resizedKind) {
    // The page blanked its cells for the new number of rows: every cell is drawn again.
    diff_.cleared();
    draw(screen);
    return std::nullopt;
  }
  return keyOf(event);
}

std::optional<Key> PageTerminal::readKey(const ScreenModel& screen, bool wait) {
  for (;;) {
    const int pending = pagePendingKey();
    if (pending != noEvent) {
      if (auto key = take(pending, screen)) return key;
      continue;
    }
    if (!wait) return std::nullopt;
    draw(screen);
    if (auto key = take(pageNextKey(), screen)) return key;
  }
}

void PageTerminal::draw(const ScreenModel& screen) {
  const int shown = std::clamp(pageRowsShown(), leastRows, screenRows);
  const int top = firstRowShown(screen, shown);
  std::vector<char32_t> characters;
  std::vector<std::uint8_t> colours;
  for (const CellRun& run : diff_.changes(screen, top, shown)) {
    characters.clear();
    colours.clear();
    for (int column = run.firstColumn; column <= run.lastColumn; ++column) {
      const Cell& cell = screen.cell(top + run.line - 1, column);
      // The right half of a wide character stays 0: the page folds it into the cell before.
      characters.push_back(cell.character);
      characters.insert(characters.end(), cell.marks.begin(), cell.marks.end());
      colours.push_back(static_cast<std::uint8_t>(paletteIndex(cell.colour)));
    }
    pageDrawRun(run.line, run.firstColumn, characters.data(), colours.data(),
                static_cast<int>(colours.size()));
  }
  const int cursorLine = std::clamp(screen.row() - top + 1, 1, shown);
  pageDrawn(cursorLine, std::min(screen.column(), screenColumns), cursorVisible_ ? 1 : 0);
}

void PageTerminal::bell(const ScreenModel& screen) {
  draw(screen);
  pageBell();
}

void PageTerminal::discardTypeahead() {
  pageDiscardKeys();
}

void PageTerminal::showCursor(bool visible) {
  cursorVisible_ = visible;
  pageAskForText(visible ? 1 : 0);
}

void PageTerminal::log(std::string_view line) {
  pageLog(std::string(line).c_str());
}

void PageTerminal::finish(const ScreenModel& screen) {
  cursorVisible_ = false;
  draw(screen);
}

}  // namespace questmoor
