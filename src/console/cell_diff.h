// Which cells a console must be given to show the screen model, since what it showed last: runs
// of changed cells, row by row. The Windows backend writes each run with WriteConsoleOutputW.
#pragma once

#include <array>
#include <vector>

#include "console/screen_model.h"

namespace questmoor {

struct CellRun {
  int line;         // the console's row, from 1
  int firstColumn;  // from 1, inclusive
  int lastColumn;
  bool operator==(const CellRun&) const = default;
};

class CellDiff {
 public:
  // The runs that turn what the console shows into rows [top, top + rows) of the model; from
  // then on the console is taken to show them.
  std::vector<CellRun> changes(const ScreenModel& model, int top, int rows);
  // The console was blanked (at the start, after a resize): it shows nothing, as at first.
  void cleared() { shown_ = {}; }

 private:
  std::array<std::array<Cell, screenColumns>, screenRows> shown_{};
};

}  // namespace questmoor
