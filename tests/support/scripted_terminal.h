// A terminal driven by a list of keys, for running whole screens in-process.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "console/terminal.h"

namespace questmoor {

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(bool interactive = true) : interactive_(interactive) {}

  void press(Key key, int times = 1);
  // Keys typed ahead: a person typed them before the screen that takes them was shown, so a
  // discard of typeahead drops them (keys pressed with press are typed after it, and stay).
  void typeAhead(std::string_view text);
  // Every character of a UTF-8 text as a key.
  void press(std::string_view text);
  // Every character of text as a key, then Enter.
  void typeLine(std::string_view text);
  // Runs action when key number index (from 0) is taken, before the editor acts on it: another
  // program at work while the editor runs.
  void onKeyTaken(std::size_t index, std::function<void()> action) {
    actions_[index] = std::move(action);
  }
  // Keep a copy of the screen each time a key is waited for (off for long fuzzed runs).
  void recordFrames(bool on) { recordFrames_ = on; }

  // Keys arrive one at a time, when waited for; when they run out, the input has ended.
  std::optional<Key> readKey(const ScreenModel& screen, bool wait) override;
  void bell(const ScreenModel& screen) override;
  // Drops the keys typed ahead that are next in turn.
  void discardTypeahead() override;
  void showCursor(bool visible) override { cursorVisible_ = visible; }
  bool interactive() const override { return interactive_; }
  void log(std::string_view line) override { logged_.emplace_back(line); }
  void finish(const ScreenModel& screen) override;

  int bells() const { return bells_; }
  // The screen as it was when key n (from 0) was waited for.
  const std::vector<ScreenModel>& frames() const { return frames_; }
  // The screen as it was at each bell.
  const std::vector<ScreenModel>& bellFrames() const { return bellFrames_; }
  bool finished() const { return finished_; }
  const ScreenModel& finalScreen() const { return finalScreen_; }
  std::size_t keysLeft() const { return keys_.size(); }
  const std::vector<std::string>& logged() const { return logged_; }

 private:
  struct ScriptedKey {
    Key key;
    bool typedAhead = false;
  };
  std::deque<ScriptedKey> keys_;
  std::size_t taken_ = 0;
  std::map<std::size_t, std::function<void()>> actions_;
  bool interactive_;
  bool recordFrames_ = true;
  bool cursorVisible_ = false;
  int bells_ = 0;
  bool finished_ = false;
  std::vector<ScreenModel> frames_;
  std::vector<ScreenModel> bellFrames_;
  ScreenModel finalScreen_;
  std::vector<std::string> logged_;
};

}  // namespace questmoor
