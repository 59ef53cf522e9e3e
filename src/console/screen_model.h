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
  // Every cell, the cursor and the colour alike.
  bool operator==(const ScreenModel&) const = default;

 private:
  void scroll();
  Cell& at(int row, int column);
  // Writing over one half of a wide character blanks the other half.
  void splitWide(int row, int column);

  std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  long scrolls_ = 0;
  Colour colour_ = Colour::lightGrey;
};

}  // namespace questmoor
