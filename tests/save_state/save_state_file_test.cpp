// The POSIX file layer's own failures, each made for real: the errno table, a read-only file for a
// user without root's rights, a full disk, and devices, FIFOs and sockets refused at the load.
#include "save_state/save_state_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/failure.h"
#include "save_state/save_state_codec.h"
#include "support/native_files.h"
#include "support/save_state_writer.h"
#include "support/temp_dir.h"

namespace questmoor {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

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
        SaveStateFile file =
            SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
        Party party;
        loadSaveState(file, party);
        party.member(1).strength = 99;
        testing::writeSaveState(file, party);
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
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, static_cast<std::size_t>(got));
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
std::string editAndSave(const std::filesystem::path& path,
                        std::initializer_list<MemberSlot> slots) {
  try {
    SaveStateFile file =
        SaveStateFile::open(testing::nativeFiles(), path.string(), Creation::createMissing);
    Party party;
    loadSaveState(file, party);
    for (const MemberSlot slot : slots)
      party.member(slot).strength = static_cast<std::uint8_t>(slot + 90);
    testing::writeSaveState(file, party);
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

// Not a file on a disk: refused when opened, before a party is made of it. Devices (a null device
// would load as an empty party and swallow the save) are "Device unavailable"; a FIFO and a socket
// fail as they always did, a FIFO at the first read and a socket at the open.
TEST(SaveStateFile, WhatIsNoFileOnADiskIsRefusedAtTheLoad) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.file("socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string cases[] = {
      "/dev/null", "/dev/zero", "/dev/full", "/dev/tty", dir.file("pipe").string(), socketPath};
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    if (!std::filesystem::exists(name)) continue;
    std::string outcome = "loaded";
    try {
      SaveStateFile file =
          SaveStateFile::open(testing::nativeFiles(), name, Creation::refuseMissing);
      Party party;
      loadSaveState(file, party);
    } catch (const Failure& failure) {
      outcome = std::string(failure.text());
    }
    EXPECT_EQ(outcome, "Device unavailable");
  }
  ::close(listener);
}

}  // namespace
}  // namespace questmoor
