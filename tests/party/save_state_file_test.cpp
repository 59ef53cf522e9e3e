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

// A disk that is already full: a short file must not have a single field changed.
TEST(SaveStateFile, FullDiskFailsBeforeAnyFieldOfAShortFileChanges) {
  TempDir dir;
  const auto mountPoint = dir.file("disk");
  const testing::ScratchDisk disk(mountPoint, "16k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here";
  const auto path = mountPoint / "short.sav";
  std::vector<std::uint8_t> original(300, 0x11);
  writeBytes(path, original);
  disk.fill();
  std::string result = "saved";
  try {
    SaveStateFile file = SaveStateFile::open(path.string());
    Party party;
    loadSaveState(file, party);
    party.member(5).strength = 99;  // byte 230 lies inside the short file
    writeSaveState(file, party);
  } catch (const Failure& failure) {
    result = std::string(failure.text());
  }
  EXPECT_EQ(result, "Disk full");
  EXPECT_EQ(readBytes(path), original);
}

// A full size file whose blocks under the fields are holes: on a full disk no field may change,
// in the low block (written first) or the high block.
TEST(SaveStateFile, FullDiskFailsBeforeAnyFieldOfASparseFileChanges) {
  TempDir dir;
  const auto mountPoint = dir.file("disk");
  const testing::ScratchDisk disk(mountPoint, "64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small disk here";
  const auto path = mountPoint / "sparse.sav";
  writeBytes(path, {});
  std::filesystem::resize_file(path, 10174);  // all of it a hole
  disk.fill();
  std::string result = "saved";
  try {
    SaveStateFile file = SaveStateFile::open(path.string());
    Party party;
    loadSaveState(file, party);
    party.member(5).strength = 7;
    party.member(1).strength = 9;
    writeSaveState(file, party);
  } catch (const Failure& failure) {
    result = std::string(failure.text());
  }
  EXPECT_EQ(result, "Disk full");
  EXPECT_EQ(readBytes(path), std::vector<std::uint8_t>(10174, 0));
}

}  // namespace
}  // namespace questmoor
