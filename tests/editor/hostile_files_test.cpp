// Files a hostile user leaves: settings with a text mode, FIFOs and endless devices where a
// display, a work file or a data file should be, a huge sparse display, a working directory
// deleted under the running editor, a data set larger than the editor holds, and a first work
// file that cannot be written. Every program says what is wrong, and ends or goes on.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/editor/editor_pc.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* MAIN_MENU_HELP = "Select option or type command letter";

// A FIFO that no program writes: opening it for reading the usual way waits for ever.
void make_fifo(const Pc& pc, const std::string& name) {
  ASSERT_EQ(mkfifo(pc.path_of(name).c_str(), 0600), 0) << name;
}

void link_to_dev_zero(const Pc& pc, const std::string& name) {
  fs::create_symlink("/dev/zero", pc.path_of(name));
}

// The most memory the program has held so far, in megabytes (0 when it cannot be read).
long peak_megabytes(const Pc& pc) {
  std::ifstream status("/proc/" + std::to_string(pc.program_pid()) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  }
  return 0;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// ---- Video modes that are no graphics modes ----------------------------------------------------

TEST(HostileSettings, AVideoModeThatIsNoGraphicsModeStartsAsWithoutTheSettingsFile) {
  for (const char* mode : {"3", "7", "-1"}) {
    SCOPED_TRACE(mode);
    Pc pc{{{"MVVIDEO.INI", std::string(mode) + " 1.370000E+00 1\r\n"}}};
    start_editor(pc);
    ASSERT_TRUE(pc.running()) << "signal " << pc.end_signal();
    EXPECT_EQ(pc.screen().mode, 6) << "the mode of a missing settings file";
    EXPECT_TRUE(pc.shows(MAIN_MENU_HELP));
    pc.keys("q");
    EXPECT_EQ(pc.exit_code(), 0);
  }
}

TEST(HostileSettings, AResumeWhoseStateHoldsATextModeKeepsTheSettingsMode) {
  for (int mode : {3, 7, -1}) {
    SCOPED_TRACE(mode);
    Pc pc;
    leave_hand_over(pc, sample_display(), {.video_mode = mode, .full_screen = 1});
    pc.start("GRAPH.PGM", {"CONTINUE_GRAPH"});
    pc.key(ENTER);  // the full-screen picture waits for a key
    ASSERT_TRUE(pc.running()) << "signal " << pc.end_signal();
    EXPECT_EQ(pc.screen().mode, 18);
    EXPECT_TRUE(pc.shows("Select Redraw to view edits")) << pc.screen_text();
    pc.keys("q");
    EXPECT_EQ(pc.exit_code(), 0);
  }
}

TEST(HostileSettings, ASettingsFileThatCannotBeWrittenSaysCannotOpenWithItsPath) {
  Pc pc;
  start_editor(pc, {"/ega"});
  // A directory in its place: the new file cannot be put there.
  fs::remove(pc.path_of("MVVIDEO.INI"));
  fs::create_directory(pc.path_of("MVVIDEO.INI"));
  pc.keys("oc");
  for (int i = 0; i < 5; ++i) pc.key(TAB);
  pc.key(RIGHT).key(ENTER);
  EXPECT_EQ(pc.screen().mode, 18);
  EXPECT_TRUE(pc.shows("Cannot open C:\\MVVIDEO.INI")) << pc.screen_text();
  save_screenshot(pc, "hostile-settings-cannot-open");
  pc.key(DOWN);
  EXPECT_TRUE(pc.running());
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

// ---- FIFOs and endless files
// ---------------------------------------------------------------------

TEST(HostileFiles, AFifoOrDevZeroAsTheDisplayToLoadIsRefusedAtOnce) {
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "/dev/zero");
    Pc pc{{}, {.timeout_seconds = 10}};
    if (fifo) {
      make_fifo(pc, "PIPE.DCF");
    } else {
      link_to_dev_zero(pc, "PIPE.DCF");
    }
    start_editor(pc, {"/vga"});
    pc.keys("fl").type("PIPE").key(ENTER);
    EXPECT_TRUE(pc.shows("Error opening C:\\PIPE.DCF")) << pc.screen_text();
    EXPECT_LT(peak_megabytes(pc), 200);
    save_screenshot(pc, std::string("hostile-load-") + (fifo ? "fifo" : "zero"));
    // Abort gives the load up: the failure stands and the editor goes on.
    pc.keys("a");
    EXPECT_TRUE(pc.running());
    EXPECT_TRUE(pc.shows("Error opening C:\\PIPE.DCF")) << pc.screen_text();
    pc.key(DOWN).keys("q");
    EXPECT_EQ(pc.exit_code(), 0);
  }
}

TEST(HostileFiles, AFifoAsTheDataOfAGraphGetsTheReadersMessage) {
  Pc pc{{}, {.timeout_seconds = 10}};
  make_fifo(pc, "PIPE.DAT");
  DisplayFile display;
  display.objects.push_back(sample_graph(15000, 10000, GRAPH_XY));
  display.objects[0].graph.curves[0].data_spec = "PIPE.DAT";
  pc.write_file("PIPE.DCF", write_display(display));
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PIPE").key(ENTER).keys("r");
  EXPECT_TRUE(pc.shows("PIPE.DAT")) << pc.screen_text();
  save_screenshot(pc, "hostile-data-fifo");
  pc.key(DOWN).keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(HostileFiles, AFifoAsTheEditorStateStopsTheResumeWithItsQuestion) {
  Pc pc{{}, {.timeout_seconds = 10}};
  // The screen a program in the chain left: an editor's, in mode 18.
  start_editor(pc, {"/vga"});
  pc.kill_program(SIGKILL);
  pc.write_file("MV_WORK0", write_display(sample_display()));
  make_fifo(pc, "MV_WORK3");
  pc.start("GRAPH.PGM", {"CONTINUE_GRAPH"});
  EXPECT_TRUE(pc.shows("Error opening MV_WORK3")) << pc.screen_text();
  save_screenshot(pc, "hostile-resume-fifo-state");
  pc.keys("a");
  EXPECT_EQ(pc.exit_code(), 1);
  EXPECT_TRUE(has(pc.output(), "Error opening MV_WORK3")) << pc.output();
}

// The helpers read what the editor left; each gives up with its message and starts the editor
// again, which finds no state of its own here and asks about it.
struct HelperCase {
  const char* program;
  std::vector<std::string> arguments;
  const char* input;  // the file made special
  const char* message;
};

TEST(HostileFiles, HelpersGivenAFifoOrDevZeroSayTheyCannotOpenIt) {
  const HelperCase cases[] = {
      {"MVCNTR.PGM", {"MERIDOVA"}, "MV_WORK2", "Cannot open MV_WORK2"},
      {"MVFFT.PGM",
       {"MERIDOVA", "/F", "/ASOFF", "MV_WORK2", "OUT.DAT"},
       "MV_WORK2",
       "Cannot open MV_WORK2"},
      {"MVFUNC.PGM", {"MVWKFORM.TMP"}, "MVWKFORM.TMP", "Cannot open MVWKFORM.TMP"},
  };
  for (const HelperCase& c : cases) {
    for (bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(c.program) + (fifo ? " fifo" : " /dev/zero"));
      Pc pc{{{"MV_WORK4", "OUT.DAT\r\n5 0\r\n0 1 3\r\n"}}, {.timeout_seconds = 10}};
      if (fifo) {
        make_fifo(pc, c.input);
      } else {
        link_to_dev_zero(pc, c.input);
      }
      pc.start(c.program, c.arguments);
      EXPECT_TRUE(pc.wait_until([&] { return has(pc.output(), c.message); })) << pc.output();
      EXPECT_FALSE(pc.read_file("OUT.DAT"));
    }
  }
}

// ---- Whole-file reads bounded by their format --------------------------------------------------

TEST(HostileFiles, AHugeSparseDisplayLoadsWhatItHoldsAndItsBackupIsTheDisplay) {
  const std::string bytes = write_display(sample_display());
  Pc pc{{{"HUGE.DCF", bytes}}, {.timeout_seconds = 20}};
  fs::resize_file(pc.path_of("HUGE.DCF"), uintmax_t{2} << 30);  // 2 GB, of which a hole
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("HUGE").key(ENTER);
  EXPECT_EQ(work_display(pc).objects.size(), sample_display().objects.size());
  pc.keys("fs").type("HUGE").key(ENTER).keys("y");
  // The size first: a backup of the whole file would be 2 GB.
  ASSERT_EQ(fs::file_size(pc.path_of("HUGE.BAK")), bytes.size()) << "the display, not the hole";
  EXPECT_EQ(pc.read_file("HUGE.BAK"), bytes);
  EXPECT_LT(peak_megabytes(pc), 200);
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(HostileFiles, AHelperGivenAHugeWorkFileRefusesItWithoutReadingIt) {
  Pc pc{{{"MV_WORK4", "OUT.DAT\r\n5 0\r\n0 1 3\r\n"}, {"MV_WORK2", "3 3\r\n0 1 2\r\n"}},
        {.timeout_seconds = 20}};
  fs::resize_file(pc.path_of("MV_WORK2"), uintmax_t{2} << 30);
  pc.start("MVCNTR.PGM", {"MERIDOVA"});
  EXPECT_TRUE(pc.wait_until([&] { return has(pc.output(), "Cannot open MV_WORK2"); }))
      << pc.output();
}

// ---- The working directory deleted under the editor --------------------------------------------

TEST(HostileFiles, AWorkingDirectoryDeletedUnderTheEditorEndsItWithAMessage) {
  Pc pc{{{"SAMPLE.DCF", write_display(sample_display())}}};
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("SAMPLE").key(ENTER);
  const fs::path root_state = "/MV_WORK3";
  const bool state_at_root = fs::exists(root_state);
  fs::remove_all(pc.directory());
  pc.keys("r");
  EXPECT_EQ(pc.exit_code(), 1);
  EXPECT_TRUE(has(pc.output(), "working directory")) << pc.output();
  if (!state_at_root) {
    EXPECT_FALSE(fs::exists(root_state)) << "nothing is written at the root";
  }
  fs::create_directories(pc.directory());  // for the driver's own clean-up
}

// ---- Autoscale over the whole set
// -----------------------------------------------------------------

TEST(HostileFiles, AutoscaleSeesEveryRowOfASetLargerThanTheEditorHolds) {
  std::string rows;
  for (int i = 0; i < 10000; ++i) rows += std::to_string(i) + " " + std::to_string(i % 7) + "\r\n";
  std::string grid = "0";
  for (int j = 0; j < 200; ++j) grid += " " + std::to_string(j * 0.05);
  grid += "\r\n";
  for (int i = 0; i < 200; ++i) {
    grid += std::to_string(i * 0.05);
    for (int j = 0; j < 200; ++j) grid += " " + std::to_string(std::sin(i * 0.05) + j * 0.01);
    grid += "\r\n";
  }
  Pc pc{{{"LONG.DAT", rows}, {"GRID.DAT", "\\Data format: Surface\r\n" + grid}}};
  start_editor(pc, {"/vga"});
  pc.keys("agx").type("LONG.DAT").key(ENTER).key(ENTER);
  pc.keys("agss").key(ENTER).type("GRID.DAT").key(ENTER).key(ENTER);
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 2u);
  const auto& xy = display.objects[0].graph.axes;
  EXPECT_GE(xy[0].maximum, 9999);
  EXPECT_LT(xy[0].maximum, 12000);
  const auto& surface = display.objects[1].graph.axes;
  EXPECT_GE(surface[0].maximum, 9.95) << "the grid's rows run to x = 9.95";
  EXPECT_GE(surface[1].maximum, 9.95);
  pc.keys("q").keys("n");
  EXPECT_EQ(pc.exit_code(), 0);
}

// ---- The title screen -------------------------------------------------------

TEST(HostileFiles, AFirstWorkFileThatCannotBeWrittenIsAskedOnTheEditorsScreen) {
  Pc pc;
  fs::create_directory(pc.path_of("MV_WORK0"));  // no file can be written in its place
  pc.start("meridova", {"/vga"});
  EXPECT_TRUE(pc.wait_until([&] { return pc.shows("Error writing MV_WORK0"); }))
      << pc.screen_text();
  EXPECT_EQ(pc.screen().mode, 18);
  EXPECT_TRUE(pc.shows("Retry"));
  save_screenshot(pc, "hostile-title-error-opening");
  pc.keys("a");
  EXPECT_EQ(pc.exit_code(), 1);
  EXPECT_TRUE(has(pc.output(), "Error writing MV_WORK0")) << pc.output();
}

}  // namespace
