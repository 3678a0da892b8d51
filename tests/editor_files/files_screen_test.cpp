// The File, Options and Slides commands as a user meets them: a small program on the commands
// (files_demo) runs in the test driver's PC, the test types and clicks, and looks at the screen
// and the files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/display/display_io.h"
#include "core/text/text_grid.h"
#include "editor/commands/slides.h"
#include "editor/ui/frame.h"
#include "editor/ui/popup.h"
#include "platform/video.h"
#include "tests/driver/pc.h"

namespace {

constexpr int ALL_MODES[] = {MODE_CGA, MODE_HERCULES, MODE_EGA_MONO, MODE_EGA, MODE_VGA};

Pc& start_demo(Pc& pc, int mode, const std::string& scene, const std::string& display = "") {
  std::vector<std::string> arguments{std::to_string(mode), scene};
  if (!display.empty()) arguments.push_back(display);
  return pc.start(FILES_DEMO_PROGRAM, arguments);
}

ScreenLayout demo_layout(const Pc& pc) {
  const ScreenMemory& screen = pc.screen();
  return layout_for({screen.mode, screen.width, screen.height, screen.colours, screen.text_columns,
                     screen.text_rows},
                    1.37);
}

void save_screenshot(const Pc& pc, const std::string& name) {
  std::filesystem::create_directories(FILES_SCREENSHOT_DIRECTORY);
  EXPECT_TRUE(pc.save_png(std::string(FILES_SCREENSHOT_DIRECTORY) + "/" + name + ".png"));
}

// The pixels of a rectangle, row by row.
std::vector<int> pixels_of(const Pc& pc, const PixelRect& rect) {
  std::vector<int> pixels;
  for (int y = rect.y1; y <= rect.y2; ++y) {
    for (int x = rect.x1; x <= rect.x2; ++x) pixels.push_back(pc.pixel(x, y));
  }
  return pixels;
}

std::vector<int> screen_pixels(const Pc& pc) {
  return pixels_of(pc, {0, 0, pc.screen().width - 1, pc.screen().height - 1});
}

// Everything the demo printed once it has ended.
std::string demo_output(Pc& pc) {
  for (int i = 0; i < 6 && pc.running(); ++i) pc.key(ESC).keys("q");
  pc.exit_code();
  return pc.output();
}

bool has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

std::string mode_name(int mode) { return std::to_string(mode); }

// A display of one text object, as the editor writes it.
std::string display_with_text(const std::string& text) {
  DisplayFile display;
  DisplayObject object;
  object.kind = OBJECT_TEXT;
  TextGrid grid;
  for (size_t i = 0; i < text.size(); ++i)
    grid.cells[0][i].character = static_cast<unsigned char>(text[i]);
  object.text.text = encode_text_grid(grid);
  display.objects.push_back(object);
  return write_display(display);
}

// The Options form: rows 11 to 18 from column 20; the screen mode is the sixth field.
TEST(OptionsForm, ShownInEveryModeAndClosedWithoutATrace) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "options");
    const ScreenLayout layout = demo_layout(pc);
    // The form covers part of the view; all of the view comes back when it closes.
    pc.keys("c");
    save_screenshot(pc, "options-" + mode_name(mode));
    for (const char* label : {"Auto-redraw:", "Create backup:", "Menu Options:", "Screen font:",
                              "Print font:", "Screen mode:", "Snap grid:", "Snap grid pixels"}) {
      EXPECT_TRUE(pc.shows(label)) << label << "\n" << pc.screen_text();
    }
    EXPECT_TRUE(pc.shows("Mono-EGA"));
    EXPECT_TRUE(pc.shows("Herc"));
    pc.key(ESC);
    std::vector<int> view = pixels_of(pc, layout.view);
    Pc fresh;
    start_demo(fresh, mode, "options");
    fresh.key(ESC);
    EXPECT_EQ(view, pixels_of(fresh, layout.view));
    const std::string output = demo_output(pc);
    EXPECT_TRUE(has(output, "settings 0 1 0 0 1 1 5")) << output;
  }
}

TEST(OptionsForm, AcceptedValuesAreKeptAndWritten) {
  Pc pc;
  start_demo(pc, MODE_EGA, "options");
  // Backup off, long menus, Times on the screen, snap grid off, 8 pixels.
  pc.keys("c").key(TAB).key(LEFT).key(TAB).key(RIGHT).key(TAB).key(LEFT).key(TAB).key(TAB);
  pc.key(TAB).key(LEFT).key(TAB).type("8").key(ENTER);
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "settings 0 0 1 2 1 0 8")) << output;
  EXPECT_TRUE(has(output, "video_mode 16"));
}

TEST(OptionsForm, ChangingTheScreenModeLaysTheScreenOutAgain) {
  const struct {
    int choices_right;  // from EGA
    int mode;
    int height;
  } cases[] = {{1, MODE_VGA, 480}, {3, MODE_HERCULES, 348}, {4, MODE_CGA, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Pc pc;
    start_demo(pc, MODE_EGA, "options");
    pc.keys("c");
    for (int i = 0; i < 5; ++i) pc.key(TAB);
    for (int i = 0; i < c.choices_right; ++i) pc.key(RIGHT);
    pc.key(ENTER);
    EXPECT_EQ(pc.screen().mode, c.mode);
    EXPECT_EQ(pc.screen().height, c.height);
    EXPECT_TRUE(pc.shows("M E R I D O V A") || pc.screen().colours == 16) << pc.screen_text();
    save_screenshot(pc, "options-changed-to-" + mode_name(c.mode));
    const auto video = pc.read_file("MVVIDEO.INI");
    ASSERT_TRUE(video);
    EXPECT_EQ(std::stoi(*video), c.mode) << *video;
    const std::string output = demo_output(pc);
    EXPECT_TRUE(has(output, "video_mode " + std::to_string(c.mode))) << output;
  }
}

TEST(OptionsForm, ResetKeepsTheSnapGridAndTakesTheCurrentDirectory) {
  // Auto-redraw on, backup off, fonts 2 and 0, long menus, snap grid off at 9 pixels, data in
  // a directory elsewhere.
  std::string settings;
  for (int word : {1, 0, 2, 0, 1, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}) {
    settings += static_cast<char>(word);
    settings += '\0';
  }
  settings += std::string("C:\\ELSEWHERE") + '\0';
  Pc pc{{{"MERIDOVA.INI", settings}}};
  start_demo(pc, MODE_EGA, "options");
  pc.keys("r");
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "settings 0 1 0 0 1 0 9")) << output;
  EXPECT_TRUE(has(output, "data_directory [C:\\]")) << output;
  const auto written = pc.read_file("MERIDOVA.INI");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->substr(0, 14), std::string("\0\0\1\0\0\0\1\0\0\0\0\0\x09\0", 14));
}

// Font numbers are checked when the settings are read: one out of range reads as the default
// font. The other words reach the form as stored and are offered as the nearest choice.
TEST(OptionsForm, SettingsOutOfRangeAreOfferedAsTheNearestChoice) {
  std::string settings;
  for (int word : {5, -3, 7, 9, 2, 4, 5}) {
    settings += static_cast<char>(word);
    settings += static_cast<char>(word < 0 ? 0xFF : 0);
  }
  Pc pc{{{"MERIDOVA.INI", settings}}};
  start_demo(pc, MODE_VGA, "options");
  pc.keys("c");
  save_screenshot(pc, "options-out-of-range");
  pc.key(ENTER);
  EXPECT_TRUE(has(demo_output(pc), "settings 1 0 1 0 1 1 5"));
}

TEST(OptionsForm, AutoRedrawTurnedOnOverASketchRedraws) {
  Pc pc;
  start_demo(pc, MODE_EGA, "sketch");
  pc.keys("c").key(RIGHT).key(ENTER);
  // The renderer is not beside the demo, so the hand-over says so; it was tried.
  EXPECT_TRUE(pc.shows("MVIMAGE.PGM not found")) << pc.screen_text();
  EXPECT_TRUE(has(demo_output(pc), "settings 1 1 0 0 1 1 5"));
}

// The directory list: five columns of base names, sorted.
TEST(DirectoryList, ShownInEveryModeAndChosenByKeys) {
  std::vector<PcFile> files;
  files.reserve(24);
  for (int i = 0; i < 23; ++i) files.push_back({"D" + std::to_string(100 + i) + ".DAT", "1\r\n"});
  files.push_back({"OTHER.SCF", ""});
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc{files};
    start_demo(pc, mode, "pick");
    save_screenshot(pc, "directory-" + mode_name(mode));
    EXPECT_TRUE(pc.shows("DIRECTORY (C:\\*.DAT)")) << pc.screen_text();
    EXPECT_TRUE(pc.shows("D101")) << pc.screen_text();
    EXPECT_TRUE(pc.shows("D122"));
    EXPECT_FALSE(pc.shows("OTHER"));
    // Right is ten names on; Down one more.
    pc.key(RIGHT).key(DOWN).key(ENTER);
    EXPECT_TRUE(has(demo_output(pc), "pick 13 [C:\\D111.DAT]"));
  }
}

TEST(DirectoryList, EndScrollsTheLastOfTwoHundredFiftyNamesIntoView) {
  std::vector<PcFile> files;
  files.reserve(250);
  for (int i = 0; i < 250; ++i) files.push_back({"N" + std::to_string(1000 + i) + ".DAT", ""});
  Pc pc{files};
  start_demo(pc, MODE_VGA, "pick");
  EXPECT_TRUE(pc.shows("N1001"));
  EXPECT_FALSE(pc.shows("N1050"));
  pc.key(END);
  save_screenshot(pc, "directory-end");
  EXPECT_FALSE(pc.shows("N1001")) << pc.screen_text();
  pc.key(ENTER);
  EXPECT_TRUE(has(demo_output(pc), "pick 13 [C:\\N1249.DAT]"));
}

TEST(DirectoryList, ClickChoosesAndRightClickCancels) {
  Pc pc{{{"ALPHA.DAT", ""}, {"BETA.DAT", ""}}};
  start_demo(pc, MODE_EGA, "pick");
  const ScreenLayout layout = demo_layout(pc);
  // BETA is the second name of the first column: row 8, from column 12.
  pc.click(13 * layout.cw, 8 * layout.ch + layout.ch / 2);
  EXPECT_TRUE(has(demo_output(pc), "pick 13 [C:\\BETA.DAT]"));

  Pc other{{{"ALPHA.DAT", ""}}};
  start_demo(other, MODE_EGA, "pick");
  other.click(300, 150, RIGHT_BUTTON);
  EXPECT_TRUE(has(demo_output(other), "pick 27 []"));
}

TEST(DirectoryList, LongNameIsShownCutAndChosenWhole) {
  Pc pc{{{"averylongname.dat", ""}, {"B.DAT", ""}, {"C.DAT", ""}}};
  start_demo(pc, MODE_EGA, "pick");
  pc.key(DOWN).key(DOWN);  // the highlight away from the long name
  EXPECT_TRUE(pc.shows("AVERYLONGN")) << pc.screen_text();
  EXPECT_FALSE(pc.shows("AVERYLONGNA"));
  pc.key(HOME).key(ENTER);
  EXPECT_TRUE(has(demo_output(pc), "pick 13 [C:\\AVERYLONGNAME.DAT]"));
}

TEST(DirectoryList, FromTheFilePromptAndClosedWithoutATrace) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc{{{"ALPHA.DAT", ""}, {"BETA.DAT", ""}}};
    start_demo(pc, mode, "file");
    pc.keys("ed");
    EXPECT_TRUE(pc.shows("FILE TO BE DELETED")) << pc.screen_text();
    const std::vector<int> before = screen_pixels(pc);
    pc.key(F3);
    EXPECT_TRUE(pc.shows("BETA"));
    pc.key(ESC);
    EXPECT_EQ(screen_pixels(pc), before);
    pc.key(F3).key(ENTER);
    EXPECT_TRUE(pc.shows("File deleted")) << pc.screen_text();
    EXPECT_FALSE(pc.read_file("ALPHA.DAT"));
  }
}

TEST(PickList, ViewerScrollsAndEnds) {
  Pc pc;
  start_demo(pc, MODE_EGA, "viewer");
  EXPECT_TRUE(pc.shows("ITEM39"));
  EXPECT_FALSE(pc.shows("ITEM40"));
  pc.key(PAGE_DOWN);
  EXPECT_TRUE(pc.shows("ITEM79"));
  pc.key(END);
  EXPECT_TRUE(pc.shows("ITEM119"));
  EXPECT_TRUE(pc.shows("ITEM80"));
  pc.key(ENTER);
  EXPECT_TRUE(has(demo_output(pc), "viewer 13"));
}

TEST(FileErase, SaysDeletedOnlyWhenItWas) {
  const struct {
    const char* typed;
    const char* shown;
    bool gone;
  } cases[] = {
      {"SINE", "File deleted", true},
      {"NONE", "Error: NONE not found", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Pc pc{{{"SINE.DAT", "1 2\r\n"}}};
    start_demo(pc, MODE_EGA, "file");
    pc.keys("ed").type(c.typed).key(ENTER);
    EXPECT_TRUE(pc.shows(c.shown)) << pc.screen_text();
    EXPECT_EQ(!pc.read_file("SINE.DAT"), c.gone);
  }
  Pc pc{{{"SINE.DAT", "1 2\r\n"}}};
  start_demo(pc, MODE_EGA, "file");
  pc.keys("ed").key(ESC);
  EXPECT_TRUE(pc.shows("No files deleted"));
  EXPECT_TRUE(pc.read_file("SINE.DAT"));
}

TEST(FileErase, EachKindHasItsExtension) {
  Pc pc{{{"REEL.RCF", "0\r\n"}, {"REEL.DAT", ""}}};
  start_demo(pc, MODE_CGA, "file");
  pc.keys("er").type("REEL").key(ENTER);
  EXPECT_TRUE(pc.shows("File deleted"));
  EXPECT_FALSE(pc.read_file("REEL.RCF"));
  EXPECT_TRUE(pc.read_file("REEL.DAT"));
}

TEST(FileDirectory, RefusesAPathThatIsNotThereAndKeepsTheProcessWhereItWas) {
  Pc pc;
  std::filesystem::create_directory(pc.path_of("SUB"));
  start_demo(pc, MODE_EGA, "file");
  pc.keys("d");
  save_screenshot(pc, "data-directory");
  EXPECT_TRUE(pc.shows("DEFAULT DATA DIRECTORY"));
  pc.type("C:\\NOWHERE").key(ENTER);
  EXPECT_TRUE(pc.shows("Illegal pathname or path not found")) << pc.screen_text();
  pc.type("C:\\SUB").key(ENTER);
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "data_directory [C:\\SUB]")) << output;
  EXPECT_TRUE(has(output, "current_directory [C:\\]")) << output;
}

TEST(FileDirectory, EscKeepsTheOldDirectory) {
  Pc pc;
  start_demo(pc, MODE_EGA, "file");
  pc.keys("d").type("C:\\NOWHERE").key(ENTER).key(ESC);
  EXPECT_TRUE(has(demo_output(pc), "data_directory [C:\\]"));
}

TEST(FileLoad, FailedLoadKeepsTheDisplayAsItWas) {
  const std::string good = display_with_text("Draft");
  std::string two = display_with_text("Two");
  {
    DisplayReadResult read = read_display(two);
    read.display.objects.push_back(read.display.objects.front());
    two = write_display(read.display);
  }
  Pc pc{{{"ONE.DCF", good}, {"TWO.DCF", two}, {"BAD.DCF", two.substr(0, two.size() - 7)}}};
  start_demo(pc, MODE_EGA, "file", "C:\\ONE.DCF");
  pc.keys("l").key(ENTER);  // the prompt offers the current name
  std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "display [C:\\ONE.DCF]")) << output;
  EXPECT_TRUE(has(output, "objects 1"));

  const struct {
    const char* typed;
    const char* shown;
    int objects;
    const char* display;
  } cases[] = {
      {"TWO", nullptr, 2, "C:\\TWO.DCF"},
      {"BAD", "File BAD corrupted", 1, "C:\\ONE.DCF"},
      {"MISSING", "Error: C:\\MISSING.DCF not found", 1, "C:\\ONE.DCF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Pc run{{{"ONE.DCF", good}, {"TWO.DCF", two}, {"BAD.DCF", two.substr(0, two.size() - 7)}}};
    start_demo(run, MODE_EGA, "file", "C:\\ONE.DCF");
    run.keys("l").type(c.typed).key(ENTER);
    if (c.shown != nullptr) {
      const bool shown = run.shows(c.shown) || run.shows(std::string(c.shown).substr(0, 20));
      EXPECT_TRUE(shown) << run.screen_text();
    }
    output = demo_output(run);
    EXPECT_TRUE(has(output, "objects " + std::to_string(c.objects))) << output;
    EXPECT_TRUE(has(output, std::string("display [") + c.display + "]")) << output;
  }
}

TEST(FileSave, KeepsTheOldFileAsBackupAndAsksBeforeReplacing) {
  const std::string old_display = display_with_text("Old");
  const std::string loaded = display_with_text("New");
  Pc pc{{{"SHOW.DCF", old_display}, {"NEW.DCF", loaded}}};
  start_demo(pc, MODE_EGA, "file", "C:\\NEW.DCF");
  pc.keys("s").type("SHOW").key(ENTER);
  EXPECT_TRUE(pc.shows("Ok to replace C:\\SHOW.DCF?")) << pc.screen_text();
  pc.keys("y");
  const std::string output = demo_output(pc);
  EXPECT_TRUE(has(output, "display [C:\\SHOW.DCF]")) << output;
  EXPECT_TRUE(has(output, "edit_count 0"));
  EXPECT_EQ(pc.read_file("SHOW.BAK"), old_display);
  const auto saved = pc.read_file("SHOW.DCF");
  ASSERT_TRUE(saved);
  const DisplayReadResult read = read_display(*saved);
  ASSERT_EQ(read.display.objects.size(), 1u);
  EXPECT_EQ(write_display({{}, {}, read.display.objects}).substr(34),
            write_display({{}, {}, read_display(loaded).display.objects}).substr(34));
}

TEST(FileSave, NoMeansTheOldFileStays) {
  const std::string old_display = display_with_text("Old");
  Pc pc{{{"SHOW.DCF", old_display}}};
  start_demo(pc, MODE_EGA, "file");
  pc.keys("s").type("SHOW").key(ENTER).keys("n");
  EXPECT_TRUE(has(demo_output(pc), "display []"));
  EXPECT_EQ(pc.read_file("SHOW.DCF"), old_display);
  EXPECT_FALSE(pc.read_file("SHOW.BAK"));
}

TEST(Print, AsksForThePlotFileByTheDisplaysName) {
  Pc pc{{{"SHOW.DCF", display_with_text("Plot")}, {"SHOW.PLT", "old"}}};
  start_demo(pc, MODE_EGA, "print", "C:\\SHOW.DCF");
  EXPECT_TRUE(pc.shows("PLOT FILE NAME")) << pc.screen_text();
  pc.key(ENTER);  // the name offered
  EXPECT_TRUE(pc.shows("Ok to replace C:\\SHOW.PLT?")) << pc.screen_text();
  pc.keys("y");
  // The renderer is not beside the demo: the hand-over fails, says so, and the next redraw is
  // to the screen again.
  EXPECT_TRUE(pc.shows("MVIMAGE.PGM not found")) << pc.screen_text();
  EXPECT_TRUE(has(demo_output(pc), "plot [0 ]"));
  EXPECT_EQ(pc.read_file("SHOW.PLT"), "old");
}

TEST(Library, SavesTheGraphOfTheDisplay) {
  DisplayFile display;
  DisplayObject graph;
  graph.kind = OBJECT_GRAPH;
  graph.placement.origin_x = 15000;
  graph.placement.origin_y = 10000;
  graph.graph.header.graph_type = GRAPH_POLAR;
  display.objects.push_back(graph);
  Pc pc{{{"POLAR.DCF", write_display(display)}, {"TEXT.DCF", display_with_text("Only")}}};
  start_demo(pc, MODE_EGA, "library", "C:\\POLAR.DCF");
  EXPECT_TRUE(pc.shows("SAVE LIBRARY GRAPH")) << pc.screen_text();
  pc.type("ROSE").key(ENTER);
  const auto bytes = pc.read_file("ROSE.LCF");
  ASSERT_TRUE(bytes);
  const auto library = read_library_graph(*bytes);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->graph.header.graph_type, GRAPH_POLAR);
  EXPECT_EQ(library->placement.origin_x, 15000);

  Pc text{{{"TEXT.DCF", display_with_text("Only")}}};
  start_demo(text, MODE_EGA, "library", "C:\\TEXT.DCF");
  EXPECT_TRUE(text.shows("No graphs on display")) << text.screen_text();
}

// A slide of one colour over a rectangle, in bands as the editor captures them. A slide whose
// first band starts at x 0 is shown where it was taken.
std::string solid_slide(int mode, const PixelRect& rect, int colour) {
  Slide slide;
  slide.video_mode = mode;
  const int planes = mode == MODE_EGA || mode == MODE_VGA ? 4 : 1;
  const int width = rect.x2 - rect.x1 + 1;
  const size_t row_bytes = static_cast<size_t>(width + 7) / 8;
  int top = rect.y1;
  for (int i = 0; i < SLIDE_BANDS; ++i) {
    const int bottom = top + (rect.y2 - top) / (SLIDE_BANDS - i);
    const int height = bottom - top + 1;
    std::vector<uint8_t> image{static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                               static_cast<uint8_t>(height & 0xFF),
                               static_cast<uint8_t>(height >> 8)};
    for (int row = 0; row < height; ++row) {
      for (int plane = 0; plane < planes; ++plane) {
        image.insert(image.end(), row_bytes, (colour >> plane & 1) != 0 ? 0xFF : 0);
      }
    }
    slide.bands.push_back({rect.x1, top, static_cast<int>(image.size()), pack_band(image)});
    top = bottom + 1;
  }
  return format_slide_file(slide).value_or("");
}

// Slides: Make captures the view, Load shows a slide on the whole screen and puts the view back.
TEST(Slides, MadeSlideIsShownAndTheViewComesBack) {
  for (int mode : {MODE_CGA, MODE_EGA}) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "slides");
    pc.keys("m").type("FIRST").key(ENTER);
    EXPECT_TRUE(pc.shows("Slide FIRST saved")) << pc.screen_text();
    const auto bytes = pc.read_file("FIRST.SCF");
    ASSERT_TRUE(bytes);
    const SlideParse parse = parse_slide_file(*bytes, mode);
    ASSERT_EQ(parse.error, SLIDE_READ_OK);
    EXPECT_EQ(parse.slide.bands.size(), 16u);
    const ScreenLayout layout = demo_layout(pc);
    EXPECT_EQ(parse.slide.bands.front().y, layout.view.y1);
    const std::vector<int> view = pixels_of(pc, layout.view);
    pc.keys("l").type("FIRST").key(ENTER);
    save_screenshot(pc, "slide-shown-" + mode_name(mode));
    // Shown centred on a black screen: the frame is gone.
    EXPECT_EQ(pc.pixel(0, 0), 0);
    const PixelRect& v = layout.view;
    const int x = (layout.width + v.x1 - v.x2) / 2;
    const int y = (layout.height + v.y1 - v.y2) / 2;
    EXPECT_EQ(pixels_of(pc, {x, y, x + v.x2 - v.x1, y + v.y2 - v.y1}), view);
    pc.key(ENTER);
    save_screenshot(pc, "slide-closed-" + mode_name(mode));
    EXPECT_EQ(pixels_of(pc, layout.view), view);
    EXPECT_FALSE(pc.read_file(VIEW_SAVE_FILE));
  }
}

TEST(Slides, RefusedInAnotherModeAndWhenDamaged) {
  Pc maker;
  start_demo(maker, MODE_EGA, "slides");
  maker.keys("m").type("EGA").key(ENTER);
  const auto bytes = maker.read_file("EGA.SCF");
  ASSERT_TRUE(bytes);
  const struct {
    std::string contents;
    const char* shown;
  } cases[] = {
      {*bytes, "C:\\EGA.SCF has incompatible video mode"},
      {std::string("\x4A\x01\x12\x00\x20\x00", 6), "File C:\\EGA.SCF corrupted"},
      {"junk", "Illegal file format (C:\\EGA.SCF)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Pc pc{{{"EGA.SCF", c.contents}}};
    start_demo(pc, MODE_VGA, "slides");
    pc.keys("l").type("EGA").key(ENTER);
    EXPECT_TRUE(pc.shows(c.shown)) << pc.screen_text();
    pc.key(ENTER);
    EXPECT_FALSE(pc.read_file(VIEW_SAVE_FILE));
  }
  Pc pc;
  start_demo(pc, MODE_VGA, "slides");
  pc.keys("l").type("NOPE").key(ENTER);
  EXPECT_TRUE(pc.shows("Error: C:\\NOPE.SCF not found")) << pc.screen_text();
}

TEST(Reel, EditedSavedAndViewed) {
  Pc pc;
  start_demo(pc, MODE_EGA, "slides");
  pc.keys("m").type("ONE").key(ENTER);
  pc.keys("r").type("SHOW").key(ENTER);
  EXPECT_TRUE(pc.shows("SLIDE REEL")) << pc.screen_text();
  pc.keys("e");
  save_screenshot(pc, "reel-editor");
  EXPECT_TRUE(pc.shows("Slide Filename"));
  EXPECT_TRUE(pc.shows("Pause"));
  EXPECT_TRUE(pc.shows("No."));
  EXPECT_TRUE(pc.shows("  1"));
  EXPECT_TRUE(pc.shows(" 10"));
  pc.type("ONE").key(TAB).type("KEY").key(TAB).type("lo op").key(TAB).type("0").key(ENTER);
  pc.keys("s").key(ENTER);
  EXPECT_TRUE(pc.shows("Reel SHOW saved")) << pc.screen_text();
  EXPECT_EQ(pc.read_file("SHOW.RCF"), "2\r\n0 ONE -1 0 0\r\n1 loop 0 0 0\r\n");
  pc.keys("v");
  save_screenshot(pc, "reel-view");
  EXPECT_EQ(pc.pixel(0, 0), 0);
  // The first slide waits for a key; the loop mark then starts again with it.
  pc.key(ENTER);
  EXPECT_EQ(pc.pixel(0, 0), 0);
  pc.key(ESC);
  EXPECT_TRUE(pc.shows("Slide show terminated")) << pc.screen_text();
  pc.key(ENTER);
  EXPECT_TRUE(pc.shows("SLIDE REEL") || pc.shows("Continue")) << pc.screen_text();
  EXPECT_FALSE(pc.read_file(VIEW_SAVE_FILE));
}

TEST(Reel, EditorShownInEveryModeAndClosedWithoutATrace) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc{{{"SHOW.RCF", "2\r\n0 FIRST 3 0 0\r\n9 TENTH -1 0 0\r\n"}}};
    start_demo(pc, mode, "slides");
    pc.keys("r").type("SHOW").key(ENTER);
    const std::vector<int> view = pixels_of(pc, demo_layout(pc).view);
    pc.keys("e");
    save_screenshot(pc, "reel-editor-" + mode_name(mode));
    for (const char* text : {"SLIDE REEL", "No.", "Slide Filename", "Pause", "TENTH", "KEY"}) {
      EXPECT_TRUE(pc.shows(text)) << text << "\n" << pc.screen_text();
    }
    pc.key(ESC);
    EXPECT_EQ(pixels_of(pc, demo_layout(pc).view), view);
  }
}

TEST(Reel, ALoopWithNothingToShowEnds) {
  Pc pc{{{"EMPTY.RCF", "2\r\n0 MISSING 0 0 0\r\n1 LOOP 0 0 0\r\n"}}};
  start_demo(pc, MODE_EGA, "slides");
  pc.keys("r").type("EMPTY").key(ENTER).keys("v");
  EXPECT_TRUE(pc.shows("Error accessing C:\\MISSING.SCF")) << pc.screen_text();
  pc.key(ENTER);
  EXPECT_TRUE(pc.shows("SLIDE REEL")) << pc.screen_text();
  EXPECT_FALSE(pc.read_file(VIEW_SAVE_FILE));
}

// A slide over the whole screen, and the frame drawn again after it: nothing of the slide is
// left between the frame's lines (beside the Menu panel, under the message box).
TEST(Slides, LoadAndReelViewBringTheWholeFrameBack) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc{{{"SHOW.RCF", "1\r\n0 WHITE -1 0 0\r\n"}}};
    start_demo(pc, mode, "slides");
    const ScreenLayout layout = demo_layout(pc);
    pc.write_file("WHITE.SCF", solid_slide(mode, {0, 0, layout.width - 1, layout.height - 1}, 15));
    const std::vector<int> before = screen_pixels(pc);
    pc.keys("l").type("WHITE").key(ENTER);
    EXPECT_NE(pc.pixel(120, layout.view.y1 + 40), 0) << "the slide is shown";
    pc.key(ENTER);
    save_screenshot(pc, "slide-frame-back-" + mode_name(mode));
    EXPECT_EQ(screen_pixels(pc), before);

    pc.keys("r").type("SHOW").key(ENTER);
    const std::vector<int> reel_menu = screen_pixels(pc);
    pc.keys("v");
    EXPECT_NE(pc.pixel(120, layout.view.y1 + 40), 0) << "the reel's slide is shown";
    pc.key(ENTER);
    save_screenshot(pc, "reel-frame-back-" + mode_name(mode));
    EXPECT_EQ(screen_pixels(pc), reel_menu);
  }
}

// Home, End and the arrows move the show during a pause; the slide drawn after the pause is the
// one the keys named. Slide k is a bar 16 k pixels long at the top left of the screen.
TEST(Reel, TheSlideShownAfterAPauseIsTheOneItsKeysNamed) {
  constexpr int PAUSE = 2;  // seconds: long enough for a key to arrive within it
  const std::string reel = "4\r\n0 S1 " + std::to_string(PAUSE) + " 0 0\r\n1 S2 -1 0 0\r\n" +
                           "2 S3 " + std::to_string(PAUSE) + " 0 0\r\n3 S4 -1 0 0\r\n";
  for (int mode : {MODE_VGA, MODE_CGA}) {
    SCOPED_TRACE(mode);
    std::vector<PcFile> files{{"SHOW.RCF", reel}};
    for (int k = 1; k <= 4; ++k) {
      files.push_back(
          {"S" + std::to_string(k) + ".SCF", solid_slide(mode, {0, 0, 16 * k - 1, 31}, 15)});
    }
    Pc pc{files};
    start_demo(pc, mode, "slides");
    pc.keys("r").type("SHOW").key(ENTER);
    // The slide on the screen by its bar; 0 while the screen is black between two slides.
    const auto shown = [&] {
      int k = 0;
      while (k < 5 && pc.pixel(16 * k, 0) != 0 && pc.pixel(16 * k, 1) != 0) ++k;
      return k;
    };
    const auto next_after = [&](int now) {
      EXPECT_TRUE(pc.wait_until([&] { return shown() != now && shown() != 0; }));
      return shown();
    };

    pc.keys("v");
    ASSERT_EQ(shown(), 1);
    pc.key(END);  // during the first slide's pause: the last slot is next
    EXPECT_EQ(next_after(1), 4);
    save_screenshot(pc, "reel-end-key-" + mode_name(mode));
    pc.key(ENTER);  // the last slide waited for a key: the show is over
    EXPECT_TRUE(pc.shows("SLIDE REEL")) << pc.screen_text();

    pc.keys("v");
    EXPECT_EQ(next_after(1), 2);  // after the first pause
    pc.key(ENTER);
    ASSERT_EQ(shown(), 3);
    pc.key(HOME);  // during the third slide's pause: back to the first
    EXPECT_EQ(next_after(3), 1);
    EXPECT_EQ(next_after(1), 2) << "and on from there";
    pc.key(ESC);
    EXPECT_TRUE(pc.shows("Slide show terminated")) << pc.screen_text();
  }
}

// A name that ended the prompt is completed as it stands when it can be a DOS name, relative
// directories included.
TEST(Slides, RelativeNamesAreTakenByThePrompt) {
  const std::string slide = solid_slide(MODE_EGA, {0, 0, 15, 31}, 9);
  for (const char* name : {".\\FIRST", "..\\SUB\\FIRST", "SUB\\..\\FIRST"}) {
    SCOPED_TRACE(name);
    Pc pc{{{"FIRST.SCF", slide}, {"SUB/FIRST.SCF", slide}}};
    start_demo(pc, MODE_EGA, "slides");
    pc.keys("l").type(name).key(ENTER);
    EXPECT_FALSE(pc.shows("Invalid filename"));
    EXPECT_EQ(pc.pixel(0, 0), 9) << pc.screen_text();
    pc.key(ENTER);
  }
}

TEST(Reel, ListTableMovesByTabAndBeepsAtTheEnds) {
  Pc pc{{{"SHOW.RCF", "1\r\n99 LAST 4 0 0\r\n"}, {"PICKED.SCF", ""}}};
  start_demo(pc, MODE_VGA, "slides");
  pc.keys("r").type("SHOW").key(ENTER).keys("e");
  EXPECT_FALSE(pc.shows("LAST"));
  pc.key(END);  // not a key of the table: a beep, nothing moves
  pc.key(PAGE_DOWN);
  for (int i = 0; i < 9; ++i) pc.key(PAGE_DOWN);
  EXPECT_TRUE(pc.shows("100")) << pc.screen_text();
  // F3 puts a slide of the data directory into the name column.
  pc.key(F3);
  EXPECT_TRUE(pc.shows("SLIDE FILES (C:\\*.SCF)")) << pc.screen_text();
  pc.key(ENTER);
  pc.key(TAB).type("7").key(ENTER).keys("s").key(ENTER);
  EXPECT_TRUE(pc.shows("Ok to replace C:\\SHOW.RCF?")) << pc.screen_text();
  pc.keys("y");
  EXPECT_EQ(pc.read_file("SHOW.RCF"), "1\r\n99 PICKED.SCF 7 0 0\r\n");
}

}  // namespace
