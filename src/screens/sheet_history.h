// The changes made on each member's sheet during the run, so that a stray key can be undone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "party/party.h"

namespace questmoor {

// What a sheet row shows: the name as text, every other field as its number or code.
using SheetValue = std::variant<std::string, std::uint32_t>;

struct SheetChange {
  int row;  // the sheet row whose field changed
  SheetValue before;
  SheetValue after;
};

class SheetHistory {
 public:
  void record(MemberSlot slot, SheetChange change) { changesOf(slot).push_back(std::move(change)); }

  // The most recent change on a member's sheet that is still in effect (inEffect says whether
  // the field still holds what the change set: the gold may have been changed since on another
  // sheet). It is taken from the history, and the ones after it that were no longer in effect
  // are dropped. Nothing when no change is left.
  std::optional<SheetChange> takeLatest(MemberSlot slot,
                                        const std::function<bool(const SheetChange&)>& inEffect) {
    auto& changes = changesOf(slot);
    while (!changes.empty()) {
      SheetChange change = std::move(changes.back());
      changes.pop_back();
      if (inEffect(change)) return change;
    }
    return std::nullopt;
  }

 private:
  std::vector<SheetChange>& changesOf(MemberSlot slot) {
    return changes_.at(static_cast<std::size_t>(slot - firstSlot));
  }
  std::array<std::vector<SheetChange>, lastSlot - firstSlot + 1> changes_;
};

}  // namespace questmoor
