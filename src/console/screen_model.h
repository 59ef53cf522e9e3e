// The 80x25 text screen in memory: cells of a character and a palette colour, a cursor, a colour.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/palette.h"

namespace questmoor {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

struct Cell {
  // The right half of a wide character, which the cell before holds.
  static constexpr char32_t rightHalf = 0;
  static constexpr std::size_t maximumMarks = 2;

  char32_t character = U' ';
  Colour colour = Colour::lightGrey;
  // Combining and zero-width characters drawn on this cell; they take no cell of their own.
  std::array<char32_t, maximumMarks> marks{};
  bool operator==(const Cell&) const = default;
};

// Where a character was written, in a form that stays right after the screen scrolls.
struct ScreenPosition {
  long line;  // the row plus the number of scrolls so far
  int column;
};

class ScreenModel {
 public:
  void clear();
  void moveTo(int row, int column);
  void setColour(Colour colour) { colour_ = colour; }
  // Writes UTF-8 text from the cursor, wrapping at column 80 and scrolling at row 25. Control
  // characters and the invisible ones that reorder text (shownAsStandIn) are shown as '?', so
  // nothing but text ever reaches a cell; a wide character takes
  // two cells (moving to the next row first when one is left).
  void print(std::string_view text);
  void putCharacter(char32_t character);
  // Cursor to column 1 of the next row, scrolling when it leaves row 25.
  void lineEnd();
  // Blanks what was written from a position to the cursor, and puts the cursor there.
  void eraseBackTo(ScreenPosition from);

  int row() const { return row_; }
  // The column the next character goes to; 81 after writing column 80 until something follows.
  int column() const { return column_; }
  Colour colour() const { return colour_; }
  ScreenPosition position() const { return {row_ + scrolls_, column_}; }
  const Cell& cell(int row, int column) const;
  // A row as UTF-8 text, trailing blanks dropped.
  std::string rowText(int row) const;
  // Every cell as shown, the cursor and the colour alike.
  bool operator==(const ScreenModel& other) const;

 private:
  void scroll();
  Cell& at(int row, int column);
  // The stored line that shows the given row (1 to 25).
  std::size_t lineOf(int row) const;
  // The same for a row asked from outside, std::out_of_range for one not on the screen.
  std::size_t checkedLineOf(int row) const;
  // Writing over one half of a wide character blanks the other half.
  void splitWide(int row, int column);

  // The rows in a ring: row 1 is the line at top_, so that a scroll moves no cells (a listing
  // of thousands of names scrolls tens of thousands of times before it is shown).
  std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
  std::size_t top_ = 0;
  int row_ = 1;
  int column_ = 1;
  long scrolls_ = 0;
  Colour colour_ = Colour::lightGrey;
};

}  // namespace questmoor
