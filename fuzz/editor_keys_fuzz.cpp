// Fuzzes the whole editor on the scripted terminal: any keys end in the goodbye or a report,
// every value stays within its field, and a save never touches a byte that is not a field's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "console/key.h"
#include "save_state/save_state_layout.h"
#include "screens/editor.h"
#include "screens/sheet_rows.h"
#include "support/fake_system.h"
#include "support/scripted_terminal.h"

using namespace questmoor;

namespace {

// A save state whose every byte differs from its neighbours: names with codes that have no
// character, class codes without a label, large numbers.
std::vector<std::uint8_t> fixture() {
  std::vector<std::uint8_t> bytes(saveStateExtent);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return bytes;
}

// One input byte, one key (or the load of the fixture by its name).
void addKey(ScriptedTerminal& terminal, std::uint8_t byte, const std::string& path) {
  const int choice = byte % 24;
  const int detail = byte / 24;
  switch (choice) {
    case 0:
      terminal.press("1");
      terminal.typeLine(path);
      break;
    case 1:
      terminal.press("1");
      break;
    case 2:
      terminal.press("2");
      break;
    case 3:
      terminal.press("3");
      break;
    case 4:
      terminal.press("4");
      break;
    case 5:
      terminal.press(key::up);
      break;
    case 6:
      terminal.press(key::down);
      break;
    case 7:
      terminal.press(key::enter);
      break;
    case 8:
      terminal.press(key::escape);
      break;
    case 9:
      terminal.press(key::backspace);
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      terminal.press(std::string(1, static_cast<char>('0' + detail % 10)));
      break;
    case 14:
      terminal.press("-");
      break;
    case 15:
      terminal.press(".");
      break;
    case 16:
      terminal.press(std::string(1, static_cast<char>('a' + detail % 26)));
      break;
    case 17:
      terminal.press(",");
      break;
    case 18:
      terminal.press("\"");
      break;
    case 19:
      terminal.press(detail % 2 ? key::home : key::end);
      break;
    case 20:
      terminal.press(detail % 2 ? key::pageUp : key::pageDown);
      break;
    case 21:
      terminal.press(detail % 3 == 0 ? key::invalid : detail % 3 == 1 ? key::function : key::help);
      break;
    case 22:
      terminal.press(detail % 2 ? "Y" : "\u65E5");
      break;  // a wide character
    default:
      terminal.press("\xC3\xA9");
      break;  // a character of two bytes
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> original = fixture();
  static const std::vector<ByteRun> runs = fieldRuns(0);
  const std::string path = "game.sav";
  testing::FakeSystem fake;
  fake.disk.put(path, original);

  ScriptedTerminal terminal(false);
  terminal.recordFrames(false);
  for (std::size_t i = 0; i < size; ++i) addKey(terminal, data[i], path);
  Editor editor(fake.system, terminal);
  const ExitStatus status = editor.run();
  if (status != ExitStatus::done && status != ExitStatus::failureReport &&
      status != ExitStatus::saveFailed)
    std::abort();
  if (!terminal.finished()) std::abort();

  if (editor.state.currentSlot < firstSlot || editor.state.currentSlot > lastSlot) std::abort();
  for (MemberSlot slot = firstSlot; slot <= lastSlot; ++slot) {
    const PartyMember& member = editor.session.party().member(slot);
    if (decodeUtf8(member.name).size() > static_cast<std::size_t>(nameLength)) std::abort();
    if (member.experience > 0xFFFFFFu) std::abort();
  }

  // Bytes outside the fields keep the fixture's values, saved or not.
  const std::vector<std::uint8_t> now = fake.disk.bytes(path);
  if (now.size() != original.size()) std::abort();
  std::size_t next = 0;
  for (const ByteRun& run : runs) {
    for (std::size_t i = next; i < run.offset; ++i) {
      if (now[i] != original[i]) std::abort();
    }
    next = run.end();
  }
  return 0;
}
