// The 80x25 text screen in memory: cells of a character and a palette colour, a cursor, a colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace questmoor {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

struct Cell {
  char32_t character = U' ';
  std::uint8_t colour = 7;
  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  void clear();
  void moveTo(int row, int column);
  void setColour(int colour) { colour_ = static_cast<std::uint8_t>(colour & 15); }
  // Writes UTF-8 text from the cursor, wrapping at column 80 and scrolling at row 25. Control
  // characters are shown as '?', so nothing but text ever reaches a cell.
  void print(std::string_view text);
  void putCharacter(char32_t character);
  // Cursor to column 1 of the next row, scrolling when it leaves row 25.
  void lineEnd();
  // One position back, for erasing a typed character (across a row start too).
  void stepBack();

  int row() const { return row_; }
  // The column the next character goes to; 81 after writing column 80 until something follows.
  int column() const { return column_; }
  int colour() const { return colour_; }
  const Cell& cell(int row, int column) const;
  // A row as UTF-8 text, trailing blanks dropped.
  std::string rowText(int row) const;

 private:
  void scroll();

  std::array<std::array<Cell, screenColumns>, screenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  std::uint8_t colour_ = 7;
};

}  // namespace questmoor
