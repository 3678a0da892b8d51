// The data cursor through the real programs on the graphs that read their data in their own
// way: the bins of a two-variable histogram, the three quadrants of a parametric graph, a
// transfer graph's input and output, angles of cylindrical and spherical data, and the set pick
// of the spreadsheet.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/editor/editor_pc.h"

namespace {

struct AxisRange {
  double minimum, maximum, step;
};

// One graph of the type with a curve for each data field; the axes as given (X, Y, Z).
DisplayFile graph_display(int graph_type, const std::vector<std::string>& data_specs,
                          std::array<AxisRange, 3> axes) {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  DisplayObject graph = sample_graph(9000, 12000, graph_type);
  graph.graph.header.legend_style = 0;  // no legend: the picture is the plot alone
  CurveRecord curve = graph.graph.curves[0];
  graph.graph.curves.clear();
  for (const std::string& spec : data_specs) {
    curve.data_spec = spec;
    graph.graph.curves.push_back(curve);
  }
  for (size_t a = 0; a < 3; ++a) {
    AxisRecord& axis = graph.graph.axes[a];
    axis.autoscale = 0;
    axis.minimum = axes[a].minimum;
    axis.maximum = axes[a].maximum;
    axis.major_step = (axes[a].maximum - axes[a].minimum) / 2;
    axis.minor_step = axes[a].step;
  }
  display.objects = {graph};
  return display;
}

void open_display(Pc& pc, const DisplayFile& display, int mode = 18) {
  pc.write_file("PLOT.DCF", write_display(display));
  start_editor(pc, {mode_switch(mode)});
  pc.keys("fl").type("PLOT").key(ENTER);
  pc.keys("r");
}

// Pixels that differ between two pictures of the view, counted per quadrant about a centre:
// upper left, upper right, lower left, lower right.
std::array<int, 4> changed_by_quadrant(const std::vector<int>& before, const Pc& pc,
                                       ScreenPoint centre) {
  std::array<int, 4> counts{};
  // Above the readout strip.
  for (int y = 0; y < 400; ++y)
    for (int x = 128; x < 640; ++x) {
      if (pc.pixel(x, y) == before[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]) continue;
      ++counts[(y > centre.y ? 2U : 0U) + (x > centre.x ? 1U : 0U)];
    }
  return counts;
}

std::vector<int> picture(const Pc& pc) {
  std::vector<int> pixels(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] = pc.pixel(x, y);
  return pixels;
}

// The middle of the drawn graph: the middle of its lit pixels in the view.
ScreenPoint drawn_centre(const Pc& pc) {
  int x1 = 640, y1 = 480, x2 = 0, y2 = 0;
  for (int y = 25; y < 400; ++y)
    for (int x = 130; x < 630; ++x)
      if (pc.pixel(x, y) > 0) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
  return {(x1 + x2) / 2, (y1 + y2) / 2};
}

// Where the crosshair stands: the row and the column of the view that changed most against the
// picture without it.
ScreenPoint crosshair_at(const std::vector<int>& before, const Pc& pc) {
  std::array<int, 640> columns{};
  std::array<int, 400> rows{};
  for (int y = 0; y < 400; ++y)
    for (int x = 128; x < 640; ++x)
      if (pc.pixel(x, y) != before[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]) {
        ++columns[static_cast<size_t>(x)];
        ++rows[static_cast<size_t>(y)];
      }
  return {static_cast<int>(std::ranges::max_element(columns) - columns.begin()),
          static_cast<int>(std::ranges::max_element(rows) - rows.begin())};
}

TEST(DataCursor, APointOfA3DCurveInASurfaceGraphStandsAtItsHeight) {
  // One spot of a trajectory at the heights 0, 0.5, 1 and, above the Z axis, 1.5.
  Pc pc{{{"RISE.DAT", "\\Data format: Curve\r\n4 3\r\n0 0 0\r\n0 0 0.5\r\n0 0 1\r\n0 0 1.5\r\n"}}};
  DisplayFile display =
      graph_display(GRAPH_SURFACE, {"RISE.DAT"}, {{{-1, 1, 0.1}, {-1, 1, 0.1}, {0, 1, 0.1}}});
  // Turned 35 degrees about the upright axis and tipped 25 toward the viewer: heights show.
  const double ct = std::cos(35 * M_PI / 180), st = std::sin(35 * M_PI / 180);
  const double cp = std::cos(25 * M_PI / 180), sp = std::sin(25 * M_PI / 180);
  display.objects[0].placement.matrix = {ct, st * sp, -st * cp, -st, ct * sp, -ct * cp, 0, cp, sp};
  open_display(pc, display);
  const std::vector<int> drawn = picture(pc);
  pc.keys("dc");
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 0 Z: 0")) << pc.screen_text();
  std::vector<ScreenPoint> at{crosshair_at(drawn, pc)};
  for (int k = 1; k < 4; ++k) {
    pc.key(RIGHT);
    at.push_back(crosshair_at(drawn, pc));
    if (k == 2) save_screenshot(pc, "cursor-3d-curve-on-surface");
  }
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 0 Z: 1.5"));
  // The curve rises straight up the screen from the middle of the floor; the crosshair climbs
  // it step by step, and goes on past the top of the cube to the point that lies beyond it.
  for (size_t k = 1; k < at.size(); ++k) {
    EXPECT_NEAR(at[k].x, at[0].x, 1) << k;
    EXPECT_LT(at[k].y, at[k - 1].y - 40) << k;
  }
  // Back at the foot of the curve, the crosshair stands on the line drawn there.
  pc.key(HOME);
  const ScreenPoint foot = crosshair_at(drawn, pc);
  EXPECT_EQ(foot.y, at[0].y);
  EXPECT_GT(drawn[static_cast<size_t>(foot.y - 10) * 640 + static_cast<size_t>(foot.x)], 0);
}

TEST(DataCursor, APieOrAColumnGraphIsRefusedWithItsMessage) {
  for (const int type : {GRAPH_PIE, GRAPH_COLUMN}) {
    for (const char* command : {"dc", "dpe"}) {
      SCOPED_TRACE(std::to_string(type) + " " + command);
      Pc pc{{{"COLS.DAT", "2 2\r\n1 3\r\n2 5\r\n"}}};
      open_display(pc, graph_display(type, {"COLS.DAT"}, {{{0, 3, 1}, {0, 10, 1}, {0, 1, 1}}}));
      pc.keys(command);
      EXPECT_TRUE(pc.shows("Illegal graph type for data cursor")) << pc.screen_text();
      if (type == GRAPH_PIE && command[1] == 'c') save_screenshot(pc, "cursor-pie-refused");
      pc.key(ENTER);
      EXPECT_TRUE(pc.shows("Select option or type command letter"));
    }
  }
}

TEST(DataCursor, ACutSetBeepsAndItsWarningStandsUntilTheNextKey) {
  std::string data = "10000 2\r\n";
  for (int i = 0; i < 10000; ++i) data += std::to_string(i) + " 1\r\n";
  Pc pc{{{"LONG.DAT", data}}};
  open_display(pc,
               graph_display(GRAPH_XY, {"LONG.DAT"}, {{{0, 10000, 1000}, {0, 2, 1}, {0, 1, 1}}}));
  const size_t beeps = std::ranges::count(pc.output(), '\a');
  pc.keys("dc");
  EXPECT_TRUE(pc.shows("Warning! Only first 4096 of 10000 rows will be stored in mem"))
      << pc.screen_text();
  EXPECT_EQ(std::ranges::count(pc.output(), '\a'), beeps + 1);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 1 Z: 0"));
  save_screenshot(pc, "cursor-cut-set-warning");
  // The key moves the cursor, and the walk's prompt comes back in the warning's place.
  pc.key(RIGHT);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 1 Y: 1 Z: 0"));
  EXPECT_FALSE(pc.shows("Warning!"));
  EXPECT_TRUE(pc.shows("Use arrow keys to move cursor"));
  pc.key(END);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 4095 Y: 1 Z: 0"));
}

TEST(DataCursor, AFirstSetWithoutAValidPointSaysSoOnce) {
  for (const char* command : {"dc", "dpe"}) {
    SCOPED_TRACE(command);
    Pc pc{{{"GAPS.DAT", "2 2\r\n1 NaN\r\n2 NaN\r\n"}}};
    open_display(pc, graph_display(GRAPH_XY, {"GAPS.DAT"}, {{{0, 3, 1}, {0, 1, 1}, {0, 1, 1}}}));
    pc.keys(command);
    EXPECT_TRUE(pc.shows("No valid points on curve")) << pc.screen_text();
    pc.key(ENTER);
    EXPECT_FALSE(pc.shows("Cannot access first curve on graph")) << pc.screen_text();
    EXPECT_TRUE(pc.shows("Select option or type command letter"));
  }
}

TEST(DataCursor, ATwoVariableHistogramIsWalkedBinByBin) {
  // Three samples in bin (0, 0), one in bin (1, 0), two in bin (0, 2).
  Pc pc{
      {{"PAIRS.DAT", "6 2\r\n0.2 0.2\r\n0.1 0.3\r\n0.3 0.1\r\n1.2 0.1\r\n0.1 2.3\r\n0.2 1.9\r\n"}}};
  open_display(pc,
               graph_display(GRAPH_HISTO_2, {"PAIRS.DAT"}, {{{0, 4, 1}, {0, 4, 1}, {0, 4, 1}}}));
  pc.keys("dc");
  // Each node stands at the centre of its bin and counts its samples.
  EXPECT_TRUE(pc.shows("Surf: 1 V1: 0.5 V2: 0.5 N: 3")) << pc.screen_text();
  pc.key(RIGHT);
  EXPECT_TRUE(pc.shows("Surf: 1 V1: 1.5 V2: 0.5 N: 1"));
  pc.key(LEFT).key(UP).key(UP);
  EXPECT_TRUE(pc.shows("Surf: 1 V1: 0.5 V2: 2.5 N: 2"));
  save_screenshot(pc, "cursor-histogram-2");
  // The grid has one node beyond the last bin edge, as the bins round to their edges.
  pc.key(END);
  EXPECT_TRUE(pc.shows("Surf: 1 V1: 4.5 V2: 4.5 N: 0"));
  pc.keys("c");
  EXPECT_FALSE(pc.shows("Surf: 1"));
}

// A circle walked from its top right: x = cos, y = sin of 45 degrees steps, on 8 points.
std::string circle_data() {
  return "8 2\r\n0.9 0.9\r\n0 1\r\n-0.7 0.7\r\n-1 0\r\n-0.7 -0.7\r\n0 -1\r\n0.7 -0.7\r\n1 0\r\n";
}

TEST(DataCursor, AParametricPointIsMarkedInItsThreeQuadrants) {
  Pc pc{{{"CIRCLE.DAT", circle_data()}}};
  open_display(pc, graph_display(GRAPH_PARAMETRIC, {"CIRCLE.DAT"},
                                 {{{-1, 1, 0.1}, {-1, 1, 0.1}, {0, 7, 1}}}));
  const std::vector<int> drawn = picture(pc);
  const ScreenPoint centre = drawn_centre(pc);
  pc.keys("dc");
  EXPECT_TRUE(pc.shows("Curve: 1  T: 0 X: 0.9 Y: 0.9")) << pc.screen_text();
  // x against y in the upper right, y against the point in the upper left, x against the point
  // in the lower right; nothing in the lower left.
  const std::array<int, 4> marks = changed_by_quadrant(drawn, pc, centre);
  EXPECT_GT(marks[0], 10);
  EXPECT_GT(marks[1], 10);
  EXPECT_GT(marks[3], 10);
  EXPECT_EQ(marks[2], 0) << "centre " << centre.x << "," << centre.y;
  save_screenshot(pc, "cursor-parametric");
  pc.key(RIGHT).key(RIGHT);
  EXPECT_TRUE(pc.shows("Curve: 1  T: 2 X: -0.7 Y: 0.7"));
  pc.click(62, 39);  // the DATA CURSOR menu's Continue
  EXPECT_EQ(changed_by_quadrant(drawn, pc, centre), (std::array<int, 4>{0, 0, 0, 0}))
      << "the marks and the readout are gone again";
}

TEST(DataProcess, AParametricRangeIsTakenFromTheQuadrantChosen) {
  Pc pc{{{"CIRCLE.DAT", circle_data()}}};
  open_display(pc, graph_display(GRAPH_PARAMETRIC, {"CIRCLE.DAT"},
                                 {{{-1, 1, 0.1}, {-1, 1, 0.1}, {0, 7, 1}}}));
  // Each choice by its place in the menu; "X vs pt" and "X vs Y" share their letter.
  struct Case {
    int downs;
    const char* output;
    const char* expected;
  };
  const Case cases[] = {
      {0, "XPT", "3 2\r\n0 0.9 \r\n1 0 \r\n2 -0.7 \r\n"},
      {1, "YPT", "3 2\r\n0 0.9 \r\n1 1 \r\n2 0.7 \r\n"},
      {2, "XY", "3 2\r\n0.9 0.9 \r\n0 1 \r\n-0.7 0.7 \r\n"},
  };
  for (const Case& c : cases) {
    pc.keys("dpe");
    pc.key(ENTER).key(RIGHT).key(RIGHT).key(ENTER);
    EXPECT_TRUE(pc.shows("Select quadrant of curve to process"));
    if (c.downs == 2) save_screenshot(pc, "parametric-quadrant-menu");
    for (int d = 0; d < c.downs; ++d) pc.key(DOWN);
    pc.key(ENTER);
    EXPECT_TRUE(pc.shows("OUTPUT DATA FILE"));
    pc.type(c.output).key(ENTER);
    EXPECT_EQ(pc.read_file(std::string(c.output) + ".DAT").value_or(""), c.expected) << c.output;
  }
  // A quadrant's rows are no longer the file's columns: an inverse FFT is refused.
  pc.keys("dpf");
  pc.key(ENTER).key(END).key(ENTER).keys("y");
  pc.key(RIGHT).key(DOWN).key(DOWN).key(DOWN).type("SPECTRUM").key(ENTER);
  EXPECT_TRUE(pc.shows("Need 3 columns of data for an inverse FFT")) << pc.screen_text();
}

// A transfer graph: the characteristic curve y = 2x, then an input signal over time.
std::vector<PcFile> transfer_files() {
  return {{"SHAPE.DAT", "2 2\r\n-1 -2\r\n1 2\r\n"},
          {"SIGNAL.DAT", "3 2\r\n0 0.5\r\n0.5 -0.25\r\n1 -0.5\r\n"}};
}
DisplayFile transfer_display() {
  return graph_display(GRAPH_TRANSFER, {"SHAPE.DAT", "SIGNAL.DAT"},
                       {{{-1, 1, 0.1}, {-2, 2, 0.1}, {0, 1, 0.1}}});
}

TEST(DataCursor, ATransferInputShowsItsOutputAndIsMarkedInThreeQuadrants) {
  Pc pc{transfer_files()};
  open_display(pc, transfer_display());
  const std::vector<int> drawn = picture(pc);
  const ScreenPoint centre = drawn_centre(pc);
  pc.keys("dc");
  EXPECT_TRUE(pc.shows("Curve: 1 Vi: -1 Vo: -2")) << pc.screen_text();
  pc.key(PAGE_DOWN);
  // The output is the characteristic curve's value at the input.
  EXPECT_TRUE(pc.shows("Curve: 2 T: 0 Vi: 0.5 Vo: 1")) << pc.screen_text();
  const std::array<int, 4> marks = changed_by_quadrant(drawn, pc, centre);
  EXPECT_GT(marks[0], 10) << "on the characteristic curve";
  EXPECT_GT(marks[2], 10) << "on the input";
  EXPECT_GT(marks[1], 10) << "on the output";
  save_screenshot(pc, "cursor-transfer-input");
  pc.key(RIGHT);
  EXPECT_TRUE(pc.shows("Curve: 2 T: 0.5 Vi: -0.25 Vo: -0.5"));
}

TEST(DataProcess, ATransferInputIsTakenAsInputOrOutput) {
  Pc pc{transfer_files()};
  open_display(pc, transfer_display());
  for (const char* choice : {"o", "i"}) {
    pc.keys("dpe");
    pc.key(PAGE_DOWN).key(ENTER).key(END).key(ENTER);
    EXPECT_TRUE(pc.shows("TRANSFER DATA")) << pc.screen_text();
    EXPECT_TRUE(pc.shows("Select curve"));
    save_screenshot(pc, "transfer-curve-menu");
    pc.keys(choice);
    pc.type(choice[0] == 'o' ? "OUT" : "IN").key(ENTER);
  }
  EXPECT_EQ(pc.read_file("OUT.DAT").value_or(""), "3 2\r\n0 1 \r\n0.5 -0.5 \r\n1 -1 \r\n");
  EXPECT_EQ(pc.read_file("IN.DAT").value_or(""), "3 2\r\n0 0.5 \r\n0.5 -0.25 \r\n1 -0.5 \r\n");
  // The characteristic curve itself is marked without the question.
  pc.keys("dpe");
  pc.key(ENTER).key(END).key(ENTER);
  EXPECT_TRUE(pc.shows("OUTPUT DATA FILE"));
  pc.type("SHAPE2").key(ENTER);
  EXPECT_EQ(pc.read_file("SHAPE2.DAT").value_or(""), "2 2\r\n-1 -2 \r\n1 2 \r\n");
}

TEST(DataCursor, AnEyeDiagramFoldsThePointIntoItsPeriod) {
  Pc pc{
      {{"BITS.DAT", "8 2\r\n0 0\r\n0.5 1\r\n1 0\r\n1.5 -1\r\n2 0\r\n2.5 1\r\n3 0\r\n3.5 -1\r\n"}}};
  DisplayFile display =
      graph_display(GRAPH_EYE, {"BITS.DAT"}, {{{0, 2, 0.1}, {-1, 1, 0.1}, {0, 1, 0.1}}});
  display.objects[0].graph.graph_text_1 = "1";  // the data period
  open_display(pc, display);
  pc.keys("dc").key(RIGHT);
  EXPECT_TRUE(pc.shows("Curve: 1 T: 0.5 X: 1"));
  const std::vector<int> first_period = picture(pc);
  pc.key(RIGHT).key(RIGHT).key(RIGHT);
  const std::vector<int> past_the_period = picture(pc);
  pc.key(RIGHT);
  EXPECT_TRUE(pc.shows("Curve: 1 T: 2.5 X: 1"));
  // Two periods on, the crosshair stands where it stood; between them it did not.
  EXPECT_EQ(changed_by_quadrant(first_period, pc, {0, 0}), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_NE(changed_by_quadrant(past_the_period, pc, {0, 0}), (std::array<int, 4>{0, 0, 0, 0}));
  save_screenshot(pc, "cursor-eye");
}

TEST(DataCursor, CylindricalAndSphericalDataNameTheirAngles) {
  struct Case {
    const char* field;
    std::string readout;
  };
  const Case cases[] = {
      {"RING.DAT", "X: 1 Y: 30 Z: 0"},
      {"RING.DAT/C", "R: 1 \xE9: 30 Z: 0"},
      {"RING.DAT/S", "R: 1 \xE9: 30 \xE8: 0"},
  };
  for (const Case& c : cases) {
    Pc pc{{{"RING.DAT", "2 2\r\n1 30\r\n1 60\r\n"}}};
    open_display(pc,
                 graph_display(GRAPH_XY, {c.field}, {{{-1, 1, 0.1}, {-1, 1, 0.1}, {-1, 1, 0.1}}}));
    pc.keys("dc");
    EXPECT_TRUE(pc.shows("Curve: 1 " + c.readout)) << c.field << "\n" << pc.screen_text();
    if (c.field == std::string("RING.DAT/S")) save_screenshot(pc, "cursor-spherical");
  }
}

// The user's worksheet program: adds a comment line to the sheet it is given.
void use_editing_worksheet(Pc& pc) {
  const std::string program = pc.path_of("sheet.sh");
  pc.write_file("sheet.sh", "#!/bin/sh\nprintf '\\\\edited\\r\\n' >> \"$1\"\n");
  chmod(program.c_str(), 0700);
  setenv("MERIDOVA_WORKSHEET", program.c_str(), 1);
}

TEST(Worksheet, TabAndShiftTabStepThroughTheSets) {
  const std::string sets =
      "2 2\r\n0 1\r\n1 2\r\n\\second\r\n2 2\r\n0 4\r\n1 5\r\n"
      "\\third\r\n2 2\r\n0 7\r\n1 8\r\n";
  Pc pc{{{"SETS.DAT", sets}}};
  use_editing_worksheet(pc);
  open_display(pc, graph_display(GRAPH_XY, {"SETS.DAT"}, {{{0, 1, 0.1}, {0, 10, 1}, {0, 1, 0.1}}}));
  pc.keys("wl");
  EXPECT_TRUE(pc.shows("Select data to initialize spreadsheet"));
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 1 Z: 0"));
  pc.key(TAB);
  EXPECT_TRUE(pc.shows("Curve: 2 X: 0 Y: 4 Z: 0"));
  pc.key(TAB).key(TAB);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 1 Z: 0")) << "the last set wraps to the first";
  pc.key(SHIFT_TAB).key(SHIFT_TAB);
  EXPECT_TRUE(pc.shows("Curve: 2 X: 0 Y: 4 Z: 0"));
  EXPECT_TRUE(pc.shows("Select data to initialize spreadsheet")) << "the prompt stays";
  save_screenshot(pc, "worksheet-set-pick");
  pc.key(ENTER);
  unsetenv("MERIDOVA_WORKSHEET");
  EXPECT_TRUE(pc.running());
  // The second set went to the user's program and came back edited in its place.
  EXPECT_EQ(pc.read_file("SETS.DAT").value_or(""),
            "2 2\r\n0 1\r\n1 2\r\n\\second\r\n2 2\r\n0 4\r\n1 5\r\n\\edited\r\n"
            "\\third\r\n2 2\r\n0 7\r\n1 8\r\n");
}

TEST(Worksheet, ColumnAndPieGraphsOpenTheirFirstCurveWithoutTheCursor) {
  const std::string sets = "2 2\r\n1 3\r\n2 5\r\n\\later\r\n2 2\r\n1 4\r\n2 6\r\n";
  for (const int type : {GRAPH_COLUMN, GRAPH_PIE}) {
    SCOPED_TRACE(type);
    Pc pc{{{"COLS.DAT", sets}}};
    use_editing_worksheet(pc);
    open_display(pc, graph_display(type, {"COLS.DAT"}, {{{0, 3, 1}, {0, 10, 1}, {0, 1, 1}}}));
    pc.keys("wl");
    unsetenv("MERIDOVA_WORKSHEET");
    EXPECT_TRUE(pc.running());
    EXPECT_EQ(pc.read_file("COLS.DAT").value_or(""),
              "2 2\r\n1 3\r\n2 5\r\n\\edited\r\n\\later\r\n2 2\r\n1 4\r\n2 6\r\n");
    if (type == GRAPH_PIE) save_screenshot(pc, "worksheet-pie-back");
  }

  // Its first curve without a data file: nothing to take.
  Pc empty{{}};
  open_display(empty, graph_display(GRAPH_COLUMN, {""}, {{{0, 3, 1}, {0, 10, 1}, {0, 1, 1}}}));
  empty.keys("wl");
  EXPECT_TRUE(empty.shows("No data on graph"));
}

TEST(Worksheet, ATransferOutputGoesToTheSheetInAFileOfItsOwn) {
  Pc pc{transfer_files()};
  use_editing_worksheet(pc);
  open_display(pc, transfer_display());
  pc.keys("wl").key(PAGE_DOWN).key(ENTER);
  EXPECT_TRUE(pc.shows("TRANSFER DATA"));
  pc.keys("o");
  EXPECT_TRUE(pc.shows("OUTPUT DATA FILE"));
  pc.type("SHEET").key(ENTER);
  unsetenv("MERIDOVA_WORKSHEET");
  EXPECT_TRUE(pc.running());
  EXPECT_EQ(pc.read_file("SHEET.DAT").value_or(""),
            "3 2\r\n0 1 \r\n0.5 -0.5 \r\n1 -1 \r\n\\edited\r\n");
  EXPECT_EQ(pc.read_file("SIGNAL.DAT").value_or(""), transfer_files()[1].contents)
      << "the input stays as it was";
}

}  // namespace
