// What the user made outlives every fault around the hand-overs: a second editor started in the
// directory, a disk that fills under the editor or under an outside program, an outside program
// that fails, and an output name that would land on a work file, a display or a host file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/display/display_io.h"
#include "core/files/output_files.h"
#include "tests/editor/editor_pc.h"
#include "tests/support/process_helpers.h"

namespace {

// Runs a program of the home folder by hand in the PC's directory, as a user in a second shell
// would, and waits for its end.
struct HandRun {
  int exit_code;
  std::string output;
};
HandRun run_by_hand(const Pc& pc, const std::string& program,
                    const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{pc_home_directory() + "/" + program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Child child = start_child({pc.directory(), argv, {}, {"DISPLAY", "WAYLAND_DISPLAY"}});
  const int code = wait_child(child, 30);
  return {code, child.output};
}

TEST(SecondInstance, IsRefusedBeforeItTouchesTheRunningEditorsFiles) {
  Pc pc{{{"SHOW.DCF", write_display(sample_display())}}};
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("SHOW").key(ENTER);
  ASSERT_TRUE(pc.shows("SHOW")) << pc.screen_text();
  const auto work = pc.read_file("MV_WORK0");
  ASSERT_TRUE(work);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"OTHER"}, {"/vga", "SHOW.DCF"}}) {
    SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments.back());
    const HandRun second = run_by_hand(pc, "GRAPH.PGM", arguments);
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_NE(second.output.find("MERIDOVA is already running in this directory"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(pc.read_file("MV_WORK0"), work);
    EXPECT_FALSE(pc.read_file("MV_WORK1"));
    EXPECT_FALSE(pc.read_file("MV_WORK3"));
  }
  // The first editor goes on with its display.
  EXPECT_TRUE(pc.running());
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(sample_display()));
}

// The file size limit of the running program stands for the disk: with full_disk_exec in front,
// every write past it fails as on a full disk, and the program lives on. Only the soft limit
// moves, so that it can be lifted again.
void set_file_size_limit(const Pc& pc, rlim_t bytes) {
  rlimit limit{};
  ASSERT_EQ(prlimit(pc.program_pid(), RLIMIT_FSIZE, nullptr, &limit), 0);
  limit.rlim_cur = bytes;
  ASSERT_EQ(prlimit(pc.program_pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
}

void start_on_a_disk_that_fills(Pc& pc, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{pc_home_directory() + "/GRAPH.PGM"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  pc.start(FULL_DISK_EXEC, argv);
}

// The box of a write that failed, its Retry asking again, and its Abort back in the main menu
// with the display as it was and the failure standing.
void expect_write_box_then_abort(Pc& pc, const std::string& failure,
                                 const std::string& screenshot = "") {
  EXPECT_TRUE(pc.shows(failure)) << pc.screen_text();
  EXPECT_FALSE(pc.shows("Error opening MV_WORK")) << pc.screen_text();
  pc.keys("r");
  EXPECT_TRUE(pc.shows(failure)) << pc.screen_text();
  if (!screenshot.empty()) save_screenshot(pc, screenshot + "_box");
  pc.keys("a");
  EXPECT_TRUE(pc.running());
  EXPECT_TRUE(pc.shows(failure)) << pc.screen_text();
  if (!screenshot.empty()) save_screenshot(pc, screenshot + "_after_abort");
  EXPECT_FALSE(pc.shows("Retry")) << pc.screen_text();
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(sample_display()));
  pc.key(ESC);
}

TEST(FailedWrite, KeepsTheDisplayAndGoesBackToTheMenu) {
  Pc pc{{{"SHOW.DCF", write_display(sample_display())}}};
  ASSERT_TRUE(std::filesystem::create_directory(pc.path_of("SUB.DCF")));
  start_on_a_disk_that_fills(pc, {"/vga"});
  pc.keys("fl").type("SHOW").key(ENTER);
  ASSERT_TRUE(pc.shows("SHOW")) << pc.screen_text();
  set_file_size_limit(pc, 0);

  pc.keys("r");
  expect_write_box_then_abort(pc, "Error writing MV_WORK3", "failed_write_redraw");
  pc.keys("ea");
  expect_write_box_then_abort(pc, "Error writing MV_WORK1");
  pc.keys("fl").type("SHOW").key(ENTER);
  expect_write_box_then_abort(pc, "Error writing MV_WORK0");
  // A name that is a directory cannot be opened; Abort gives up the load alone.
  pc.keys("fl").type("SUB").key(ENTER);
  EXPECT_TRUE(pc.shows("Error opening C:\\SUB.DCF")) << pc.screen_text();
  pc.keys("a");
  EXPECT_TRUE(pc.running());
  EXPECT_TRUE(pc.shows("Error opening C:\\SUB.DCF")) << pc.screen_text();
  EXPECT_FALSE(pc.shows("Retry")) << pc.screen_text();
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(sample_display()));

  // With room again the same commands work, and Quit ends as usual.
  set_file_size_limit(pc, RLIM_INFINITY);
  pc.key(ESC).keys("ea");
  EXPECT_TRUE(work_display(pc).objects.empty());
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
  EXPECT_FALSE(has_work_files(pc));
}

TEST(FailedWrite, AnEndCausedByAnErrorSaysSoAndLeavesTheWorkFiles) {
  Pc pc;
  pc.write_file("MV_WORK0", write_display(sample_display()));
  pc.start("GRAPH.PGM", {"continue_graph"});  // its state file is missing
  EXPECT_TRUE(pc.shows("Retry")) << pc.screen_text();
  pc.keys("a");
  EXPECT_EQ(pc.exit_code(), 1);
  EXPECT_NE(pc.output().find("Error opening MV_WORK3"), std::string::npos) << pc.output();
  EXPECT_EQ(read_display(*pc.read_file("MV_WORK0")).display.objects.size(),
            sample_display().objects.size());
}

// ---- The outside programs --------------------------------------------------------------------
// Each runs alone here, with a stand-in for the editor that records how it was started again.

constexpr const char* RESUMED_WITHOUT_SUCCESS = "GRAPH.PGM continue_process\n";
constexpr const char* RESUMED_WITH_SUCCESS = "GRAPH.PGM continue_process successful\n";

// y = 2x + 1 at x = 0..10, as the editor hands a curve over.
std::string line_set() {
  std::string text = "11 2\r\n";
  for (int x = 0; x <= 10; ++x)
    text += std::to_string(x) + " " + std::to_string(2 * x + 1) + " \r\n";
  return text;
}

const std::string OLD_OUTPUT = "\\the user's own\r\n2 2\r\n1 1\r\n2 2\r\n";

// An interpolation of the line at 2000 points into OUT.DAT, which already holds the user's set.
void hand_over_interpolation(Pc& pc, const std::string& output = "C:\\OUT.DAT") {
  std::filesystem::copy_file(GRAPH_STAND_IN, pc.path_of("GRAPH.PGM"),
                             std::filesystem::copy_options::overwrite_existing);
  pc.write_file("MV_WORK2", line_set());
  pc.write_file("MV_WORK4", output + "\r\n2 0\r\n0 10 2000\r\n");
  pc.write_file("OUT.DAT", OLD_OUTPUT);
}

struct OutputChoice {
  const char* word;
  OutputChoice(const char* choice) : word(choice) { setenv(OUTPUT_CHOICE_VARIABLE, word, 1); }
  ~OutputChoice() { unsetenv(OUTPUT_CHOICE_VARIABLE); }
};

bool has_leftover_temporary(const Pc& pc) {
  for (const auto& entry : std::filesystem::directory_iterator(pc.directory())) {
    if (entry.path().filename().string().starts_with(".mvsave.")) return true;
  }
  return false;
}

TEST(HelperOutput, IsTheOldFileOrTheNewOneWholeAlsoOnAFullDisk) {
  for (const char* choice : {"REPLACE", "APPEND"}) {
    SCOPED_TRACE(choice);
    const OutputChoice told{choice};
    // GRAPH.RAN, a line, fits under every limit; the output of 2000 rows under none.
    for (rlim_t limit : {64, 4096, 40000}) {
      SCOPED_TRACE("disk full after " + std::to_string(limit) + " bytes");
      Pc pc;
      hand_over_interpolation(pc);
      pc.start(FULL_DISK_EXEC,
               {"-s", std::to_string(limit), pc_home_directory() + "/MVPROC.PGM", "MERIDOVA"});
      EXPECT_EQ(pc.exit_code(), 0) << pc.output();
      EXPECT_EQ(pc.read_file("GRAPH.RAN").value_or("(not started)"), RESUMED_WITHOUT_SUCCESS);
      EXPECT_NE(pc.output().find("Error writing C:\\OUT.DAT"), std::string::npos) << pc.output();
      EXPECT_EQ(pc.read_file("OUT.DAT"), OLD_OUTPUT);
      EXPECT_FALSE(has_leftover_temporary(pc));
    }
    Pc pc;
    hand_over_interpolation(pc);
    pc.start("MVPROC.PGM", {"MERIDOVA"});
    EXPECT_EQ(pc.read_file("GRAPH.RAN").value_or("(not started)"), RESUMED_WITH_SUCCESS);
    const std::string written = pc.read_file("OUT.DAT").value_or("");
    const size_t header = written.find("2000 2\r\n");
    ASSERT_NE(header, std::string::npos) << written.substr(0, 200);
    EXPECT_EQ(written.starts_with(OLD_OUTPUT), std::string(choice) == "APPEND");
    EXPECT_TRUE(written.ends_with(" 21 \r\n")) << written.substr(written.size() - 40);
  }
}

TEST(HelperOutput, OnlyDataFilesInTheUsersDirectoriesAreWritten) {
  Pc pc;
  const std::string outside = std::filesystem::path(pc.directory()).parent_path().string();
  std::string host_name = "Z:" + outside + "/HOST.DAT";
  for (char& c : host_name) c = c == '/' ? '\\' : c;
  const std::string display = write_display(sample_display());
  struct Case {
    std::string output;
    std::string refusal;
  };
  const Case cases[] = {
      {"MV_WORK0", "Not written: MV_WORK0 is a work file, not a data file"},
      {"C:\\SHOW.DCF", "Not written: C:\\SHOW.DCF is a display, not a data file"},
      {host_name, "is outside the data directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    hand_over_interpolation(pc, c.output);
    pc.write_file("MV_WORK0", display);
    pc.write_file("SHOW.DCF", display);
    pc.start("MVPROC.PGM", {"MERIDOVA"});
    EXPECT_EQ(pc.read_file("GRAPH.RAN").value_or("(not started)"), RESUMED_WITHOUT_SUCCESS);
    EXPECT_NE(pc.output().find(c.refusal), std::string::npos) << pc.output();
    EXPECT_EQ(pc.read_file("MV_WORK0"), display);
    EXPECT_EQ(pc.read_file("SHOW.DCF"), display);
    EXPECT_FALSE(std::filesystem::exists(outside + "/HOST.DAT"));
  }
  // Made the default data directory, the same folder takes the output.
  std::string settings = pc.read_file("MERIDOVA.INI").value_or("");
  ASSERT_GE(settings.size(), 38u);
  std::string data_directory = "Z:" + outside;
  for (char& c : data_directory) c = c == '/' ? '\\' : c;
  pc.write_file("MERIDOVA.INI", settings.substr(0, 38) + data_directory + std::string(1, '\0'));
  hand_over_interpolation(pc, host_name);
  pc.start("MVPROC.PGM", {"MERIDOVA"});
  EXPECT_EQ(pc.read_file("GRAPH.RAN").value_or("(not started)"), RESUMED_WITH_SUCCESS)
      << pc.output();
  EXPECT_TRUE(std::filesystem::exists(outside + "/HOST.DAT"));
}

// A display of one x-y graph over the data file.
DisplayFile graph_over(const std::string& data_spec) {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  DisplayObject graph = sample_graph(9000, 12000, GRAPH_XY);
  graph.graph.curves[0].data_spec = data_spec;
  graph.graph.axes[0].maximum = 10;
  graph.graph.axes[1].maximum = 25;
  display.objects = {graph};
  return display;
}

// Data > Process with Replace over the user's file, and a program that fails: the file stays.
TEST(HelperOutput, AFailedReplaceLeavesTheOldFile) {
  const DisplayFile display = graph_over("ZERO.DAT");
  Pc pc{{{"PLOT.DCF", write_display(display)},
         {"ZERO.DAT", "3 2\r\n0 0\r\n1 1\r\n2 4\r\n"},
         {"OUT.DAT", OLD_OUTPUT}}};
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PLOT").key(ENTER);
  pc.keys("dpre");  // an exponential regression takes the log of y
  pc.key(ENTER).key(END).key(ENTER);
  ASSERT_TRUE(pc.shows("EXPONENTIAL REGRESSION")) << pc.screen_text();
  pc.key(DOWN).key(DOWN).key(DOWN).type("OUT").key(ENTER);
  ASSERT_TRUE(pc.shows("C:\\OUT.DAT already exists")) << pc.screen_text();
  pc.keys("r");
  EXPECT_TRUE(pc.running());
  EXPECT_TRUE(pc.shows("Cannot take log of zero or negative y")) << pc.screen_text();
  EXPECT_FALSE(pc.shows("Processing successful"));
  EXPECT_EQ(pc.read_file("OUT.DAT"), OLD_OUTPUT);
  save_screenshot(pc, "failed_replace_keeps_old_output");
}

// A display named in the editor's own form (the form takes no work file's name): the program
// refuses it, the editor says so, and the display and its file are as they were.
TEST(HelperOutput, ADisplayNamedInTheFormIsRefused) {
  const DisplayFile display = graph_over("LINE.DAT");
  Pc pc{{{"PLOT.DCF", write_display(display)}, {"LINE.DAT", line_set()}}};
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PLOT").key(ENTER);
  pc.keys("dpi");
  pc.key(ENTER).key(END).key(ENTER);
  ASSERT_TRUE(pc.shows("INTERPOLATION PARAMETERS")) << pc.screen_text();
  pc.key(DOWN).type("PLOT.DCF").key(ENTER);
  ASSERT_TRUE(pc.shows("C:\\PLOT.DCF already exists")) << pc.screen_text();
  pc.keys("a");
  EXPECT_TRUE(pc.running());
  EXPECT_TRUE(pc.shows("Not written: C:\\PLOT.DCF is a display, not a data file"))
      << pc.screen_text();
  EXPECT_FALSE(pc.shows("Processing successful"));
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
  EXPECT_EQ(pc.read_file("PLOT.DCF"), write_display(display));
  save_screenshot(pc, "helper_refuses_display");
}

// The user's worksheet program as a script: it adds a line to the sheet and ends with `code`.
void set_worksheet_program(Pc& pc, int code) {
  const std::string program = pc.path_of("sheet.sh");
  pc.write_file("sheet.sh",
                "#!/bin/sh\nprintf '9 9\\r\\n' >> \"$1\"\nexit " + std::to_string(code) + "\n");
  chmod(program.c_str(), 0700);
  setenv("MERIDOVA_WORKSHEET", program.c_str(), 1);
}

TEST(Worksheet, AProgramThatFailsKeepsTheChangedSetAndSaysWhere) {
  Pc pc{{{"LINE.DAT", line_set()}}};
  std::filesystem::copy_file(GRAPH_STAND_IN, pc.path_of("GRAPH.PGM"),
                             std::filesystem::copy_options::overwrite_existing);
  set_worksheet_program(pc, 3);
  pc.start("MVSS.PGM", {"MERIDOVA", "C:\\LINE.DAT/1/G0/D0/R/L"});
  unsetenv("MERIDOVA_WORKSHEET");
  EXPECT_EQ(pc.read_file("GRAPH.RAN").value_or("(not started)"),
            "GRAPH.PGM continue_spreadsheet\n");
  EXPECT_NE(pc.output().find("Worksheet failed: changes kept in SHEET001.DAT"), std::string::npos)
      << pc.output();
  EXPECT_EQ(pc.read_file("LINE.DAT"), line_set());
  EXPECT_EQ(pc.read_file("SHEET001.DAT"), line_set() + "9 9\r\n");
  EXPECT_FALSE(pc.read_file("MVSHEET.DAT"));
}

// The same through the editor: it comes back with the message standing over its picture.
TEST(Worksheet, TheEditorComesBackSayingWhereTheChangesAre) {
  Pc pc{{{"PLOT.DCF", write_display(graph_over("LINE.DAT"))}, {"LINE.DAT", line_set()}}};
  set_worksheet_program(pc, 1);
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PLOT").key(ENTER);
  pc.keys("wl");  // one graph of one set: no cursor is needed to choose it
  unsetenv("MERIDOVA_WORKSHEET");
  EXPECT_TRUE(pc.running());
  EXPECT_TRUE(pc.shows("Worksheet failed: changes kept in SHEET001.DAT")) << pc.screen_text();
  EXPECT_EQ(pc.read_file("LINE.DAT"), line_set());
  EXPECT_EQ(pc.read_file("SHEET001.DAT"), line_set() + "9 9\r\n");
  save_screenshot(pc, "worksheet_failed_changes_kept");
}

TEST(Worksheet, ASetOutsideTheUsersDirectoriesIsNotRewritten) {
  Pc pc;
  const std::string outside = std::filesystem::path(pc.directory()).parent_path().string();
  std::ofstream(outside + "/HOST.DAT", std::ios::binary) << line_set();
  std::string word = "Z:" + outside + "/HOST.DAT/1/G0/D0/R/L";
  for (size_t i = 0; i < outside.size() + 11; ++i) word[i] = word[i] == '/' ? '\\' : word[i];
  std::filesystem::copy_file(GRAPH_STAND_IN, pc.path_of("GRAPH.PGM"),
                             std::filesystem::copy_options::overwrite_existing);
  set_worksheet_program(pc, 0);
  pc.start("MVSS.PGM", {"MERIDOVA", word});
  unsetenv("MERIDOVA_WORKSHEET");
  EXPECT_NE(pc.output().find("is outside the data directory"), std::string::npos) << pc.output();
  EXPECT_EQ(read_text_file(outside + "/HOST.DAT"), line_set());
}

}  // namespace
