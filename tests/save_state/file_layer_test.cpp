// The save-state file as every system's file layer must behave, POSIX and Windows alike: one table
// of cases run by both builds (the Windows one under wine).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/failure.h"
#include "save_state/save_state_file.h"
#include "support/native_files.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Folds both results into one string so that a table row can compare them: the text of the
// Failure, or "opened" when nothing is thrown. Another kind of exception passes through and fails
// the test. The opened file is dropped at once, but with the default createMissing an open that
// succeeds on a missing name leaves an empty file behind.
std::string openFailure(const std::string& name, Creation creation = Creation::createMissing) {
  try {
    SaveStateFile::open(testing::nativeFiles(), name, creation);
  } catch (const Failure& failure) {
    return std::string(failure.text());
  }
  return "opened";
}

TEST(FileLayer, OpenFailuresCarryTheirMessages) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  struct Case {
    std::string name;
    Creation creation;
    std::string text;
  };
  // The row "missing/x.sav" fails although creation is allowed, because an open creates the file
  // and not the folder it belongs in. The last name is built with its length, 3: from the literal
  // alone the string would end at the NUL and the row would try the ordinary name "a".
  const Case cases[] = {
      {"", Creation::createMissing, "Bad file name or number"},
      {dir.file("missing/x.sav").string(), Creation::createMissing, "Path not found"},
      {dir.file("absent.sav").string(), Creation::refuseMissing, "Path not found"},
      {dir.file("folder").string(), Creation::createMissing, "Path/File access error"},
      {dir.file(std::string(5000, 'a')).string(), Creation::createMissing, "Bad file name"},
      {std::string("a\0b", 3), Creation::createMissing, "Bad file name"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(openFailure(c.name, c.creation), c.text) << c.name.substr(0, 60);
  EXPECT_FALSE(std::filesystem::exists(dir.file("absent.sav"))) << "a refused name is not created";
}

// A device would load as an empty party and take or swallow the save: it is refused when opened,
// and a command-line name of one is no missing file.
TEST(FileLayer, DevicesAreUnavailable) {
#ifdef _WIN32
  // The last name is a reserved one in lower case, with a folder before it and an extension after
  // it, and must still count as the device.
  const std::string devices[] = {"NUL", "AUX", "COM1", "CON", "sub\\nul.txt"};
#else
  // On Linux these fail an editor in different ways: /dev/null reads as empty and swallows writes,
  // /dev/zero gives zeros without end, and /dev/full refuses each write as a full disk would.
  const std::string devices[] = {"/dev/null", "/dev/zero", "/dev/full"};
#endif
  for (const std::string& name : devices) {
    // With refuseMissing, a device mistaken for an absent file would give "Path not found", so the
    // expected text also shows which check answered.
    EXPECT_EQ(openFailure(name, Creation::refuseMissing), "Device unavailable") << name;
    EXPECT_FALSE(testing::nativeFiles().missing(name)) << name;
  }
}

TEST(FileLayer, AMissingNameIsCreatedEmptyAndReadsAsZeros) {
  TempDir dir;
  const auto path = dir.file("new.sav");
  EXPECT_TRUE(testing::nativeFiles().missing(path.string()));
  SaveStateFile file =
      SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
  EXPECT_FALSE(testing::nativeFiles().missing(path.string()));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  // Reading past the end is not an error for readRange: four bytes at offset 10 of an empty file
  // come back as four zeros. readExisting, next, is the strict one.
  EXPECT_EQ(file.readRange(10, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_THROW(file.readExisting(0, 1), Failure) << "a byte that is not there is no byte read back";
  file.write(0, std::vector<std::uint8_t>{7});
  EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{7})) << "opened for writing";
}

TEST(FileLayer, PositionedWritesLengtheningAndCuttingBack) {
  TempDir dir;
  const auto path = dir.file("game.sav");
  writeBytes(path, {1, 2, 3, 4, 5});
  SaveStateFile file =
      SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
  file.write(1, std::vector<std::uint8_t>{9, 9});
  EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{1, 9, 9, 4, 5}))
      << "only the bytes written changed";
  // The returned size is what a caller needs to undo the lengthening: 5 bytes become 8 here, and
  // truncateTo(5) below restores the old length.
  EXPECT_EQ(file.makeRoomFor(8), 5u) << "the size it had";
  EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{1, 9, 9, 4, 5, 0, 0, 0}))
      << "lengthened with zeros";
  EXPECT_EQ(file.makeRoomFor(3), 8u) << "a longer file is left as it is";
  file.truncateTo(5);
  EXPECT_EQ(std::filesystem::file_size(path), 5u);
  file.takeBlocks(0, 5);
  EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{1, 9, 9, 4, 5}))
      << "taking the blocks changes no byte";
  file.sync();
  EXPECT_EQ(file.forReadBack().readExisting(0, 5), (std::vector<std::uint8_t>{1, 9, 9, 4, 5}));
}

// Longer than the 260 characters that old Windows programs are held to.
TEST(FileLayer, ANameLongerThan260CharactersWorks) {
  TempDir dir;
  auto folder = dir.path();
  // Six folder names of 50 letters with their separators add 306 characters to the temporary
  // folder's path, so the length passes 300 wherever that folder lies. Each single name stays at
  // 50, well within the usual limit for one name.
  for (int i = 0; i < 6; ++i) folder /= std::string(50, static_cast<char>('a' + i));
  std::filesystem::create_directories(folder);
  const auto path = folder / "game.sav";
  ASSERT_GT(path.string().size(), 300u);
  writeBytes(path, {1, 2, 3});
  SaveStateFile file =
      SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
  file.write(0, std::vector<std::uint8_t>{7});
  EXPECT_EQ(file.readExisting(0, 3), (std::vector<std::uint8_t>{7, 2, 3}));
  EXPECT_FALSE(testing::nativeFiles().missing(path.string()));
}

TEST(FileLayer, IdentityTellsTheSameFileFromOneRenamedOverIt) {
  struct Case {
    std::string how;
    std::function<void(const std::filesystem::path&)> change;
    bool same;
  };
  const Case cases[] = {
      {"opened again", [](const auto&) {}, true},
      {"rewritten in place",
       [](const auto& p) {
         // Other bytes in the same file: identity must not depend on the contents.
         writeBytes(p, {7, 7, 7});
       },
       true},
      {"a new file renamed over it",
       [](const auto& p) {
         // The new file holds the same three bytes as the old one, so contents cannot tell them
         // apart. It is also written while the old file still exists, so the two cannot share one
         // identity on the disk.
         writeBytes(p.string() + ".new", {1, 2, 3});
         std::filesystem::rename(p.string() + ".new", p);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    const auto path = dir.file("game.sav");
    writeBytes(path, {1, 2, 3});
    FileIdentity loaded;
    {
      // The file is closed at the end of this block, before the change, so the identity must
      // remain usable without the file it came from.
      const SaveStateFile file =
          SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
      loaded = file.identity();
    }
    c.change(path);
    const SaveStateFile again =
        SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
    EXPECT_EQ(again.identity().sameFileAs(loaded), c.same);
  }
}

}  // namespace
}  // namespace questmoor
