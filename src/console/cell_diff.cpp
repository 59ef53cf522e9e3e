// Changed cells found row by row and joined into runs; blanks look alike in every colour.
#include "console/cell_diff.h"

#include <algorithm>

namespace questmoor {
namespace {

// Spaces look the same in every colour on the black background.
bool looksTheSame(const Cell& a, const Cell& b) {
  const bool blankA = a.character == U' ' && a.marks[0] == 0;
  const bool blankB = b.character == U' ' && b.marks[0] == 0;
  return (blankA && blankB) || a == b;
}

// Changed cells this close together go in one run: one call instead of two.
constexpr int joinGap = 2;

}  // namespace

std::vector<CellRun> CellDiff::changes(const ScreenModel& model, int top, int rows) {
  rows = std::clamp(rows, 0, screenRows);
  std::vector<CellRun> runs;
  for (int line = 1; line <= rows; ++line) {
    auto& shown = shown_[static_cast<std::size_t>(line - 1)];
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = model.cell(top + line - 1, column);
      Cell& was = shown[static_cast<std::size_t>(column - 1)];
      if (looksTheSame(was, cell)) continue;
      was = cell;
      if (!runs.empty() && runs.back().line == line &&
          column - runs.back().lastColumn <= joinGap + 1) {
        runs.back().lastColumn = column;
      } else {
        runs.push_back({line, column, column});
      }
    }
  }
  // A wide character and its right half always go together.
  for (CellRun& run : runs) {
    const int row = top + run.line - 1;
    if (run.firstColumn > 1 && model.cell(row, run.firstColumn).character == Cell::rightHalf)
      --run.firstColumn;
    if (run.lastColumn < screenColumns &&
        model.cell(row, run.lastColumn + 1).character == Cell::rightHalf) {
      ++run.lastColumn;
    }
  }
  return runs;
}

}  // namespace questmoor
