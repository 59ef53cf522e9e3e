// The page's delivery calls: the download note and the edits held, asked of the page's script.
#include <emscripten.h>

#include <string>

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

// How a save reaches the player in the web page, as the program's Delivery (system/delivery.h):
// the page's script says which given files are offered as a download, and holds the leaving
// question.
class PageDelivery final : public Delivery {
 public:
  std::string note(std::string_view name) override {
    return takePageText(pageDeliveryNote(std::string(name).c_str()));
  }

  void editsHeld(std::string_view name) override { pageEditsHeld(std::string(name).c_str()); }
};

}  // namespace

std::unique_ptr<Delivery> NativeSystem::makeDelivery() {
  return std::make_unique<PageDelivery>();
}

}  // namespace questmoor
