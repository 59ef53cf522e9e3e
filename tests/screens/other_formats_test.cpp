// A compressed or container file at the load: refused with the format named and what to do, a
// status of its own, its bytes never written; a flat file that merely starts like one loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save_state/save_state_layout.h"
#include "screens/editor_harness.h"

namespace questmoor {
namespace {

using testing::EditorHarness;
using testing::textAt;
using Bytes = std::vector<std::uint8_t>;

// A compressed or container file is known by its first bytes and refused at the load, named on
// the command line (a status of its own) or typed at the prompt; its bytes are never changed.
// A flat file that merely starts like one loads.
TEST(OtherFormats, AreRefusedAtTheLoadAndNeverWritten) {
  struct Case {
    std::string format;
    Bytes start;
    std::string message;  // empty: a flat file, loaded
  };
  const Case cases[] = {
      {"gzip",
       {0x1F, 0x8B, 0x08, 0x00},
       "A gzip file, not a save state: unpack it (gzip -d) or save uncompressed"},
      {"zstd",
       {0x28, 0xB5, 0x2F, 0xFD},
       "A zstd file, not a save state: unpack it (zstd -d) or save uncompressed"},
      {"xz",
       {0xFD, '7', 'z', 'X', 'Z', 0x00},
       "An xz file, not a save state: unpack it (xz -d) or save uncompressed"},
      {"bzip2",
       {'B', 'Z', 'h', '9'},
       "A bzip2 file, not a save state: unpack it (bzip2 -d) or save uncompressed"},
      {"zip",
       {'P', 'K', 0x03, 0x04},
       "A zip archive, not a save state: take it out (unzip) or save uncompressed"},
      {"PNG",
       {0x89, 'P', 'N', 'G', 0x0D, 0x0A},
       "A PNG image, not a save state: load the emulator's uncompressed state file"},
      {"zlib chunks",
       {'#', 'R', 'Z', 'I', 'P', 'v'},
       "A zlib-chunked state (#RZIPv): set the emulator to save uncompressed"},
      {"a flat file starting 1F 00", {0x1F, 0x00, 0x8B}, ""},
      {"a flat file starting 1F 8B with no deflate after", {0x1F, 0x8B, 0x00}, ""},
      {"a flat file starting BZ", {'B', 'Z', 'x'}, ""},
      {"a flat file starting #RZIP", {'#', 'R', 'Z', 'I', 'P', 'x'}, ""},
  };
  for (const Case& c : cases) {
    for (const bool commandLine : {true, false}) {
      SCOPED_TRACE(c.format + (commandLine ? ", named on the command line" : ", typed"));
      EditorHarness h;
      Bytes file = testing::fixtureSaveState();
      std::copy(c.start.begin(), c.start.end(), file.begin());
      h.fake.disk.put(h.savePath, file);
      if (!commandLine) h.load();
      // Keys for a load that went through: an edit and a save, then Exit.
      h.press("3");
      h.press(key::enter);
      h.press(key::down);
      h.press(key::enter);
      h.typeLine("77");
      h.press(key::escape, 2);
      h.press("2");
      h.press("x");
      h.press("4");
      const ExitStatus status = commandLine ? h.editor.run(h.savePath) : h.run();
      if (c.message.empty()) {
        EXPECT_EQ(status, ExitStatus::done);
        file[offsetOf(Field::strength, 1)] = 77;
        EXPECT_EQ(h.fileBytes(), file) << "loaded and saved as any flat file";
        continue;
      }
      EXPECT_EQ(status, ExitStatus::otherFormat);
      bool shown = false;
      for (const ScreenModel& frame : h.terminal.frames()) {
        for (int row = 1; row <= screenRows; ++row)
          shown = shown || textAt(frame, row, 1) == c.message;
      }
      EXPECT_TRUE(shown) << "the report names the format and what to do";
      EXPECT_EQ(h.fileBytes(), file) << "the file untouched";
    }
  }
}

}  // namespace
}  // namespace questmoor
