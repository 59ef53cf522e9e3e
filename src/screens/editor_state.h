// What the screens keep between visits: where the member list's cursor stands, and the changes
// made on each sheet, for undo.
#pragma once

#include "party/party.h"
#include "screens/sheet_history.h"

namespace questmoor {

struct EditorState {
  MemberSlot currentSlot = firstSlot;
  SheetHistory history;
};

}  // namespace questmoor
