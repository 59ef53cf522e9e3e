// Display widths on POSIX: the C library's wcwidth, as the terminal's own locale sees them.
#include <cwchar>

#include "common/utf8.h"

namespace questmoor {

int displayWidth(char32_t character) {
  if (character < 0x80) return 1;
  const int width = ::wcwidth(static_cast<wchar_t>(character));
  if (width < 0) return 1;
  return width > 2 ? 2 : width;
}

}  // namespace questmoor
