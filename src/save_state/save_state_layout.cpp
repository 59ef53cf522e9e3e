// The field bytes of a save state as a few contiguous runs, for reading and writing in few calls.
#include "save_state/save_state_layout.h"

#include <algorithm>
#include <vector>

namespace questmoor {

std::vector<ByteRun> fieldRuns(std::size_t maxGap) {
  std::vector<ByteRun> runs;
  forEachFieldUnit([&](FieldRef, ByteRun bytes) { runs.push_back(bytes); });
  std::sort(runs.begin(), runs.end(),
            [](const ByteRun& a, const ByteRun& b) { return a.offset < b.offset; });
  std::vector<ByteRun> joined;
  for (const auto& run : runs) {
    if (!joined.empty() && run.offset <= joined.back().end() + maxGap) {
      joined.back().length = std::max(joined.back().end(), run.end()) - joined.back().offset;
    } else {
      joined.push_back(run);
    }
  }
  return joined;
}

}  // namespace questmoor
