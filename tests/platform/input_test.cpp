// Input through the test driver's headless screen: keys, clicks, ctrl-break, exec, the mouse
// driver's functions, and a program's files under a long directory path.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "tests/driver/pc.h"
#include "tests/support/process_helpers.h"

namespace fs = std::filesystem;

namespace {

// The probe appends to this file, so the text covers every program run so far in the same Pc. It
// is empty while nothing has been noted.
std::string events(const Pc& pc) { return pc.read_file("EVENTS.TXT").value_or(""); }

TEST(Input, KeysAndAMillisecondClickReachTheProgram) {
  Pc pc;
  pc.start(PLATFORM_PROBE, {"echo"});
  ASSERT_TRUE(pc.running()) << pc.output();
  pc.type("a!").key(F1).key(alt_key('i')).click(100, 50).click(7, 9, RIGHT_BUTTON);
  EXPECT_EQ(events(pc),
            "key 97 30\n"
            "key 33 2\n"
            "key 0 59\n"
            "key 0 23\n"
            "buttons 1 at 100 50\n"
            "buttons 0 at 100 50\n"
            "buttons 2 at 7 9\n"
            "buttons 0 at 7 9\n");
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(Input, ADragIsSeenAsPressAndReleaseAtItsEnds) {
  Pc pc;
  pc.start(PLATFORM_PROBE, {"echo"});
  pc.drag({10, 20}, {300, 200});
  // The probe notes the mouse only when its buttons change, so the movement between the two ends
  // leaves no line.
  EXPECT_EQ(events(pc), "buttons 1 at 10 20\nbuttons 0 at 300 200\n");
}

TEST(Input, KeysTypedAheadSurviveAnExec) {
  Pc pc;
  pc.start(PLATFORM_PROBE, {"exec-echo"});
  pc.type("xyz");
  // The first program reads x, notes it and replaces itself; y and z are read by the program that
  // took its place.
  EXPECT_EQ(events(pc), "key 120 45\nexec\nkey 121 21\nkey 122 44\n");
  EXPECT_TRUE(pc.running());
}

TEST(Input, CtrlBreakIsDeliveredAtTheNextConsoleCall) {
  Pc pc;
  pc.start(PLATFORM_PROBE, {"break"});
  pc.request_break();
  EXPECT_EQ(events(pc), "break\n");
  kill(pc.program_pid(), SIGINT);
  // The signal went straight to the process, not through the driver, so the test waits for the
  // program to settle before it sends a key.
  ASSERT_TRUE(pc.wait_idle());
  pc.key(ESC);
  EXPECT_EQ(events(pc), "break\nbreak\nkey 27 1\n");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(Input, WithoutAHandlerCtrlBreakEndsTheProgram) {
  Pc pc;
  pc.start(PLATFORM_PROBE, {"echo"});
  pc.request_break();
  // The echo run sets no handler, so the request ends it with 1, where Esc would give 0.
  EXPECT_EQ(pc.exit_code(), 1);
}

TEST(Input, TheMouseDriverAnswersAsInterrupt33hDoes) {
  Pc pc;
  pc.start(PLATFORM_PROBE, {"mouse"});
  EXPECT_EQ(pc.exit_code(), 0);
  // The ranges 300 to 100 and 50 to 60 are put in order, and the requested (5, 500) is clamped to
  // (100, 60). A second show leaves the level at 0, so one hide is enough to bring it to -1. A
  // mask of 8 words instead of 32 changes nothing.
  EXPECT_EQ(events(pc),
            "reset 65535 2\n"
            "level -1\n"
            "level after two shows 0\n"
            "level after a hide -1\n"
            "position 100 60\n"
            "hot spot 3 4 mask 5555\n"
            "short masks leave the hot spot 3 4\n");
}

TEST(Input, AKilledProgramLeavesNoProcessAndNoSharedMemory) {
  std::string name;
  pid_t pid = 0;
  {
    Pc pc;
    // The name is kept because the check for leftover memory comes after the Pc is gone.
    name = screen_name_for_directory(pc.directory());
    pc.start(PLATFORM_PROBE, {"echo"});
    pid = pc.program_pid();
    pc.kill_program(SIGKILL);
    EXPECT_FALSE(process_running(pid));
    // The next program in the same directory starts on the same screen.
    pc.start(PLATFORM_PROBE, {"echo"});
    pc.type("q");
    EXPECT_EQ(events(pc), "key 113 16\n");
    // This second program still runs when the block ends, so ending it falls to the Pc's
    // destructor.
    pid = pc.program_pid();
  }
  EXPECT_FALSE(process_running(pid));
  EXPECT_FALSE(shared_memory_exists(name));
}

TEST(Input, AProgramEndsWhenItsDriverHasGone) {
  // The driver is the headless screen's keeper; without it the program must not linger.
  std::string directory = make_test_directory();
  ASSERT_FALSE(directory.empty());
  pid_t keeper = fork();
  if (keeper == 0) {
    pause();  // a stand-in keeper that the test kills
    _exit(0);
  }
  ScreenHandle handle = create_headless_screen(directory, keeper);
  ASSERT_NE(handle.screen, nullptr);
  Child program = start_child({directory, {PLATFORM_PROBE, "echo"}, {}, {}});
  // Waits until the program is up, so that the keeper dies under a running program and not during
  // its start.
  ASSERT_TRUE(read_until(program, "ready", HANG_SECONDS)) << program.output;
  kill(keeper, SIGKILL);
  // A killed child keeps its process number until it is waited for, and could still look alive to
  // the program.
  waitpid(keeper, nullptr, 0);
  EXPECT_EQ(wait_child(program, HANG_SECONDS), 1);
  EXPECT_NE(program.output.find("window has gone"), std::string::npos) << program.output;
  fs::remove_all(directory);
}

TEST(Input, ProgramsWorkFromALongPathWithBlanksAndLowerCase) {
  // The working directory's host path is exactly 200 characters.
  std::string root = fs::weakly_canonical(pc_scratch_root()).string() + "/pc-XXXXXX/";
  std::string name = "a long directory with blanks and lower case letters";
  while (root.size() + name.size() < 200) name += " and more";
  // The loop may overshoot, so the name is cut to fit. With a root of 30 characters it grows from
  // 51 to 177 in steps of 9 and is cut to 170.
  name.resize(200 - root.size());
  Pc pc({}, {.directory_name = name});
  ASSERT_EQ(pc.directory().size(), 200u) << pc.directory();
  pc.start(PLATFORM_PROBE, {"files"});
  EXPECT_EQ(pc.exit_code(), 0) << pc.output();
  // The two files found are Result.TXT and EVENTS.TXT itself, which the earlier notes have already
  // created.
  EXPECT_EQ(events(pc),
            "shared 1\n"
            "current C:\\\n"
            "write 1\n"
            "read same\n"
            "found 2\n"
            "spawn 0 0\n");
  pc.start(PLATFORM_PROBE, {"exec-echo"});
  pc.type("ab");
  // A search, not an equality, because the lines of the first program still stand at the head of
  // the record.
  EXPECT_NE(events(pc).find("exec\nkey 98 48\n"), std::string::npos) << events(pc);
}

}  // namespace
