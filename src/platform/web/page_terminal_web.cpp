// The page's screen and keys: the changed runs of cells handed to the page's script (web/page/),
// and the blocking key wait as an await of the page's next key event.
#include "platform/web/page_terminal_web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"
#include "platform/web/page_text_web.h"

// The page's script holds the screen's cells and the queue of key events; these are the calls
// into it (questmoorPage, web/page/).
// clang-format off
EM_JS(void, pageScreenSize, (int columns, int rows, int leastRows), {
  questmoorPage.screenSize(columns, rows, leastRows);
});
EM_JS(void, pageDrawRun, (int line, int firstColumn, const char32_t* characters,
                          const std::uint8_t* colours, int count), {
  questmoorPage.drawRun(line, firstColumn, HEAPU32.subarray(characters >> 2, (characters >> 2) + 3 * count),
                        HEAPU8.subarray(colours, colours + count));
});
EM_JS(void, pageDrawn, (int cursorLine, int cursorColumn, int cursorVisible), {
  questmoorPage.drawn(cursorLine, cursorColumn, cursorVisible !== 0);
});
EM_JS(int, pageRowsShown, (), { return questmoorPage.rowsShown(); });
EM_JS(void, pageTakeKey, (const char* name), { questmoorPage.takeKey(UTF8ToString(name)); });
EM_ASYNC_JS(char*, pageNextKey, (), { return questmoorPage.cText(await questmoorPage.nextKey()); });
EM_JS(char*, pagePendingKey, (), {
  const event = questmoorPage.pendingKey();
  return event === null ? 0 : questmoorPage.cText(event);
});
EM_JS(void, pageDiscardKeys, (), { questmoorPage.discardKeys(); });
EM_JS(void, pageBell, (), { questmoorPage.bell(); });
EM_JS(void, pageAskForText, (int asking), { questmoorPage.askForText(asking !== 0); });
EM_JS(void, pageFinishing, (), { questmoorPage.finishing(); });
EM_JS(void, pageLog, (const char* line), { questmoorPage.log(UTF8ToString(line)); });
// clang-format on

namespace questmoor {
namespace {

// The browser's names of the keys the editor takes (KeyboardEvent.key): the one table of them.
// The page hands the editor these names and typed characters as they are, and leaves every
// other key to the browser: the function keys but F1 among them, which do nothing in the editor
// and much in a browser (reload, find, caret browsing, its menus).
struct BrowserKey {
  std::string_view name;
  KeyName key;
};
constexpr std::array browserKeys{
    BrowserKey{"ArrowUp", KeyName::up},     BrowserKey{"ArrowDown", KeyName::down},
    BrowserKey{"ArrowLeft", KeyName::left}, BrowserKey{"ArrowRight", KeyName::right},
    BrowserKey{"PageUp", KeyName::pageUp},  BrowserKey{"PageDown", KeyName::pageDown},
    BrowserKey{"Home", KeyName::home},      BrowserKey{"End", KeyName::end},
    BrowserKey{"Enter", KeyName::enter},    BrowserKey{"Backspace", KeyName::backspace},
    BrowserKey{"Escape", KeyName::escape},  BrowserKey{"F1", KeyName::help},
};
// Not a key: the page's screen changed its number of rows.
constexpr std::string_view resizedEvent = "resized";

std::optional<Key> keyOf(std::string_view event) {
  if (utf8SequenceLength(event) == static_cast<int>(event.size()) && !event.empty())
    return characterKey(decodeUtf8Sequence(event, static_cast<int>(event.size())));
  for (const BrowserKey& known : browserKeys)
    if (known.name == event) return Key{known.key};
  return std::nullopt;
}

}  // namespace

PageTerminal::PageTerminal() {
  pageScreenSize(screenColumns, screenRows, leastRows);
  for (const BrowserKey& known : browserKeys) pageTakeKey(std::string(known.name).c_str());
}

std::optional<Key> PageTerminal::take(std::string_view event, const ScreenModel& screen) {
  if (event == resizedEvent) {
    // The page blanked its cells for the new number of rows: every cell is drawn again.
    diff_.cleared();
    draw(screen);
    return std::nullopt;
  }
  return keyOf(event);
}

std::optional<Key> PageTerminal::readKey(const ScreenModel& screen, bool wait) {
  for (;;) {
    if (char* pending = pagePendingKey()) {
      if (auto key = take(takePageText(pending), screen)) return key;
      continue;
    }
    if (!wait) return std::nullopt;
    draw(screen);
    if (auto key = take(takePageText(pageNextKey()), screen)) return key;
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
  // The last frame: the page says it with the end of the run, as one message.
  pageFinishing();
  draw(screen);
}

}  // namespace questmoor
