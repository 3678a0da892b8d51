// The screen's life without a window: one per directory, a second instance refused before it
// writes, nothing left behind after a normal end or a kill, a private screen when none exists.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>

#include <filesystem>

#include "platform/screen_memory.h"
#include "tests/driver/pc.h"
#include "tests/support/process_helpers.h"

namespace fs = std::filesystem;

namespace {

// Follows the shared memory object that stands for a running program's screen, using child
// processes started in a fresh directory. Most tests start the probe program in some role, wait
// for its "ready" or its end, and then ask whether the object named after the directory still
// exists. The probe helper takes DISPLAY and WAYLAND_DISPLAY out of the child's environment, so it
// finds no desktop to open a window on. The last test makes a screen inside the test process
// instead. A failed test keeps its directory for inspection.
struct ScreenLife : testing::Test {
  std::string directory;
  std::string name;

  void SetUp() override {
    directory = make_test_directory();
    ASSERT_FALSE(directory.empty());
    name = screen_name_for_directory(directory);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(directory);
  }
  Child probe(const std::string& what) const {
    return start_child({directory, {PLATFORM_PROBE, what}, {}, {"DISPLAY", "WAYLAND_DISPLAY"}});
  }
};

TEST_F(ScreenLife, EachDirectoryHasItsOwnName) {
  EXPECT_EQ(screen_name_for_directory("/a/b"), screen_name_for_directory("/a/b"));
  // Host directories differ by case, so /a/b and /a/B are two places with two screens.
  EXPECT_NE(screen_name_for_directory("/a/b"), screen_name_for_directory("/a/B"));
  EXPECT_EQ(screen_name_for_directory("/x").rfind("/meridova-", 0), 0u);
}

TEST_F(ScreenLife, ASecondInstanceIsRefusedBeforeItWritesAFile) {
  Child first = probe("claim");
  ASSERT_TRUE(read_until(first, "ready", HANG_SECONDS)) << first.output;
  EXPECT_TRUE(shared_memory_exists(name));
  fs::perms mode = fs::status("/dev/shm" + name).permissions();
  // The screen holds what the user sees and types, so no other account may have a permission bit
  // on it.
  EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  Child second = probe("write");
  EXPECT_EQ(wait_child(second, HANG_SECONDS), 1);
  EXPECT_NE(second.output.find("MERIDOVA is already running in this directory"), std::string::npos)
      << second.output;
  // The "write" role creates this file once it has the screen, as the test of a killed instance
  // shows, so its absence means the refusal came first.
  EXPECT_FALSE(fs::exists(directory + "/WRITTEN.TXT"));

  Child looker = probe("attach");  // msgline finds the running screen without taking it
  EXPECT_EQ(wait_child(looker, HANG_SECONDS), 0);
  EXPECT_NE(looker.output.find("attached"), std::string::npos) << looker.output;
  EXPECT_TRUE(process_running(first.pid));
  kill(first.pid, SIGTERM);
  wait_child(first, HANG_SECONDS);
  EXPECT_FALSE(shared_memory_exists(name));
}

TEST_F(ScreenLife, TerminatingSignalsLeaveNoSharedMemory) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    Child program = probe("claim");
    ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
    kill(program.pid, signal_number);
    EXPECT_EQ(wait_child(program, HANG_SECONDS), -1);  // ended by the signal, as its default does
    EXPECT_TRUE(WIFSIGNALED(program.status) && WTERMSIG(program.status) == signal_number);
    EXPECT_FALSE(shared_memory_exists(name)) << strsignal(signal_number);
  }
}

TEST_F(ScreenLife, WhatAKilledInstanceLeftNeverBlocksTheNext) {
  Child killed = probe("claim");
  ASSERT_TRUE(read_until(killed, "ready", HANG_SECONDS)) << killed.output;
  kill_child(killed);                       // SIGKILL: no chance to clean up
  ASSERT_TRUE(shared_memory_exists(name));  // no monitor ran to take it away

  Child looker = probe("attach");
  EXPECT_EQ(wait_child(looker, HANG_SECONDS), 0);
  // The object still exists here, but its owner is dead, so it does not count as a running screen.
  EXPECT_NE(looker.output.find("none"), std::string::npos) << looker.output;

  Child next = probe("write");
  EXPECT_EQ(wait_child(next, HANG_SECONDS), 0) << next.output;
  EXPECT_TRUE(fs::exists(directory + "/WRITTEN.TXT"));
  EXPECT_FALSE(shared_memory_exists(name));  // the next one ended normally and took it away
}

TEST_F(ScreenLife, ANormalEndLeavesNoSharedMemory) {
  Child program = probe("claim-exit");
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 0) << program.output;
  EXPECT_FALSE(shared_memory_exists(name));
}

TEST_F(ScreenLife, AProgramWithoutAModeGetsAPrivateScreen) {
  Child program = probe("private");
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 0);
  EXPECT_NE(program.output.find("shared 0 mode 18 headless 1"), std::string::npos)
      << program.output;
  EXPECT_FALSE(shared_memory_exists(name));
}

TEST_F(ScreenLife, WithNoDisplayTheModeCannotBeSetAndNothingHangs) {
  Child program = probe("window");
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 3);
  EXPECT_NE(program.output.find("no window"), std::string::npos) << program.output;
  EXPECT_FALSE(shared_memory_exists(name));
}

TEST_F(ScreenLife, AProgramThatGoesOnWithoutAWindowHoldsNoName) {
  Child program = probe("fail-then-exec");
  // Exec runs no destructors, so a name still held at that point would outlive the program that
  // made it.
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 0);  // /bin/true's
  EXPECT_NE(program.output.find("no window"), std::string::npos) << program.output;
  EXPECT_FALSE(shared_memory_exists(name));
}

TEST_F(ScreenLife, AnInheritedScreenCountsOnlyInItsOwnDirectory) {
  fs::create_directory(directory + "/other");
  std::string here = std::string(PLATFORM_PROBE) + " private";
  std::string there = "cd other && " + here;
  // The probe claims the screen and then runs the given command line through a shell, so the inner
  // probe inherits the claim and reports it as shared.
  Child same = start_child({directory, {PLATFORM_PROBE, "claim-then-shell", here}, {}, {}});
  EXPECT_EQ(wait_child(same, HANG_SECONDS), 0);
  EXPECT_NE(same.output.find("shared 1"), std::string::npos) << same.output;
  // Here the shell changes directory before the inner probe starts, so the inherited claim belongs
  // to another place and a private screen is used.
  Child other = start_child({directory, {PLATFORM_PROBE, "claim-then-shell", there}, {}, {}});
  EXPECT_EQ(wait_child(other, HANG_SECONDS), 0);
  EXPECT_NE(other.output.find("shared 0 mode 18 headless 1"), std::string::npos) << other.output;
  EXPECT_FALSE(shared_memory_exists(name));
}

TEST_F(ScreenLife, AScreenHandleTakesAwayWhatItMade) {
  {
    ScreenHandle handle = create_headless_screen(directory, getpid());
    ASSERT_NE(handle.screen, nullptr);
    EXPECT_EQ(handle.screen->headless, 1u);
    EXPECT_EQ(handle.screen->mode, 18);
    EXPECT_TRUE(shared_memory_exists(name));
    ScreenHandle moved = std::move(handle);
    // What a moved-from handle holds is the point of the test.
    EXPECT_EQ(handle.screen, nullptr);  // NOLINT(bugprone-use-after-move)
    // Ownership went over with the move: the emptied handle must not remove the name, and the new
    // one removes it at the end of the block.
    EXPECT_TRUE(shared_memory_exists(name));
  }
  EXPECT_FALSE(shared_memory_exists(name));
}

}  // namespace
