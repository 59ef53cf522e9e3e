// The terminal backend of the web page: the screen model as text cells in the page, keys from the
// page's key events (the keyboard and the on-screen keys), already typed: nothing to decode.
#pragma once

#include <string_view>

#include "console/cell_diff.h"
#include "console/terminal.h"

namespace questmoor {

class PageTerminal : public Terminal {
 public:
  // Tells the page its screen's size and which of the browser's keys are the editor's.
  PageTerminal();
  PageTerminal(const PageTerminal&) = delete;
  PageTerminal& operator=(const PageTerminal&) = delete;

  // With wait, the screen is drawn and the program yields to the browser until the page hands
  // over a key (ASYNCIFY): no polling, no timer while the editor waits.
  std::optional<Key> readKey(const ScreenModel& screen, bool wait) override;
  void bell(const ScreenModel& screen) override;
  void discardTypeahead() override;
  // While an answer is typed the page asks the device for its keyboard (a phone has none else).
  void showCursor(bool visible) override;
  bool interactive() const override { return true; }
  // Shown under the screen: the page has no standard error for a person to read.
  void log(std::string_view line) override;
  void finish(const ScreenModel& screen) override;

 private:
  void draw(const ScreenModel& screen);
  // A key event of the page, or a resize of the page's screen (which redraws it whole).
  std::optional<Key> take(std::string_view event, const ScreenModel& screen);

  CellDiff diff_;
  bool cursorVisible_ = false;
};

}  // namespace questmoor
