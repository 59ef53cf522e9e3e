// What the screens keep between visits: where the member list's cursor stands.
#pragma once

#include "party/party.h"

namespace questmoor {

struct EditorState {
  MemberSlot currentSlot = firstSlot;
};

}  // namespace questmoor
