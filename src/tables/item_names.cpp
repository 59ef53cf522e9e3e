// The full item label table, made once from the base names.
#include "tables/item_names.h"

#include <algorithm>
#include <string>

namespace questmoor {
namespace {

// A mark and a text. Not "@" + std::string(text): GCC 12 at -O3 reports a false overlap
// (-Wrestrict) in the string's copy for that.
std::string marked(char mark, std::string_view text) {
  std::string result(text.size() + 1, mark);
  std::copy(text.begin(), text.end(), result.begin() + 1);
  return result;
}

std::array<std::string, itemCount> buildItemNames() {
  std::array<std::string, itemCount> names;
  for (std::size_t code = 0; code < names.size(); ++code) {
    if (code < itemBaseNames.size()) {
      names[code] = itemBaseNames[code];
    } else if (code == emptyItemCode) {
      names[code] = "nothing";
    } else {
      names[code] = marked('@', itemBaseNames[code - itemBaseNames.size()]);
    }
  }
  return names;
}

}  // namespace

std::string_view itemLabel(int code) {
  static const std::array<std::string, itemCount> itemNames = buildItemNames();
  return itemNames.at(static_cast<std::size_t>(code));
}

}  // namespace questmoor
