// GRAPH.PGM through the test driver, as a user meets it: the frame and main menu in every
// mode, Redraw through the real renderer and back, the sketch after a full-screen drawing, Quit
// with and without unsaved edits, ctrl-break, and the commands that are not built yet.
#include <sys/stat.h>

#include <filesystem>

#include "core/files/binary_io.h"
#include "tests/editor/editor_pc.h"
#include "tests/support/display_fixtures.h"

namespace {

constexpr const char* MAIN_MENU_HELP = "Select option or type command letter";

// The number of lit pixels inside the view of a VGA screen.
int lit_view_pixels(const Pc& pc) {
  int lit = 0;
  for (int y = 20; y < 325; ++y) {
    for (int x = 130; x < 630; ++x) lit += pc.pixel(x, y) > 0 ? 1 : 0;
  }
  return lit;
}

TEST(EditorStart, FrameAndMainMenuInEveryModeAndAQuitThatLeavesNoWorkFile) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_editor(pc, {mode_switch(mode), "sine"});
    EXPECT_EQ(pc.screen().mode, mode);
    EXPECT_TRUE(pc.shows(MAIN_MENU_HELP));
    EXPECT_TRUE(pc.shows("SINE")) << "the display name of the command line in the file box";
    save_screenshot(pc, "main-menu-mode-" + std::to_string(mode));
    EXPECT_TRUE(pc.read_file("MV_WORK0")) << "a fresh start begins an empty display";
    EXPECT_TRUE(work_display(pc).objects.empty());
    pc.keys("q");
    EXPECT_EQ(pc.exit_code(), 0);
    EXPECT_FALSE(has_work_files(pc));
  }
}

TEST(EditorStart, EscAndClicksOutsideTheItemsLeaveTheMainMenuStanding) {
  Pc pc;
  start_editor(pc, {"/vga"});
  pc.key(ESC).click(5, 470).click(5, 470, RIGHT_BUTTON).click(400, 200);
  EXPECT_TRUE(pc.running());
  EXPECT_TRUE(pc.shows(MAIN_MENU_HELP));
  // Zoom's menu, left with Esc, changes nothing.
  pc.keys("z");
  EXPECT_TRUE(pc.shows("ZOOM"));
  pc.key(ESC);
  EXPECT_TRUE(pc.shows(MAIN_MENU_HELP));
  EXPECT_EQ(work_display(pc).objects.size(), 0u);
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

// The display of a file of the working directory loaded through File > Load.
Pc& load_display(Pc& pc, const std::string& name) { return pc.keys("fl").type(name).key(ENTER); }

TEST(EditorSession, LoadSketchRedrawSaveAndQuit) {
  DisplayFile display = sample_display();
  display.objects.pop_back();  // no graph: nothing for the renderer to complain about
  Pc pc{{{"SAMPLE.DCF", write_display(display)}}};
  start_editor(pc, {"/vga"});
  load_display(pc, "SAMPLE");
  EXPECT_TRUE(pc.shows("Select Redraw to view edits")) << pc.screen_text();
  EXPECT_TRUE(pc.shows("SAMPLE")) << "the name in the file box";
  const int sketched = lit_view_pixels(pc);
  EXPECT_GT(sketched, 100) << "outlines of the objects";
  save_screenshot(pc, "sketch-after-load");
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));

  pc.keys("r");
  EXPECT_TRUE(pc.running());
  EXPECT_TRUE(pc.shows(MAIN_MENU_HELP)) << "back in the main menu";
  EXPECT_FALSE(pc.shows("Select Redraw to view edits"));
  EXPECT_GT(lit_view_pixels(pc), sketched) << "the renderer drew the objects filled in";
  const auto state = pc.read_file("MV_WORK3");
  ASSERT_TRUE(state);
  EXPECT_NE(state->find("SAMPLE.DCF 0 ... 0\r\n"), std::string::npos) << *state;
  save_screenshot(pc, "after-redraw");

  pc.keys("fs").type("COPY").key(ENTER);
  const auto saved = pc.read_file("COPY.DCF");
  ASSERT_TRUE(saved);
  EXPECT_EQ(object_bytes(read_display(*saved).display), object_bytes(display));
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0) << "no edits: Quit asks nothing";
  EXPECT_FALSE(has_work_files(pc));
}

TEST(EditorSession, AFailedLoadKeepsTheDisplayAndSaysWhy) {
  const std::string whole = write_display(sample_display());
  Pc pc{{{"GOOD.DCF", whole}, {"SHORT.DCF", whole.substr(0, whole.size() - 9)}}};
  start_editor(pc, {"/vga"});
  load_display(pc, "GOOD");
  load_display(pc, "SHORT");
  EXPECT_TRUE(pc.shows("File SHORT corrupted")) << pc.screen_text();
  save_screenshot(pc, "load-corrupted");
  pc.key(ENTER);
  EXPECT_EQ(work_display(pc).objects.size(), 4u);
  EXPECT_TRUE(pc.shows("GOOD"));
  load_display(pc, "MISSING");
  EXPECT_TRUE(pc.shows("not found")) << pc.screen_text();
  EXPECT_EQ(work_display(pc).objects.size(), 4u);
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

// The settings name mode 18 whatever the editor was started in: the renderer writes on the last
// row of the screen in force.
TEST(EditorRedraw, AnErrorTheRendererLeftStandsUntilTheNextKey) {
  for (int mode : ALL_MODES) {
    Pc pc{{{"SAMPLE.DCF", write_display(sample_display())}}};
    start_editor(pc, {mode_switch(mode)});
    load_display(pc, "SAMPLE");
    pc.keys("r");
    EXPECT_TRUE(pc.shows("Error: C:\\NOSUCH.DAT not found")) << mode << pc.screen_text();
    if (mode == 18) save_screenshot(pc, "renderer-error-stands");
    pc.key(DOWN);
    EXPECT_FALSE(pc.shows("NOSUCH.DAT")) << mode;
    pc.keys("q");
    EXPECT_EQ(pc.exit_code(), 0) << mode;
  }
}

TEST(EditorRedraw, AfterAFullScreenDrawingTheDisplayIsSketched) {
  Pc pc{{{"SAMPLE.DCF", write_display(sample_display())}}};
  start_editor(pc, {"/vga", "/full"});
  load_display(pc, "SAMPLE");
  pc.keys("r");
  EXPECT_FALSE(pc.shows(MAIN_MENU_HELP)) << "the full-screen picture waits for a key";
  save_screenshot(pc, "full-screen-picture");
  pc.key(ENTER);
  EXPECT_TRUE(pc.shows("Select Redraw to view edits")) << pc.screen_text();
  EXPECT_GT(lit_view_pixels(pc), 100) << "outlines of the objects";
  save_screenshot(pc, "sketch-after-full-screen");
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(EditorQuit, UnsavedEditsAreSavedByteForByteOnYes) {
  Pc pc;
  const DisplayFile display = sample_display();
  resume_editor(pc, display, {.edit_count = 2, .display_file = "C:\\KEPT.DCF"});
  pc.keys("q");
  EXPECT_TRUE(pc.shows("Save edits?"));
  pc.keys("c");  // Cancel stays
  EXPECT_TRUE(pc.running());
  pc.keys("q");
  pc.key(ENTER);  // Enter is Yes: the name prompt, filled with the display's name
  EXPECT_TRUE(pc.shows("Filename:"));
  pc.key(ENTER);
  EXPECT_EQ(pc.exit_code(), 0);
  const auto saved = pc.read_file("KEPT.DCF");
  ASSERT_TRUE(saved);
  EXPECT_EQ(object_bytes(read_display(*saved).display), object_bytes(display));
  EXPECT_FALSE(has_work_files(pc));
}

TEST(EditorQuit, NoQuitsWithoutSaving) {
  Pc pc;
  resume_editor(pc, sample_display(), {.edit_count = 1});
  pc.keys("q");
  pc.keys("n");
  EXPECT_EQ(pc.exit_code(), 0);
  EXPECT_FALSE(has_work_files(pc));
  EXPECT_FALSE(pc.read_file("KEPT.DCF"));
}

TEST(EditorBreak, YesToTerminateEndsWithoutWritingTheSettings) {
  Pc pc;
  start_editor(pc, {"/vga"});
  const auto settings = pc.read_file("MERIDOVA.INI");
  pc.request_break();
  EXPECT_TRUE(pc.shows("Terminate MERIDOVA?"));
  save_screenshot(pc, "terminate-question");
  pc.keys("n");
  EXPECT_TRUE(pc.running());
  EXPECT_FALSE(pc.shows("Terminate MERIDOVA?"));
  pc.request_break();
  pc.keys("y");
  EXPECT_EQ(pc.exit_code(), 0);
  EXPECT_EQ(pc.read_file("MERIDOVA.INI"), settings);
  EXPECT_FALSE(has_work_files(pc));
}

TEST(EditorSettings, AHandOverRewritesTheSettingsFileOnlyWhenItsBytesDiffer) {
  Pc pc;
  start_editor(pc, {"/vga"});
  pc.keys("r");
  const auto written = pc.read_file("MERIDOVA.INI");
  ASSERT_TRUE(written);
  struct stat before {};
  ASSERT_EQ(stat(pc.path_of("MERIDOVA.INI").c_str(), &before), 0);
  pc.keys("r");
  // A rewrite would have put a new file in its place.
  struct stat after {};
  ASSERT_EQ(stat(pc.path_of("MERIDOVA.INI").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(pc.read_file("MERIDOVA.INI"), written);
  // A file that no longer holds the settings is written whole again.
  pc.write_file("MERIDOVA.INI", written->substr(0, 10));
  pc.keys("r");
  EXPECT_EQ(pc.read_file("MERIDOVA.INI"), written);
  EXPECT_TRUE(pc.running());
}

// Memory that runs out ends the command, never the editor: the message stands, the display and
// its name are as they were, and the next command works. The editor runs with its address space
// held to 64 MiB, in which a display file of 52 MB cannot be held. (AddressSanitizer reserves
// far more address space than that, so the sanitizer build leaves this out.)
#if !defined(__SANITIZE_ADDRESS__)
TEST(EditorMemory, ALoadTooBigToHoldSaysSoAndKeepsTheDisplay) {
  Pc pc{{{"KEPT.DCF", write_display(sample_display())},
         {"BIG.DCF", huge_display_bytes(sample_display())}}};
  const std::string limited =
      "ulimit -v 65536 && exec '" + pc_home_directory() + "/GRAPH.PGM' /vga";
  pc.start("/bin/sh", {"-c", limited});
  pc.keys("fl").type("KEPT").key(ENTER);
  pc.keys("fl").type("BIG").key(ENTER);
  EXPECT_TRUE(pc.running()) << pc.output();
  EXPECT_TRUE(pc.shows("Insufficient Memory")) << pc.screen_text();
  EXPECT_TRUE(pc.shows("KEPT"));
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(sample_display()));
  save_screenshot(pc, "insufficient-memory");
  pc.keys("o");
  EXPECT_TRUE(pc.shows("Reset"));
}
#endif

TEST(EditorStart, WithoutTheStatusFontItEndsWithAnError) {
  Pc pc;
  for (const auto& entry : std::filesystem::directory_iterator(pc.directory())) {
    if (entry.path().extension() == ".FON") std::filesystem::remove(entry.path());
  }
  start_editor(pc, {"/vga"});
  EXPECT_EQ(pc.exit_code(), 1);
  EXPECT_NE(pc.output().find("Error: can't register fonts"), std::string::npos) << pc.output();
}

TEST(EditorStart, TheLauncherStartsTheEditor) {
  Pc pc;
  pc.start("meridova", {"/ega"});
  pc.key(ESC);  // typed over the title, it reaches the editor, whose main menu stays
  EXPECT_TRUE(pc.shows(MAIN_MENU_HELP));
  EXPECT_EQ(pc.screen().mode, 16);
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

}  // namespace
