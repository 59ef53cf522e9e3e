// The full item label table, made once from the base names.
#include "labels/item_names.h"

#include <string>

namespace questmoor {
namespace {

std::array<std::string, itemCount> buildItemNames() {
  std::array<std::string, itemCount> names;
  for (std::size_t code = 0; code < names.size(); ++code) {
    if (code < itemBaseNames.size()) {
      names[code] = itemBaseNames[code];
    } else if (code == emptyItemCode) {
      // The empty code has a label of its own, taken before the "@" branch can reach it.
      names[code] = "nothing";
    } else {
      // Other codes past the base names run through them again: itemBaseNames.size() + 3 becomes
      // "@" and base name 3.
      names[code] = "@" + std::string(itemBaseNames[code - itemBaseNames.size()]);
    }
  }
  return names;
}

}  // namespace

std::string_view itemLabel(int code) {
  // Built on the first call and kept until exit, so the views handed out stay valid.
  static const std::array<std::string, itemCount> itemNames = buildItemNames();
  return itemNames.at(static_cast<std::size_t>(code));
}

}  // namespace questmoor
