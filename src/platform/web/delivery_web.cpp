// The page's delivery calls: the download note and the edits held, asked of the page's script.
#include "platform/web/delivery_web.h"

#include <emscripten.h>

#include <string>

#include "platform/web/page_text_web.h"

// clang-format off
EM_JS(char*, pageDeliveryNote, (const char* name), {
  return questmoorPage.cText(questmoorPage.deliveryNote(UTF8ToString(name)));
});
EM_JS(void, pageEditsHeld, (const char* name), { questmoorPage.editsHeld(UTF8ToString(name)); });
// clang-format on

namespace questmoor {

std::string PageDelivery::note(std::string_view name) {
  return takePageText(pageDeliveryNote(std::string(name).c_str()));
}

void PageDelivery::editsHeld(std::string_view name) {
  pageEditsHeld(std::string(name).c_str());
}

}  // namespace questmoor
