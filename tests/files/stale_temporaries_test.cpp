// What a writer killed midway leaves: its temporary beside the user's file goes with the next
// write into that directory, and nothing else goes with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/files/safe_write.h"
#include "tests/files/scratch.h"

namespace fs = std::filesystem;

namespace {

// The pid of a process that has ended and been reaped.
int ended_pid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A process that lives until the test ends it.
struct LiveProcess {
  pid_t pid = fork();
  LiveProcess() {
    if (pid == 0) {
      pause();
      _exit(0);
    }
  }
  ~LiveProcess() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  LiveProcess(const LiveProcess&) = delete;
  LiveProcess& operator=(const LiveProcess&) = delete;
};

std::string temporary_of(int pid, const char* suffix = "a1B2c3") {
  return ".mvsave." + std::to_string(pid) + "." + suffix;
}

bool exists(const ScratchDirectory& scratch, const std::string& name) {
  std::error_code error;
  return fs::symlink_status(scratch.host / name, error).type() != fs::file_type::not_found;
}

TEST(StaleTemporaries, TheNextWriteRemovesWhatADeadWriterLeft) {
  ScratchDirectory scratch;
  const int dead = ended_pid();
  scratch.write(temporary_of(dead), "half a display");
  scratch.write(temporary_of(dead, "zzzzzz"), "");
  ASSERT_TRUE(safe_write_file(scratch.dos("SHOW.DCF"), "whole"));
  EXPECT_EQ(scratch.read("SHOW.DCF"), "whole");
  EXPECT_FALSE(exists(scratch, temporary_of(dead)));
  EXPECT_FALSE(exists(scratch, temporary_of(dead, "zzzzzz")));
  // Nor does the write leave one of its own.
  for (const auto& entry : fs::directory_iterator(scratch.host)) {
    EXPECT_EQ(entry.path().filename(), "SHOW.DCF");
  }
}

TEST(StaleTemporaries, WhatALiveProcessMayStillWriteStays) {
  ScratchDirectory scratch;
  LiveProcess live;
  scratch.write(temporary_of(live.pid), "being written");
  // A dead pid in the name, but the file is held open and locked by a live writer.
  const std::string held = temporary_of(ended_pid());
  scratch.write(held, "held");
  const int fd = open((scratch.host / held).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  remove_stale_temporaries(scratch.host.string());
  EXPECT_TRUE(exists(scratch, temporary_of(live.pid)));
  EXPECT_TRUE(exists(scratch, held));
  close(fd);
  remove_stale_temporaries(scratch.host.string());  // let go, it is stale
  EXPECT_FALSE(exists(scratch, held));
}

TEST(StaleTemporaries, OnlyFilesOfTheWritersOwnNamingGo) {
  ScratchDirectory scratch;
  const std::string dead = std::to_string(ended_pid());
  const char* others[] = {".mvsave.a1B2c3",  // no pid
                          "mvsave.7.a1B2c3",  ".mvsave.-7.a1B2c3",         ".mvsave.0x1f.a1B2c3",
                          ".mvsave.0.a1B2c3", ".mvsave.99999999999.a1B2c3"};
  for (const char* name : others) scratch.write(name, "a user's");
  const std::string short_suffix = ".mvsave." + dead + ".a1B2";
  const std::string long_suffix = ".mvsave." + dead + ".a1B2c3.DCF";
  scratch.write(short_suffix, "a user's");
  scratch.write(long_suffix, "a user's");
  // A link and a directory under a stale temporary's name: neither goes, nor what the link
  // points at.
  scratch.write("PRECIOUS.DAT", "keep");
  fs::create_symlink(scratch.host / "PRECIOUS.DAT", scratch.host / temporary_of(ended_pid()));
  fs::create_directory(scratch.host / temporary_of(ended_pid(), "dddddd"));
  remove_stale_temporaries(scratch.host.string());
  for (const char* name : others) EXPECT_TRUE(exists(scratch, name)) << name;
  EXPECT_TRUE(exists(scratch, short_suffix));
  EXPECT_TRUE(exists(scratch, long_suffix));
  EXPECT_EQ(scratch.read("PRECIOUS.DAT"), "keep");
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.host), fs::directory_iterator()), 11);
}

}  // namespace
