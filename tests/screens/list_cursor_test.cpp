// The list cursor every list uses: bounds, the scrolling window, and the page keys.
#include "screens/list_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace questmoor {
namespace {

struct Position {
  int selected, top;
  bool operator==(const Position&) const = default;
};

void PrintTo(const Position& p, std::ostream* out) {
  *out << "{selected " << p.selected << ", top " << p.top << "}";
}

Position after(ListCursor cursor, const std::vector<Key>& keys) {
  for (const Key& key : keys) cursor.apply(key);
  return {cursor.selected(), cursor.top()};
}

TEST(ListCursor, KeysInAListThatDoesNotScroll) {
  using namespace key;
  struct Case {
    std::vector<Key> keys;
    Position expected;
  };
  const Case cases[] = {
      {{up}, {0, 0}},  // no wrap-around at the top
      {{down, down, down}, {3, 0}},
      {{end}, {11, 0}},
      {{end, down}, {11, 0}},  // nor at the bottom
      {{end, home}, {0, 0}},
      {{pageDown}, {11, 0}},  // the whole list is one page: End
      {{end, pageUp}, {0, 0}},
      {{down, left, right, function, invalid, characterKey('x')}, {1, 0}},  // other keys do nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    EXPECT_EQ(after(ListCursor(12, 12), c.keys), c.expected);
  }
}

// The item picker: 256 codes, nine lines; the window scrolls one line when the cursor is pushed
// past its first or last line, and a page at a time with the page keys.
TEST(ListCursor, KeysInTheScrollingItemList) {
  using namespace key;
  const std::vector<Key> nineDowns(9, down);
  struct Case {
    std::vector<Key> keys;
    Position expected;
  };
  const Case cases[] = {
      {nineDowns, {9, 1}},  // Down 9 times: the cursor on line 9, one line scrolled
      {{down, down, up}, {1, 0}},
      {{end}, {255, 247}},  // the last window ends at "nothing"
      {{end, up, up}, {253, 247}},
      {{end, home}, {0, 0}},
      {{pageDown}, {9, 9}},
      {{down, down, pageDown}, {11, 9}},  // the cursor keeps its line
      {{pageDown, pageDown, pageUp}, {9, 9}},
      {{pageUp}, {0, 0}},
      {{end, pageDown}, {255, 247}},
      {{end, pageUp}, {246, 238}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    EXPECT_EQ(after(ListCursor(256, 9), c.keys), c.expected);
  }
}

TEST(ListCursor, SaysWhetherItMovedOrScrolled) {
  ListCursor cursor(256, 9);
  EXPECT_EQ(cursor.apply(key::up), ListCursor::Change::none);
  EXPECT_EQ(cursor.apply(key::down), ListCursor::Change::moved);
  EXPECT_EQ(cursor.apply(key::pageDown), ListCursor::Change::scrolled);
  EXPECT_EQ(cursor.line(), 1);
  EXPECT_EQ(cursor.apply(key::escape), ListCursor::Change::none);
}

}  // namespace
}  // namespace questmoor
