// The forms through GRAPH.PGM as a user meets them: a graph added with nothing but the defaults,
// the data-file table's entries, and every form drawn in each look and closed without a trace.
#include <cmath>
#include <filesystem>
#include <string>

#include "core/draw/transforms.h"
#include "core/text/text_grid.h"
#include "tests/editor/editor_pc.h"

namespace {

// Points of a rising line from x = 3 to 47 with one missing value in the middle.
constexpr const char* LINE_DATA = "6 2\r\n3 1\r\n10 4\r\n20 9\r\n- 12\r\n30 -2\r\n47 16\r\n";

PcFile video_settings(int mode) {
  return {"MVVIDEO.INI", std::to_string(mode) + " 1.370000E+00 0\r\n"};
}

void screenshot(const Pc& pc, const std::string& name) {
  std::filesystem::create_directories(FORMS_SCREENSHOTS);
  EXPECT_TRUE(pc.save_png(std::string(FORMS_SCREENSHOTS) + "/" + name + ".png"));
}

const DisplayObject* first_graph(const DisplayFile& display) {
  for (const DisplayObject& object : display.objects) {
    if (object.kind == OBJECT_GRAPH) return &object;
  }
  return nullptr;
}

TEST(AddGraph, WithTheDefaultsTheAxesAreScaledFromTheData) {
  Pc pc{{video_settings(18), {"LINE.DAT", LINE_DATA}}};
  start_editor(pc);
  pc.keys("agx");
  EXPECT_TRUE(pc.shows("DATA FILE 1"));
  screenshot(pc, "data_file_table_18");
  pc.type("LINE.DAT").key(ENTER);
  pc.key(ENTER);
  screenshot(pc, "add_graph_defaults_18");
  const DisplayFile display = work_display(pc);
  const DisplayObject* graph = first_graph(display);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->graph.curves.size(), 1u);
  EXPECT_EQ(graph->graph.curves[0].data_spec, "LINE.DAT");
  const AxisRecord& x = graph->graph.axes[0];
  const AxisRecord& y = graph->graph.axes[1];
  // The row with a missing x takes no part: X runs 3 .. 47, Y -2 .. 16 (not 12's row).
  EXPECT_DOUBLE_EQ(x.minimum, 0);
  EXPECT_DOUBLE_EQ(x.maximum, 50);
  EXPECT_DOUBLE_EQ(x.major_step, 5);
  EXPECT_DOUBLE_EQ(y.minimum, -2);
  EXPECT_DOUBLE_EQ(y.maximum, 16);
  EXPECT_DOUBLE_EQ(y.major_step, 2);
}

std::vector<int> screen_pixels(const Pc& pc) {
  std::vector<int> pixels;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 720; ++x) pixels.push_back(pc.pixel(x, y));
  }
  return pixels;
}

// The smallest box holding every pixel from column `left` on that differs, "x1,y1-x2,y2", or
// "none".
std::string changed_box(const std::vector<int>& before, const std::vector<int>& after,
                        int left = 0) {
  int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
  for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
    if (after[i] == before[i]) continue;
    const int x = static_cast<int>(i % 720), y = static_cast<int>(i / 720);
    if (x < left) continue;
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  if (x2 < 0) return "none";
  return std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
         std::to_string(y2);
}

// Each form opened from a CHANGE menu of the sample display: the object to pick, the menu's
// title, the item's letter, what the form shows and its screenshot's name.
struct FormCase {
  int object;
  const char* menu;
  const char* item;
  const char* shows;
  const char* name;
  bool menu_aborts = false;  // Esc opens the text editor's menu, whose Abort leaves
};
constexpr FormCase FORM_CASES[] = {
    {0, "CHANGE TEXT", "o", "Border type:", "text_options"},
    {1, "CHANGE FRAME", "o", "Texture:", "frame_options"},
    {2, "CHANGE ARROW", "o", "Arrow type:", "arrow_options"},
    {3, "CHANGE GRAPH", "o", "Grid texture", "graph_options"},
    {3, "CHANGE GRAPH", "d", "Data filename", "data_file_table"},
    {3, "CHANGE GRAPH", "a", "X AXIS LIMITS", "axis_limits"},
    {3, "CHANGE GRAPH", "n", "X AXIS NUMBERING", "axis_numbering"},
    {3, "CHANGE GRAPH", "l", "X AXIS LABEL", "axis_labels", true},
    {0, "CHANGE TEXT", "w", "TEXT ENTRY", "text_editor", true},
};

TEST(Forms, EveryFormInEveryLookClosesWithoutATrace) {
  for (int mode : ALL_MODES) {
    for (const FormCase& c : FORM_CASES) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << c.name);
      Pc pc{{{"SAMPLE.DCF", write_display(sample_display())}}};
      start_editor(pc, {mode_switch(mode)});
      ASSERT_EQ(pc.screen().mode, mode);
      pc.keys("fl").type("SAMPLE").key(ENTER);
      pc.keys("c");
      for (int i = 0; i < c.object; ++i) pc.key(TAB);
      pc.key(ENTER);
      ASSERT_TRUE(pc.shows(c.menu)) << pc.screen_text();
      const std::vector<int> before = screen_pixels(pc);
      pc.keys(c.item);
      EXPECT_TRUE(pc.shows(c.shows)) << pc.screen_text();
      screenshot(pc, std::string(c.name) + "_" + std::to_string(mode));
      pc.key(ESC);
      if (c.menu_aborts) pc.keys("a");
      const std::vector<int> after = screen_pixels(pc);
      int first_changed_row = -1;
      for (size_t i = 0; i < after.size() && first_changed_row < 0; ++i) {
        if (after[i] != before[i]) first_changed_row = static_cast<int>(i / 720);
      }
      EXPECT_EQ(first_changed_row, -1) << "the screen below comes back";
      int x1 = 9999, x2 = -1, y2 = -1;
      for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        x1 = std::min(x1, static_cast<int>(i % 720));
        x2 = std::max(x2, static_cast<int>(i % 720));
        y2 = static_cast<int>(i / 720);
      }
      if (first_changed_row >= 0) ADD_FAILURE() << x1 << " " << x2 << " " << y2;
    }
  }
}

}  // namespace

namespace {

// The sample display loaded in a mode, then object `index` picked for a CHANGE menu.
void change_object(Pc& pc, int mode, int index) {
  pc.write_file("SAMPLE.DCF", write_display(sample_display()));
  start_editor(pc, {mode_switch(mode)});
  pc.keys("fl").type("SAMPLE").key(ENTER);
  pc.keys("c");
  for (int i = 0; i < index; ++i) pc.key(TAB);
  pc.key(ENTER);
}

TEST(Rotate, F1TurnsTheArrowAboutTheViewAndEscPutsEverythingBack) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc;
    change_object(pc, mode, 2);
    ASSERT_TRUE(pc.shows("CHANGE ARROW")) << pc.screen_text();
    const std::vector<int> before = screen_pixels(pc);
    const auto matrix = work_display(pc).objects[2].placement.matrix;
    pc.keys("v");
    EXPECT_TRUE(pc.shows("Rotate Arrow with function keys")) << pc.screen_text();
    pc.key(F1).key(F1).key(F1);
    screenshot(pc, "rotate_" + std::to_string(mode));
    pc.key(F2).key(F2);
    for (KeyStroke k : {F3, F3, F5, F4, F6, F6, F6, F1}) pc.key(k);
    pc.key(F10).key(F3).key(ESC);
    EXPECT_TRUE(pc.shows("CHANGE ARROW"));
    // Right of the Menu panel, whose View box Rotate used for its readout.
    const int panel_right = (123 + 2) * pc.screen().width / 640;
    EXPECT_EQ(changed_box(before, screen_pixels(pc), panel_right), "none")
        << "the turned sketches are gone";
    pc.keys("c");  // Continue writes the object
    EXPECT_EQ(work_display(pc).objects[2].placement.matrix, matrix);

    pc.keys("c");
    pc.key(TAB).key(TAB).key(ENTER);
    pc.keys("v").key(F1).key(ENTER).keys("c");
    const auto turned = work_display(pc).objects[2].placement.matrix;
    const double t = 10.0 * std::atan(1.0) / 45.0;
    // A step about the z axis of the view, after the arrow's own turn.
    const double c = std::cos(t), s = std::sin(t);
    EXPECT_NEAR(turned[0], matrix[0] * c - matrix[1] * s, 1e-9);
    EXPECT_NEAR(turned[1], matrix[0] * s + matrix[1] * c, 1e-9);
  }
}

// The newest run of text on the screen that begins with `start`; nullptr when there is none.
const TextRun* newest_text_run(const Pc& pc, std::string_view start) {
  const ScreenMemory& screen = pc.screen();
  const uint32_t count = screen.text_run_count.load();
  for (uint32_t back = 0; back < count && back < static_cast<uint32_t>(TEXT_RUN_CAPACITY); ++back) {
    const TextRun& run = screen.text_runs[(count - 1 - back) % TEXT_RUN_CAPACITY];
    if (std::string_view(run.text, run.length).starts_with(start)) return &run;
  }
  return nullptr;
}

// In the text look the angles stand in the View box, from the first text row below the top of
// its page panel (the panel's top edge at y 149 in mode 6, 260 in mode 8 and 261 in mode 15).
TEST(Rotate, InTheTextLookTheReadoutStandsInsideTheViewBox) {
  const struct {
    int mode;
    int first_row_y;
  } cases[] = {{6, 19 * 8}, {8, 19 * 14}, {15, 19 * 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Pc pc;
    change_object(pc, c.mode, 2);
    pc.keys("v").key(F1);
    screenshot(pc, "rotate_readout_" + std::to_string(c.mode));
    const TextRun* x = newest_text_run(pc, "x: ");
    const TextRun* z = newest_text_run(pc, "z: ");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(x->y1, c.first_row_y);
    EXPECT_EQ(z->y1, c.first_row_y + 2 * (z->y2 - z->y1 + 1));
    pc.key(ESC);
  }
}

TEST(DataFileTable, EmptyEntriesAreDroppedAndEscKeepsTheCurves) {
  Pc pc;
  change_object(pc, 18, 3);
  ASSERT_TRUE(pc.shows("CHANGE GRAPH"));
  const auto curves = work_display(pc).objects[3].graph.curves;
  pc.keys("d");
  EXPECT_TRUE(pc.shows("DATA FILE 1"));
  pc.key(F8);
  EXPECT_TRUE(pc.shows("DATA FILE 2"));
  pc.key(alt_key('i'));
  EXPECT_TRUE(pc.shows("Record inserted."));
  pc.key(alt_key('d')).key(alt_key('d'));
  EXPECT_TRUE(pc.shows("Record deleted."));
  pc.key(ESC);
  pc.keys("c");
  EXPECT_EQ(work_display(pc).objects[3].graph.curves.size(), curves.size());

  pc.keys("c").key(TAB).key(TAB).key(TAB).key(ENTER);
  pc.keys("d").key(F8).key(F8);
  EXPECT_TRUE(pc.shows("DATA FILE 3"));
  pc.key(F7).type("MORE.DAT").key(ENTER);
  pc.keys("c");
  const auto after = work_display(pc).objects[3].graph.curves;
  ASSERT_EQ(after.size(), curves.size() + 1) << "the empty third entry is dropped";
  EXPECT_EQ(after.back().data_spec, "MORE.DAT");
}

TEST(AxisLimits, ALogMinimumOfZeroIsRefusedAndEscOnYKeepsX) {
  Pc pc;
  change_object(pc, 18, 3);
  ASSERT_TRUE(pc.shows("CHANGE GRAPH"));
  const auto axes = work_display(pc).objects[3].graph.axes;
  pc.keys("a");
  EXPECT_TRUE(pc.shows("X AXIS LIMITS"));
  // Axis type Log, then down to the log minimum (field 8), typed as 0.
  pc.key(RIGHT);
  for (int i = 0; i < 8; ++i) pc.key(DOWN);
  pc.type("0").key(ENTER);
  EXPECT_TRUE(pc.shows("Illegal log scale minimum"));
  EXPECT_TRUE(pc.shows("X AXIS LIMITS"));
  pc.key(ESC);
  pc.keys("c");
  EXPECT_EQ(work_display(pc).objects[3].graph.axes[0].axis_type, axes[0].axis_type);

  pc.keys("c").key(TAB).key(TAB).key(TAB).key(ENTER);
  pc.keys("a").key(RIGHT).key(ENTER);
  EXPECT_TRUE(pc.shows("Y AXIS LIMITS"));
  pc.key(ESC).keys("c");
  EXPECT_EQ(work_display(pc).objects[3].graph.axes[0].axis_type, axes[0].axis_type)
      << "cancelling Y drops the accepted X window too";
}

TEST(AxisLimits, LogAndProbabilityAxesShowTheirOwnScaleFieldsAndStoreThem) {
  DisplayObject graph = sample_graph(15000, 12000, GRAPH_XY);
  AxisRecord& x = graph.graph.axes[0];
  x.axis_type = AXIS_LOG;
  x.autoscale = 0;
  x.minimum = 2;  // 100
  x.maximum = 3;
  x.major_step = 1;
  x.minor_step = 0.5;
  AxisRecord& y = graph.graph.axes[1];
  y.axis_type = AXIS_PROBABILITY;
  y.minimum = 5;
  y.maximum = 7;
  y.major_step = 0;
  y.minor_step = 0.3;
  DisplayFile display;
  display.objects = {graph};
  Pc pc{{video_settings(18)}};
  resume_editor(pc, display);
  pc.keys("c").key(ENTER);
  ASSERT_TRUE(pc.shows("CHANGE GRAPH")) << pc.screen_text();
  pc.keys("a");
  ASSERT_TRUE(pc.shows("X AXIS LIMITS"));
  screenshot(pc, "axis_limits_log_18");
  pc.key(ENTER);
  ASSERT_TRUE(pc.shows("Y AXIS LIMITS"));
  pc.key(ENTER).keys("c");
  const auto axes = work_display(pc).objects[0].graph.axes;
  struct Expected {
    double minimum, maximum, major_step, minor_step;
  };
  // The log axis keeps its scale; the linear fields of either show their blanks, and so does
  // the log part of a probability axis, which draws from neither.
  const Expected expected[] = {{2, 3, 1, 0.1}, {0, 1, 1, 0.1}};
  for (int a = 0; a < 2; ++a) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(axes[a].minimum, expected[a].minimum, 1e-12);
    EXPECT_DOUBLE_EQ(axes[a].maximum, expected[a].maximum);
    EXPECT_DOUBLE_EQ(axes[a].major_step, expected[a].major_step);
    EXPECT_DOUBLE_EQ(axes[a].minor_step, expected[a].minor_step);
  }
}

TEST(TextEditor, TypedWordsAreKeptOnlyWhenAccepted) {
  Pc pc{{video_settings(18)}};  // without a mouse
  change_object(pc, 18, 0);
  ASSERT_TRUE(pc.shows("CHANGE TEXT"));
  const std::string before = work_display(pc).objects[0].text.text.bytes;
  pc.keys("w");
  EXPECT_TRUE(pc.shows("Press F6 to mark text, Esc to use menu")) << pc.screen_text();
  pc.type("AB");
  pc.key(ESC);
  EXPECT_TRUE(pc.shows("Select option or press Esc to return to edit")) << pc.screen_text();
  pc.keys("a");
  pc.keys("c");
  EXPECT_EQ(work_display(pc).objects[0].text.text.bytes, before);

  pc.keys("c").key(ENTER).keys("w");
  pc.key(END).type("!").key(ENTER);  // without a mouse Enter accepts
  pc.keys("c");
  const DisplayFile after = work_display(pc);
  const TextGrid grid = decode_text_grid(after.objects[0].text.text);
  std::string line;
  for (int k = 0; k < line_cell_count(grid, 0); ++k) {
    line += static_cast<char>(grid.cells[0][static_cast<size_t>(k)].character);
  }
  EXPECT_EQ(line, "Sample{U2}!");
}

}  // namespace

namespace {

TEST(Zoom, ARegionPickedFromRightToLeftIsShownEnlarged) {
  Pc pc{{video_settings(18), {"SAMPLE.DCF", write_display(sample_display())}}};
  start_editor(pc);
  pc.keys("fl").type("SAMPLE").key(ENTER);
  pc.keys("z");
  EXPECT_TRUE(pc.shows("ZOOM"));
  pc.keys("i");
  EXPECT_TRUE(pc.shows("Select upper left corner of zoom and press Enter"));
  pc.key(RIGHT).key(RIGHT).key(DOWN).key(ENTER);
  EXPECT_TRUE(pc.shows("Select lower right corner of zoom and press Enter"));
  pc.key(LEFT).key(LEFT).key(UP).key(ENTER);
  EXPECT_TRUE(pc.shows("Press any key when ready for zoom"));
  pc.key(ENTER);
  screenshot(pc, "zoom_in_18");
  const std::string state = pc.read_file("MV_WORK3").value_or("");
  EXPECT_NE(state.find("7.500000E+00"), std::string::npos) << state;
}

// The editor started from a home folder of its own that has everything but the renderer: every
// redraw fails.
TEST(Zoom, AStepWhoseRedrawFailsComesBackToTheZoomMenu) {
  namespace fs = std::filesystem;
  Pc pc{{video_settings(18)}};
  const fs::path home = fs::path(pc.directory()).parent_path() / "no-renderer";
  fs::create_directories(home);
  for (const fs::directory_entry& entry : fs::directory_iterator(pc_home_directory())) {
    const fs::path name = entry.path().filename();
    if (name == "MVIMAGE.PGM") continue;
    // The editor finds its home by where its own file lies: a copy, not a link.
    if (name == "GRAPH.PGM") {
      fs::copy_file(entry.path(), home / name);
    } else {
      fs::create_symlink(entry.path(), home / name);
    }
  }
  pc.start((home / "GRAPH.PGM").string());
  pc.keys("z").keys("i");
  pc.key(RIGHT).key(DOWN).key(ENTER).key(LEFT).key(UP).key(ENTER).key(ENTER);
  EXPECT_TRUE(pc.shows("MVIMAGE.PGM not found")) << pc.screen_text();
  screenshot(pc, "zoom_redraw_failed_18");
  pc.key(DOWN);  // the error gives way to the help line of the menu's second item
  EXPECT_TRUE(pc.shows("Restore zoom and pan to default full view")) << pc.screen_text();
  pc.keys("c");
  EXPECT_TRUE(pc.shows("Select option or type command letter")) << pc.screen_text();
}

TEST(Zoom, InTheTextLookTheCornerMarksCrossTheViewBoxAndEscTakesThemAway) {
  Pc pc{{video_settings(8), {"SAMPLE.DCF", write_display(sample_display())}}};
  start_editor(pc, {mode_switch(8)});
  pc.keys("fl").type("SAMPLE").key(ENTER);
  pc.keys("z");
  const std::vector<int> before = screen_pixels(pc);
  pc.keys("i").key(RIGHT).key(UP).key(ENTER);
  pc.key(LEFT).key(DOWN).key(DOWN).key(ENTER);
  ASSERT_TRUE(pc.shows("Press any key when ready for zoom"));
  screenshot(pc, "zoom_corners_8");
  // The View box of the Hercules screen, which shows the whole page small.
  const std::vector<int> marked = screen_pixels(pc);
  int inverted_in_panel = 0;
  for (int y = 260; y <= 308; ++y) {
    for (int x = 27; x <= 117; ++x) {
      const size_t at = static_cast<size_t>(y) * 720 + static_cast<size_t>(x);
      inverted_in_panel += marked[at] != before[at];
    }
  }
  EXPECT_GT(inverted_in_panel, 100) << "a row and a column for each corner in the View box";
  pc.key(ESC);
  EXPECT_EQ(changed_box(before, screen_pixels(pc)), "none") << "both marks are gone";
}

}  // namespace

namespace {

// A graph type added with nothing but the defaults, picked by its place in the ADD GRAPH menu.
struct DefaultGraphCase {
  int menu_index;
  const char* name;
  const char* data;
  int axis;
  double minimum;
  double maximum;
  double major_step;
};
constexpr DefaultGraphCase DEFAULT_GRAPHS[] = {
    // Column labels are text: their column does not make the rows missing. The bars grow from
    // the zero line, so the value axis takes 0 in.
    {1, "column", "4 2\r\nA 3\r\nB 7\r\nC 5\r\nD 12\r\n", 1, 0, 12, 2},
    {3, "histogram", "6 1\r\n1\r\n2\r\n2\r\n5\r\n8\r\n9\r\n", 0, 1, 9, 1},
    // Radii 5, 5 and 10: the radial axis runs from the centre to the largest radius.
    {8, "polar", "3 2\r\n3 4\r\n0 5\r\n-6 8\r\n", 0, 0, 10, 2},
};

TEST(AddGraph, EachTypeWithTheDefaultsIsScaledFromItsData) {
  for (const DefaultGraphCase& c : DEFAULT_GRAPHS) {
    SCOPED_TRACE(c.name);
    Pc pc{{video_settings(18), {"G.DAT", c.data}}};
    start_editor(pc);
    pc.keys("ag");
    for (int i = 0; i < c.menu_index; ++i) pc.key(DOWN);
    pc.key(ENTER);
    ASSERT_TRUE(pc.shows("DATA FILE 1"));
    pc.type("G.DAT").key(ENTER);
    pc.key(ENTER);
    screenshot(pc, std::string("add_graph_") + c.name);
    const DisplayFile display = work_display(pc);  // kept: the graph points into it
    const DisplayObject* graph = first_graph(display);
    ASSERT_NE(graph, nullptr);
    const AxisRecord& axis = graph->graph.axes[static_cast<size_t>(c.axis)];
    EXPECT_DOUBLE_EQ(axis.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(axis.maximum, c.maximum);
    EXPECT_DOUBLE_EQ(axis.major_step, c.major_step);
    if (std::string(c.name) == "polar") {
      EXPECT_DOUBLE_EQ(graph->graph.axes[1].maximum, 360);
      EXPECT_DOUBLE_EQ(graph->graph.axes[1].major_step, 30);
    }
  }
}

}  // namespace

namespace {

TEST(PieGraph, ItsOneDataFileIsPromptedAndThePrecisionIsHeldTo32) {
  Pc pc{{video_settings(18), {"PIE.DAT", "3 2\r\nA 3\r\nB 5\r\nC 2\r\n"}}};
  start_editor(pc);
  pc.keys("ag");
  for (int i = 0; i < 7; ++i) pc.key(DOWN);
  pc.key(ENTER);
  EXPECT_TRUE(pc.shows("DATA FOR PIECHART"));
  pc.type("PIE.DAT").key(ENTER).key(ENTER);
  DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  ASSERT_EQ(display.objects[0].graph.curves.size(), 1u);
  EXPECT_EQ(display.objects[0].graph.curves[0].data_spec, "C:\\PIE.DAT");

  pc.keys("c");  // the only object is picked at once
  ASSERT_TRUE(pc.shows("CHANGE GRAPH")) << pc.screen_text();
  pc.keys("o");
  EXPECT_TRUE(pc.shows("PIE CHART OPTIONS"));
  screenshot(pc, "pie_options_18");
  for (int i = 0; i < 7; ++i) pc.key(DOWN);
  pc.type("99").key(ENTER);
  pc.keys("c");
  display = work_display(pc);
  EXPECT_EQ(display.objects[0].graph.axes[0].precision, 32);
}

}  // namespace
