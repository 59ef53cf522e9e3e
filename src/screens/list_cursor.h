// The one cursor every list uses: the selected entry, its bounds, and a window of lines that
// scrolls when the cursor is pushed past its first or last line.
#pragma once

#include <algorithm>

#include "console/key.h"

namespace questmoor {

class ListCursor {
 public:
  enum class Change { none, moved, scrolled };

  // A list of count entries showing window of them at a time (count: the whole list shows).
  constexpr ListCursor(int count, int window, int selected = 0)
      : count_(count),
        window_(std::min(window, count)),
        selected_(std::clamp(selected, 0, count - 1)) {
    top_ = std::clamp(selected_ - window_ + 1, 0, count_ - window_);
  }

  // Up and Down one entry, Home and End the first and last, PageUp and PageDown one window
  // (the whole list where it does not scroll). No wrap-around; other keys change nothing.
  constexpr Change apply(const Key& key) {
    const int oldSelected = selected_;
    const int oldTop = top_;
    switch (key.name) {
      case KeyName::up:
        selected_ -= 1;
        break;
      case KeyName::down:
        selected_ += 1;
        break;
      case KeyName::home:
        selected_ = 0;
        break;
      case KeyName::end:
        selected_ = count_ - 1;
        break;
      case KeyName::pageUp:
        selected_ -= window_;
        top_ -= window_;
        break;
      case KeyName::pageDown:
        selected_ += window_;
        top_ += window_;
        break;
      default:
        return Change::none;
    }
    selected_ = std::clamp(selected_, 0, count_ - 1);
    top_ = std::clamp(top_, 0, count_ - window_);
    // The window follows the cursor, scrolling only as far as it must.
    if (selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + window_) top_ = selected_ - window_ + 1;
    if (top_ != oldTop) return Change::scrolled;
    return selected_ != oldSelected ? Change::moved : Change::none;
  }

  constexpr int selected() const { return selected_; }
  // The first entry in the window.
  constexpr int top() const { return top_; }
  // The cursor's line within the window, from 0.
  constexpr int line() const { return selected_ - top_; }

 private:
  int count_;
  int window_;
  int selected_;
  int top_ = 0;
};

}  // namespace questmoor
