// How a save reaches the player where the system does not write the file in place: the web page
// without the right to write a file offers it as a download, and asks before the player leaves
// with edits that are in no file. Each system implements it; the terminal programs' does nothing.
#pragma once

#include <string>
#include <string_view>

namespace questmoor {

class Delivery {
 public:
  virtual ~Delivery() = default;
  // The lines a save's confirmation shows in place of "Save complete!" where the saved bytes of
  // the named file are handed to the player (a download) rather than written where the file was
  // loaded from; empty where they are written there.
  virtual std::string note(std::string_view name) = 0;
  // The player changed the party loaded from the named file, and the change is in no file yet:
  // a web page then asks the browser to confirm before the player leaves it. Nothing to do where
  // the program's end is the player's own choice (a terminal's program).
  virtual void editsHeld(std::string_view name) = 0;
};

// Every save written where the file was loaded from: the terminal programs, and most tests.
class InPlaceDelivery final : public Delivery {
 public:
  std::string note(std::string_view) override { return {}; }
  void editsHeld(std::string_view) override {}
};

}  // namespace questmoor
