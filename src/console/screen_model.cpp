// Writing, wrapping and scrolling on the in-memory screen, in display columns.
#include "console/screen_model.h"

#include <algorithm>
#include <stdexcept>

#include "common/utf8.h"

namespace questmoor {
namespace {

std::size_t index(int oneBased) {
  return static_cast<std::size_t>(oneBased - 1);
}

}  // namespace

std::size_t ScreenModel::lineOf(int row) const {
  const std::size_t line = top_ + index(row);
  return line < cells_.size() ? line : line - cells_.size();
}

std::size_t ScreenModel::checkedLineOf(int row) const {
  if (row < 1 || row > screenRows) throw std::out_of_range("no such row on the screen");
  return lineOf(row);
}

void ScreenModel::clear() {
  for (auto& line : cells_) line.fill(Cell{U' ', colour_});
  top_ = 0;
  row_ = 1;
  column_ = 1;
}

void ScreenModel::moveTo(int row, int column) {
  row_ = std::clamp(row, 1, screenRows);
  column_ = std::clamp(column, 1, screenColumns);
}

void ScreenModel::print(std::string_view text) {
  forEachCodePoint(text, [this](char32_t character) { putCharacter(character); });
}

Cell& ScreenModel::at(int row, int column) {
  return cells_[lineOf(row)][index(column)];
}

// Called before a cell is overwritten: blanks the other half of a wide character there, so no half
// is left alone. The cell itself is left to the caller.
void ScreenModel::splitWide(int row, int column) {
  Cell& cell = at(row, column);
  if (cell.character == Cell::rightHalf && column > 1)
    at(row, column - 1) = Cell{U' ', cell.colour};
  if (cell.character != Cell::rightHalf && column < screenColumns &&
      at(row, column + 1).character == Cell::rightHalf) {
    at(row, column + 1) = Cell{U' ', cell.colour};
  }
}

void ScreenModel::putCharacter(char32_t character) {
  if (shownAsStandIn(character)) character = U'?';
  // Printable ASCII, most of what any screen shows, takes one column without a look-up.
  const int width = character < 0x80 ? 1 : displayWidth(character);
  if (width == 0) {
    // A combining mark goes on the character before it; with none there it has nothing to mark.
    if (column_ == 1) return;
    // column_ is one past the end after a full row, so the mark still finds the last character. It
    // goes on a wide character's left half, and is dropped once all its marks are taken.
    int column = std::min(column_, screenColumns + 1) - 1;
    if (at(row_, column).character == Cell::rightHalf && column > 1) --column;
    for (char32_t& mark : at(row_, column).marks) {
      if (mark == 0) {
        mark = character;
        break;
      }
    }
    return;
  }
  // The wrap waits for the next character. In 80 columns a narrow one at column 80 fits and leaves
  // column_ at 81; a wide one there needs 81 and goes to the next row whole.
  if (column_ + width - 1 > screenColumns) lineEnd();
  splitWide(row_, column_);
  at(row_, column_) = Cell{character, colour_};
  if (width == 2) {
    // The first split has already blanked any right half here, so this one cannot blank the left
    // half just written.
    splitWide(row_, column_ + 1);
    at(row_, column_ + 1) = Cell{Cell::rightHalf, colour_};
  }
  column_ += width;
}

void ScreenModel::lineEnd() {
  column_ = 1;
  if (row_ == screenRows) {
    scroll();
  } else {
    ++row_;
  }
}

void ScreenModel::eraseBackTo(ScreenPosition from) {
  const long firstRow = std::max(from.line - scrolls_, 1L);
  int column = from.line - scrolls_ < 1 ? 1 : from.column;
  for (long row = firstRow; row <= row_; ++row) {
    const int lastColumn = row == row_ ? std::min(column_ - 1, screenColumns) : screenColumns;
    for (; column <= lastColumn; ++column) {
      splitWide(static_cast<int>(row), column);
      at(static_cast<int>(row), column) = Cell{U' ', colour_};
    }
    column = 1;
  }
  row_ = static_cast<int>(firstRow);
  column_ = from.line - scrolls_ < 1 ? 1 : from.column;
  if (column_ > screenColumns) {  // the text began just past the end of a row: at the next one
    column_ = screenColumns + 1;
  }
}

void ScreenModel::scroll() {
  cells_[top_].fill(Cell{U' ', colour_});
  // lineOf(2) still uses the old top_; the line just blanked becomes the ring's last.
  top_ = lineOf(2);
  ++scrolls_;
}

// Compares rows as shown, so two rings with different top_ can be equal.
bool ScreenModel::operator==(const ScreenModel& other) const {
  for (int row = 1; row <= screenRows; ++row) {
    if (cells_[lineOf(row)] != other.cells_[other.lineOf(row)]) return false;
  }
  return row_ == other.row_ && column_ == other.column_ && scrolls_ == other.scrolls_ &&
         colour_ == other.colour_;
}

const Cell& ScreenModel::cell(int row, int column) const {
  // Column 0 wraps to a huge index, which at() rejects by throwing.
  return cells_[checkedLineOf(row)].at(index(column));
}

std::string ScreenModel::rowText(int row) const {
  std::string text;
  const auto& line = cells_[checkedLineOf(row)];
  std::size_t last = line.size();
  while (last > 0 && line[last - 1].character == U' ' && line[last - 1].marks[0] == 0) --last;
  for (std::size_t i = 0; i < last; ++i) {
    // The left half already stands for both columns.
    if (line[i].character == Cell::rightHalf) continue;
    text += encodeUtf8(line[i].character);
    for (const char32_t mark : line[i].marks) {
      if (mark != 0) text += encodeUtf8(mark);
    }
  }
  return text;
}

}  // namespace questmoor
