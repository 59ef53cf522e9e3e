// Opening a save-state file by name, and the failures of real files: each with its own message.
#include "party/save_state_file.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/failure.h"
#include "party/save_state_codec.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

std::string openFailure(const std::string& name) {
  try {
    SaveStateFile::open(name);
  } catch (const Failure& failure) {
    return std::string(failure.text());
  }
  return "opened";
}

TEST(SaveStateFile, OpenFailuresCarryTheirMessages) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  struct Case {
    std::string name;
    std::string text;
  };
  const Case cases[] = {
      {"", "Bad file name or number"},
      {dir.file("missing/x.sav").string(), "Path not found"},
      {dir.file("folder").string(), "Path/File access error"},
      {std::string(5000, 'a'), "Bad file name"},
      {std::string("a\0b", 3), "Bad file name"},
  };
  for (const auto& c : cases) EXPECT_EQ(openFailure(c.name), c.text) << c.name.substr(0, 60);
}

TEST(SaveStateFile, MissingNameIsCreatedEmpty) {
  TempDir dir;
  const auto path = dir.file("new.sav");
  SaveStateFile file = SaveStateFile::open(path.string());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(file.readRange(10, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(SaveStateFile, ErrnoTableGivesTheNearestMessage) {
  struct Case {
    int errorNumber;
    std::string_view text;
  };
  const Case cases[] = {
      {ENOENT, "Path not found"},  {EACCES, "Permission denied"}, {EROFS, "Permission denied"},
      {EMFILE, "Too many files"},  {ENFILE, "Too many files"},    {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},       {EIO, "Device I/O error"},     {ENOMEDIUM, "Disk not ready"},
      {ENXIO, "Device unavailable"}, {EISDIR, "Path/File access error"},
      {ETXTBSY, "Path/File access error"}, {ENAMETOOLONG, "Bad file name"},
      {EMEDIUMTYPE, "Disk-media error"},   {12345, "Device I/O error"},
  };
  for (const auto& c : cases) EXPECT_EQ(messageForErrno(c.errorNumber), c.text) << c.errorNumber;
}

// Root ignores file permissions, so the read-only case runs in a child without root's rights.
std::string saveAsUnprivileged(const std::filesystem::path& path) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string result;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      result = "could not drop privileges";
    } else {
      try {
        SaveStateFile file = SaveStateFile::open(path.string());
        Party party;
        loadSaveState(file, party);
        party.member(1).strength = 99;
        writeSaveState(file, party);
        result = "saved";
      } catch (const Failure& failure) {
        result = std::string(failure.text());
      }
    }
    if (::write(pipeEnds[1], result.data(), result.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string result;
  char buffer[128];
  ssize_t got = 0;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return result;
}

TEST(SaveStateFile, ReadOnlyFileLoadsButRefusesTheSave) {
  TempDir dir;
  const auto path = dir.file("locked.sav");
  std::vector<std::uint8_t> original(10174, 0x5A);
  writeBytes(path, original);
  ::chmod(path.c_str(), 0444);
  EXPECT_EQ(saveAsUnprivileged(path), "Permission denied");
  EXPECT_EQ(readBytes(path), original);
}

// Loads a file, edits the strength of the given slots and saves; the failure's text, or "saved".
std::string editAndSave(const std::filesystem::path& path, std::initializer_list<MemberSlot> slots) {
  try {
    SaveStateFile file = SaveStateFile::open(path.string());
    Party party;
    loadSaveState(file, party);
    for (const MemberSlot slot : slots) party.member(slot).strength = static_cast<std::uint8_t>(slot + 90);
    writeSaveState(file, party);
  } catch (const Failure& failure) {
    return std::string(failure.text());
  }
  return "saved";
}

// A disk that is already full: a short file, or a full-size one whose blocks under the fields are
// holes, must not have a single field changed, in the low block (written first) or the high one.
TEST(SaveStateFile, FullDiskFailsBeforeAnyFieldChanges) {
  struct Case {
    std::string what;
    std::string diskSize;
    std::vector<std::uint8_t> bytes;  // the file's bytes before the save
    std::uintmax_t size;              // its size, the rest a hole
  };
  const Case cases[] = {
      {"a short file", "16k", std::vector<std::uint8_t>(300, 0x11), 300},
      {"a sparse file", "64k", {}, 10174},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto mountPoint = dir.file("disk");
    const testing::ScratchDisk disk(mountPoint, c.diskSize);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here";
    const auto path = mountPoint / "game.sav";
    writeBytes(path, c.bytes);
    std::filesystem::resize_file(path, c.size);
    const auto before = readBytes(path);
    disk.fill();
    EXPECT_EQ(editAndSave(path, {5, 1}), "Disk full");
    EXPECT_EQ(readBytes(path), before);
  }
}

}  // namespace
}  // namespace questmoor
