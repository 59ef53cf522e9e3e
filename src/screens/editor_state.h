// Where the cursors of the member list and the edit menu stand, kept from one visit to the next.
#pragma once

#include "party/party.h"

namespace questmoor {

inline constexpr int firstEditRow = 3;  // the edit menu starts on Sex/Class

struct EditorState {
  MemberSlot currentSlot = firstSlot;
  int currentRow = firstEditRow;
};

}  // namespace questmoor
