// The page's delivery calls: the download note and the edits held, asked of the page's script.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "common/utf8.h"
#include "platform/native_system.h"
#include "platform/web/page_text_web.h"

// clang-format off
EM_JS(char*, pageDeliveryNote, (const char* name), {
  return questmoorPage.cText(questmoorPage.deliveryNote(UTF8ToString(name)));
});
EM_JS(void, pageEditsHeld, (const char* name), { questmoorPage.editsHeld(UTF8ToString(name)); });
// clang-format on

namespace questmoor {

namespace {

// The note's rows under the menu hold this many columns.
constexpr std::size_t noteColumns = 65;

// A row of the note that fits its columns: one too long (a file's name in wide characters takes
// two columns each) is cut where it fits, with an ellipsis.
std::string fitted(std::string_view row) {
  if (textWidth(row) <= noteColumns) return std::string(row);
  std::string cut;
  std::size_t width = 0;
  for (const char32_t character : decodeUtf8(row)) {
    const auto next = static_cast<std::size_t>(displayWidth(character));
    if (width + next > noteColumns - 1) break;
    cut += encodeUtf8(character);
    width += next;
  }
  return cut + "\u2026";
}

// How a save reaches the player in the web page, as the program's Delivery (system/delivery.h):
// the page's script says which given files are offered as a download, and holds the leaving
// question.
class PageDelivery final : public Delivery {
 public:
  std::string note(std::string_view name) override {
    const std::string text = takePageText(pageDeliveryNote(std::string(name).c_str()));
    std::string rows;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      if (!rows.empty()) rows += '\n';
      rows += fitted(std::string_view(text).substr(start, end - start));
      start = end + 1;
    }
    return rows;
  }

  void editsHeld(std::string_view name) override { pageEditsHeld(std::string(name).c_str()); }
};

}  // namespace

std::unique_ptr<Delivery> NativeSystem::makeDelivery() {
  return std::make_unique<PageDelivery>();
}

}  // namespace questmoor
