// What every terminal backend shares: which rows of the screen a short window shows.
#include "console/terminal.h"

namespace questmoor {

int firstRowShown(const ScreenModel& screen, int windowRows) {
  if (windowRows >= screenRows) return 1;
  const bool lastRowUsed = !screen.rowText(screenRows).empty() || screen.row() == screenRows;
  return lastRowUsed ? screenRows - windowRows + 1 : 1;
}

}  // namespace questmoor
