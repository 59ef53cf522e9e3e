// Writing, wrapping and scrolling on the in-memory screen.
#include "console/screen_model.h"

#include <algorithm>

#include "common/utf8.h"

namespace questmoor {
namespace {

std::size_t index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

}  // namespace

void ScreenModel::clear() {
  for (auto& line : cells_) line.fill(Cell{U' ', colour_});
  row_ = 1;
  column_ = 1;
}

void ScreenModel::moveTo(int row, int column) {
  row_ = std::clamp(row, 1, screenRows);
  column_ = std::clamp(column, 1, screenColumns);
}

void ScreenModel::print(std::string_view text) {
  for (const char32_t character : decodeUtf8(text)) putCharacter(character);
}

void ScreenModel::putCharacter(char32_t character) {
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) character = U'?';
  if (column_ > screenColumns) lineEnd();
  cells_[index(row_)][index(column_)] = Cell{character, colour_};
  ++column_;
}

void ScreenModel::lineEnd() {
  column_ = 1;
  if (row_ == screenRows) {
    scroll();
  } else {
    ++row_;
  }
}

void ScreenModel::stepBack() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = screenColumns;
  }
}

void ScreenModel::scroll() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(Cell{U' ', colour_});
}

const Cell& ScreenModel::cell(int row, int column) const { return cells_.at(index(row)).at(index(column)); }

std::string ScreenModel::rowText(int row) const {
  std::string text;
  const auto& line = cells_.at(index(row));
  std::size_t last = line.size();
  while (last > 0 && line[last - 1].character == U' ') --last;
  for (std::size_t i = 0; i < last; ++i) text += encodeUtf8(line[i].character);
  return text;
}

}  // namespace questmoor
