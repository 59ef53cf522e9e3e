// How a save reaches the player in the web page, as the program's Delivery (system/delivery.h):
// the page's script says which given files are offered as a download, and holds the leaving
// question.
#pragma once

#include "system/delivery.h"

namespace questmoor {

class PageDelivery final : public Delivery {
 public:
  std::string note(std::string_view name) override;
  void editsHeld(std::string_view name) override;
};

}  // namespace questmoor
