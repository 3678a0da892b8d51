// The test driver itself: what it reads as shown text, its screenshots, its scratch folders and
// its patience.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tests/driver/pc.h"

namespace fs = std::filesystem;

namespace {

// Writes a text run as the graphics library does: pixels first, then the record with their hash.
void write_run(ScreenMemory& screen, int x1, int y1, int x2, int y2, const char* text,
               uint8_t colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) screen.pixels[y * screen.width + x] = colour;
  }
  uint32_t count = screen.text_run_count.load();
  // The count keeps growing and only the slot wraps, so a full ring overwrites its oldest record.
  TextRun& run = screen.text_runs[count % TEXT_RUN_CAPACITY];
  run = TextRun{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), 0, 0, {}};
  run.length = uint8_t(std::strlen(text));
  std::memcpy(run.text, text, run.length);
  run.pixel_hash = hash_screen_rect(screen, x1, y1, x2, y2);
  // Published last, so a reader that sees the new count finds the record complete. The separate
  // load and store allow for one writer only.
  screen.text_run_count.store(count + 1);
}

TEST(Driver, ReadsOnlyTextWhosePixelsAreStillAsWritten) {
  Pc pc;
  ScreenMemory& screen = pc.screen();
  write_run(screen, 8, 14, 39, 27, "File", 15);
  write_run(screen, 40, 14, 47, 27, " ", 1);
  write_run(screen, 48, 14, 71, 27, "BAD", 14);
  write_run(screen, 200, 15, 260, 26, "same row", 3);  // a font's box a pixel lower
  write_run(screen, 8, 100, 50, 113, "Gone", 5);
  EXPECT_TRUE(pc.shows("File BAD"));
  EXPECT_TRUE(pc.shows("Gone"));
  // One pixel inside the box of Gone, x 8 to 50 and y 100 to 113, is enough to spoil its hash.
  screen.pixels[105 * screen.width + 20] = 0;  // drawn over
  EXPECT_FALSE(pc.shows("Gone"));
  EXPECT_EQ(pc.screen_text(), "File BAD same row\n");
  // Box and colour are those of File, so the pixels still match File's old record; the newer
  // record has to win.
  write_run(screen, 8, 14, 39, 27, "Edit", 15);  // the same place written anew
  EXPECT_FALSE(pc.shows("File"));
  EXPECT_EQ(pc.screen_text(), "Edit BAD same row\n");
}

TEST(Driver, KeepsOnlyTheNewestRunsItHasRoomFor) {
  Pc pc;
  ScreenMemory& screen = pc.screen();
  // Ten more than fit: run 265 takes the slot of run 009. Each run has a pixel row of its own, as
  // 266 is below 400, so runs vanish by lost records and not by overdrawing.
  for (int i = 0; i < TEXT_RUN_CAPACITY + 10; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "run %03d", i);
    write_run(screen, 0, i % 400, 55, i % 400, text, uint8_t(1 + i % 15));
  }
  EXPECT_FALSE(pc.shows("run 009"));
  EXPECT_TRUE(pc.shows("run 010"));
  EXPECT_TRUE(pc.shows("run 265"));
}

TEST(Driver, SavesTheScreenAsAPngThroughThePalette) {
  Pc pc;
  ScreenMemory& screen = pc.screen();
  screen.pixels[0] = 15;
  screen.pixels[639] = 4;
  std::string path = pc.directory() + "/shot.png";
  ASSERT_TRUE(pc.save_png(path));
  png_image image{};
  // libpng needs the version set and the rest zeroed before it reads the header. The format is
  // chosen after that but before PNG_IMAGE_SIZE, which depends on it.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb[0], 255);  // colour 15: white
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[639 * 3], 170);  // colour 4: red, 42 of 63
  EXPECT_EQ(rgb[639 * 3 + 1], 0);
  EXPECT_EQ(rgb[3], 0);  // colour 0: black
  EXPECT_FALSE(pc.save_png(pc.directory() + "/missing/shot.png"));
}

TEST(Driver, GivesEachPcItsOwnScratchHomeAndRemovesIt) {
  std::string directory;
  {
    Pc first{{{"DATA.DAT", "1 2\r\n"}, {"SUB/INNER.DAT", "3"}}};
    Pc second;
    directory = first.directory();
    EXPECT_NE(first.directory(), second.directory());
    EXPECT_NE(first.screen().magic, 0u);
    EXPECT_EQ(first.read_file("DATA.DAT"), "1 2\r\n");
    EXPECT_EQ(first.read_file("SUB/INNER.DAT"), "3");
    EXPECT_FALSE(second.read_file("DATA.DAT"));
    // rfind from position 0 can match only at the start, so this checks that the path begins with
    // the scratch root.
    EXPECT_EQ(directory.rfind(fs::weakly_canonical(pc_scratch_root()).string(), 0), 0u);
    for (const auto& entry : fs::directory_iterator(pc_home_directory())) {
      std::string name = entry.path().filename().string();
      if (name.ends_with(".FON") || name.ends_with(".RES")) {
        EXPECT_TRUE(fs::is_symlink(first.path_of(name))) << name;
      }
    }
  }
  EXPECT_FALSE(fs::exists(directory));
}

TEST(Driver, SweepsAwayTheScreensOfKilledRuns) {
  std::string root = fs::weakly_canonical(pc_scratch_root()).string();
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  // Reaps the child: an unreaped one would still hold its pid, and gone has to name no process.
  waitpid(gone, nullptr, 0);
  struct Case {
    std::string directory;
    int keeper;
    int age;  // seconds
    bool stays;
  };
  // Only the screen with both a dead keeper and enough age goes; each of the other two lacks one
  // condition.
  const Case cases[] = {
      {root + "/sweep-dead-old", gone, 120, false},
      {root + "/sweep-dead-young", gone, 0, true},  // perhaps still in the making
      {root + "/sweep-alive-old", getpid(), 120, true},
  };
  for (const Case& c : cases) {
    ScreenHandle handle = create_headless_screen(c.directory, c.keeper);
    ASSERT_NE(handle.screen, nullptr);
    handle.remove_at_end = false;  // as a killed driver leaves it
    // Linux shows shared memory objects as files here, which lets the test back-date them and look
    // for them by path.
    std::string path = "/dev/shm" + handle.name;
    timespec times[2] = {{time(nullptr) - c.age, 0}, {time(nullptr) - c.age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  remove_stale_screens();
  for (const Case& c : cases) {
    std::string path = "/dev/shm" + screen_name_for_directory(c.directory);
    EXPECT_EQ(fs::exists(path), c.stays) << c.directory;
    shm_unlink(screen_name_for_directory(c.directory).c_str());
  }
}

TEST(Driver, FailsATestWhoseProgramNeverBecomesIdle) {
  Pc pc({}, {.timeout_seconds = 0.3});
  // Catches the expected failure so that this test passes. The non-fatal form may use the local
  // pc; the fatal one could not.
  EXPECT_NONFATAL_FAILURE(pc.start("/bin/sh", {"-c", "while :; do :; done"}),
                          "did not become idle");
  EXPECT_TRUE(pc.running());
}  // the busy program is killed with its Pc

TEST(Driver, TellsAnExitFromASignalAndHoldsTheEndedProgramsPid) {
  struct Case {
    const char* script;
    int code, signal_number;
  };
  // $$ is the shell's own pid, so the second script ends itself by a signal and has no exit code,
  // given as -1.
  const Case cases[] = {{"exit 3", 3, 0}, {"kill -TERM $$", -1, SIGTERM}};
  for (const Case& c : cases) {
    pid_t program = 0;
    {
      Pc pc;
      pc.start("/bin/sh", {"-c", c.script});
      program = pc.program_pid();
      EXPECT_EQ(pc.exit_code(), c.code) << c.script;
      EXPECT_EQ(pc.end_signal(), c.signal_number) << c.script;
      // Still ours and unreaped, so no other process can be given its pid or group.
      siginfo_t info{};
      // WNOWAIT looks without reaping, leaving that to the Pc. WNOHANG also returns 0 when the
      // child has not ended, but si_pid is then 0, so the next check is the one that decides.
      EXPECT_EQ(waitid(P_PID, id_t(program), &info, WEXITED | WNOHANG | WNOWAIT), 0);
      EXPECT_EQ(info.si_pid, program) << c.script;
    }
    EXPECT_EQ(waitpid(program, nullptr, WNOHANG), -1) << "collected with its Pc: " << c.script;
  }
}

TEST(Driver, NamesKeysAsTheBiosReportsThem) {
  struct Case {
    const char* name;
    uint8_t ascii, scan;
  };
  const Case cases[] = {
      {"ENTER", 13, 0x1C},  {"esc", 27, 0x01}, {"F10", 0, 0x44}, {"ALT+I", 0, 0x17},
      {"ctrl+z", 26, 0x2C}, {"a", 'a', 0x1E},  {"A", 'A', 0x1E}, {"?", '?', 0x35},
  };
  for (const Case& c : cases) {
    auto key = key_named(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->ascii, c.ascii) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
  }
  EXPECT_FALSE(key_named("NOSUCHKEY"));
}

}  // namespace
