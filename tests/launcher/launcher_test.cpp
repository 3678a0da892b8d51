// The launcher shows its title in the chosen mode and becomes the editor with the user's words;
// msgline, started beside a running program, writes into its message box.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/driver/pc.h"

namespace fs = std::filesystem;

namespace {

// The stand-in editor, found by the launcher in the current directory before the real one.
void put_stand_in_editor(const Pc& pc) {
  fs::copy_file(GRAPH_STAND_IN, pc.path_of("GRAPH.PGM"), fs::copy_options::overwrite_existing);
}

// A program started from a shell in the directory, beside whatever runs there, with no display;
// its exit code, and what it printed in `output`.
int run_beside(const std::string& directory, const char* program,
               const std::vector<std::string>& arguments, std::string* output = nullptr) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::string output_path = directory + "/.output";
  pid_t child = fork();
  if (child == 0) {
    for (const char* name : {"MERIDOVA_SCREEN_FD", "MERIDOVA_SCREEN_NAME",
                             "MERIDOVA_START_DIRECTORY", "DISPLAY", "WAYLAND_DISPLAY"}) {
      unsetenv(name);
    }
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::FILE* out = std::fopen(output_path.c_str(), "w");
    if (out != nullptr) dup2(fileno(out), 1);
    execv(program, pointers.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (output != nullptr) {
    std::ifstream in(output_path);
    *output = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::remove(output_path);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int count_pixels(const Pc& pc, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += pc.pixel(x, y) == colour;
  }
  return count;
}

}  // namespace

TEST(Launcher, ShowsTheTitleThenStartsTheEditorWithTheUsersWords) {
  Pc pc;
  put_stand_in_editor(pc);
  pc.start("meridova", {"/VGA", "/cga", "SAMPLE.DCF"});  // the last switch wins
  EXPECT_TRUE(pc.shows("MERIDOVA"));
  EXPECT_EQ(pc.screen().mode, 6);
  EXPECT_FALSE(pc.read_file("ARGV.TXT"));  // the title stands first

  pc.key({'x', 0x2D});  // keys typed over the title reach the editor
  EXPECT_EQ(pc.read_file("ARGV.TXT").value_or(""), "GRAPH\n/VGA\n/cga\nSAMPLE.DCF\n");
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(Launcher, EachSwitchChoosesItsMode) {
  const std::pair<const char*, int> switches[] = {
      {"/herc", 8}, {"/mega", 15}, {"/EGA", 16}, {"/Vga", 18}, {"/cga", 6}};
  for (auto [word, mode] : switches) {
    Pc pc{{{"MVVIDEO.INI", "18 1.37 0\r\n"}}};
    pc.start("meridova", {word});
    EXPECT_EQ(pc.screen().mode, mode) << word;
    EXPECT_TRUE(pc.shows("MERIDOVA")) << word;
  }
  Pc pc;
  fs::remove(pc.path_of("MVVIDEO.INI"));
  pc.start("meridova");
  EXPECT_EQ(pc.screen().mode, 6);  // neither a switch nor settings
}

TEST(Launcher, TakesTheModeFromTheSettingsWithoutASwitch) {
  Pc pc{{{"MVVIDEO.INI", "16 1.370000E+00 0\r\n"}}};
  put_stand_in_editor(pc);
  pc.start("meridova");
  EXPECT_EQ(pc.screen().mode, 16);
  EXPECT_TRUE(pc.shows("MERIDOVA"));
  EXPECT_GT(count_pixels(pc, 0, 0, 639, 349, 7), 100000);  // the raised face of the colour look
  pc.key(ESC).key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(Launcher, ClosingTheWindowOverTheTitleEndsIt) {
  Pc pc;
  put_stand_in_editor(pc);
  pc.start("meridova", {"/vga"}).request_break();
  EXPECT_EQ(pc.exit_code(), 1);
  EXPECT_FALSE(pc.read_file("ARGV.TXT"));  // the editor was not started
}

TEST(Launcher, ReportsAMissingEditor) {
  if (fs::exists(pc_home_directory() + "/GRAPH.PGM")) GTEST_SKIP() << "the real editor is built";
  Pc pc{{{"MVVIDEO.INI", "18 1.37 1\r\n"}}};
  // No GRAPH.PGM here, in the programs' own directory or along the host's PATH.
  std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", pc.directory().c_str(), 1);
  pc.start("meridova").key(ENTER);
  int exit_code = pc.exit_code();
  setenv("PATH", saved_path.c_str(), 1);
  EXPECT_EQ(exit_code, 1);
  EXPECT_NE(pc.output().find("GRAPH.PGM not found"), std::string::npos) << pc.output();
  EXPECT_EQ(pc.screen().mode, 3);
}

TEST(Launcher, WithoutADisplaySaysTheModeCannotBeSet) {
  // A directory of its own, where no driver prepared a screen.
  std::string pattern = (fs::temp_directory_path() / "meridova-nodisplay-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::string output;
  EXPECT_EQ(run_beside(pattern, LAUNCHER_PROGRAM, {"/ega"}, &output), 1);
  EXPECT_EQ(output, "Graphics mode 16 not supported by hardware\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(pattern), fs::directory_iterator()), 0);
  fs::remove_all(pattern);
}

TEST(MessageTool, WritesIntoTheMessageBoxOfTheRunningScreen) {
  // In a directory whose host path is long and holds blanks and lower case.
  std::string long_name = "a folder of samples";
  while (long_name.size() < 200) long_name += " and more samples";
  Pc pc{{{"MVTEMP.000",
          " 1 4 40 635 430 8 446 631 466\r\n MV_WORK0 0 0 0 .\r\n"
          " 1.000000E+00 1.000000E+00 0.000000E+00 0.000000E+00 0 0 1 1 0 NONE\r\n"}},
        {.directory_name = long_name}};
  ASSERT_GE(pc.directory().size(), 200u);
  put_stand_in_editor(pc);
  pc.start("meridova", {"/vga"}).key({'a', 0x1E});  // the stand-in now holds the title screen
  int title_pixels = count_pixels(pc, 0, 0, 639, 439, 7);

  EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM, {"Sorting", "the", "surface"}), 0);
  EXPECT_TRUE(pc.shows("Sorting the surface"));
  EXPECT_GT(count_pixels(pc, 8, 446, 631, 466, 12), 20);         // the text, in colour 12
  EXPECT_EQ(count_pixels(pc, 0, 0, 639, 439, 7), title_pixels);  // the rest is untouched

  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(MessageTool, WithoutTheColourLookWritesBiosTextCutToTheBox) {
  Pc pc{{{"MVTEMP.000",
          " 0 4 40 635 430 16 440 200 460\r\n MV_WORK0 0 0 0 .\r\n"
          " 1.000000E+00 1.000000E+00 0.000000E+00 0.000000E+00 0 0 1 1 0 NONE\r\n"}}};
  put_stand_in_editor(pc);
  pc.start("meridova", {"/vga"}).key({'a', 0x1E});
  EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM,
                       {"one", "two", "three", "four", "five", "six"}),
            0);
  // Columns 2 to 24 of row 28 hold whole cells of the box: 23 characters.
  EXPECT_TRUE(pc.shows("one two three four five"));
  EXPECT_FALSE(pc.shows("one two three four five s"));
  EXPECT_EQ(count_pixels(pc, 16, 440, 200, 460, 7), 0);  // cleared to 0, written in 14
  EXPECT_GT(count_pixels(pc, 16, 440, 200, 460, 14), 50);
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(MessageTool, WithoutTheStatusFontTheColourLookFallsBackToBiosText) {
  Pc pc{{{"MVTEMP.000",
          " 1 4 40 635 430 8 446 631 466\r\n MV_WORK0 0 0 0 .\r\n"
          " 1.000000E+00 1.000000E+00 0.000000E+00 0.000000E+00 0 0 1 1 0 NONE\r\n"}}};
  for (const fs::directory_entry& entry : fs::directory_iterator(pc.directory())) {
    if (entry.path().extension() == ".FON") fs::remove(entry.path());
  }
  put_stand_in_editor(pc);
  pc.start("meridova", {"/vga"}).key({'a', 0x1E});
  EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM, {"No", "font"}), 0);
  EXPECT_TRUE(pc.shows("No font"));
  // Attribute 135 is colour 7 by exclusive or: dark glyphs on the box's colour 7.
  EXPECT_GT(count_pixels(pc, 8, 446, 631, 466, 0), 20);
  EXPECT_EQ(count_pixels(pc, 8, 446, 631, 466, 12), 0);
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(MessageTool, ADamagedBoxIsClampedToTheScreen) {
  // Both the colour look and BIOS text, with a box far larger than any screen.
  for (const char* look : {"1", "0"}) {
    SCOPED_TRACE(look);
    Pc pc{{{"MVTEMP.000", std::string(" ") + look +
                              " 4 40 635 430 -99999 -99999 99999 99999\r\n MV_WORK0 0 0 0 .\r\n"
                              " 1.000000E+00 1.000000E+00 0.000000E+00 0.000000E+00 0 0 1 1 0 "
                              "NONE\r\n"}}};
    put_stand_in_editor(pc);
    pc.start("meridova", {"/vga"}).key({'a', 0x1E});
    EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM, {"Clamped", "box"}), 0);
    EXPECT_TRUE(pc.shows("Clamped box")) << pc.screen_text();
    pc.key(ESC);
    EXPECT_EQ(pc.exit_code(), 0);
  }
}

TEST(MessageTool, InCgaModeAnUpperCharacterLeavesAGap) {
  Pc pc{{{"MVTEMP.000",
          " 0 0 16 639 150 0 160 639 199\r\n MV_WORK0 0 0 0 .\r\n"
          " 1.000000E+00 1.000000E+00 0.000000E+00 0.000000E+00 0 0 1 1 0 NONE\r\n"}}};
  put_stand_in_editor(pc);
  pc.start("meridova", {"/cga"}).key({'a', 0x1E});
  ASSERT_EQ(pc.screen().mode, 6);
  EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM,
                       {"A\xC8"
                        "B"}),
            0);
  // 8 x 8 cells: row (160 + 7) / 8 = 20, from column 0; the box is cleared to 0.
  EXPECT_GT(count_pixels(pc, 0, 160, 7, 167, 1), 5);    // A
  EXPECT_EQ(count_pixels(pc, 8, 160, 15, 167, 1), 0);   // the gap
  EXPECT_GT(count_pixels(pc, 16, 160, 23, 167, 1), 5);  // B keeps its place
  EXPECT_EQ(count_pixels(pc, 24, 160, 639, 199, 1), 0);
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(MessageTool, ABoxOffTheScreenDrawsNothingAndEndsWell) {
  // Wrong way round, as a damaged request could give it, and wholly below the screen.
  const char* boxes[] = {"1 -32768 32767 32767 -32768", "0 1000 1000 32767 32767"};
  for (const char* look_and_box : boxes) {
    Pc pc{{{"MVTEMP.000", std::string(" ") + look_and_box[0] + " 0 0 1 1 " + (look_and_box + 2) +
                              "\r\n MV_WORK0 0 0 0 .\r\n"
                              " 1 1 0 0 0 0 1 1 0 NONE\r\n"}}};
    put_stand_in_editor(pc);
    pc.start("meridova", {"/vga"}).key({'a', 0x1E});
    int face = count_pixels(pc, 0, 0, 639, 479, 7);
    EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM, {"lost", "words"}), 0)
        << look_and_box;
    EXPECT_EQ(count_pixels(pc, 0, 0, 639, 479, 7), face) << look_and_box;
    pc.key(ESC);
  }
}

TEST(MessageTool, EndsQuietlyWithoutWordsOrRequest) {
  Pc pc;
  EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM, {}), 0);
  EXPECT_EQ(run_beside(pc.directory(), MESSAGE_TOOL_PROGRAM, {"no", "request"}), 0);
}

TEST(FreshHome, GetsDefaultSettingsOnlyWhereAbsent) {
  std::string pattern = (fs::temp_directory_path() / "meridova-home-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  EXPECT_EQ(run_beside(pattern, DEFAULT_SETTINGS_TOOL, {}), 0);
  std::ifstream product(pattern + "/MERIDOVA.INI", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(product), std::istreambuf_iterator<char>()};
  // Auto-redraw 0, backup 1, fonts 0 and 1, short menus, snap grid 1 of 5 pixels, ten reserved
  // words, the carried words 1 and 0, and the data directory: wherever the user starts.
  const std::string words("\0\0\1\0\0\0\1\0\0\0\1\0\5\0", 14);
  EXPECT_EQ(bytes, words + std::string(20, '\0') + std::string("\1\0\0\0C:\\\0", 8));
  std::ifstream video(pattern + "/MVVIDEO.INI", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(video), std::istreambuf_iterator<char>()),
            "18 1.370000E+00 1\r\n");

  std::ofstream(pattern + "/MVVIDEO.INI") << "16 1.37 0\n";
  EXPECT_EQ(run_beside(pattern, DEFAULT_SETTINGS_TOOL, {}), 0);
  std::ifstream kept(pattern + "/MVVIDEO.INI", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
            "16 1.37 0\n");
  fs::remove_all(pattern);
}
