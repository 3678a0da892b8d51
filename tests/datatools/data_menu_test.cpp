// The data tools through the real programs: GRAPH.PGM hands over to the outside programs,
// which compute, write their data files and start the editor again.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "tests/editor/editor_pc.h"

namespace {

DisplayFile graph_of(const std::string& data_spec, int graph_type = GRAPH_XY) {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  DisplayObject graph = sample_graph(9000, 12000, graph_type);
  graph.graph.curves[0].data_spec = data_spec;
  graph.graph.axes[0].maximum = 10;
  graph.graph.axes[0].major_step = 2;
  graph.graph.axes[1].maximum = 100;
  graph.graph.axes[1].major_step = 20;
  display.objects = {graph};
  return display;
}

// Lit pixels of the view, where the renderer draws.
int lit_view_pixels(const Pc& pc) {
  int lit = 0;
  for (int y = 30; y < 440; ++y)
    for (int x = 130; x < 630; ++x) lit += pc.pixel(x, y) > 0;
  return lit;
}

// Data > Formula > Curve with y = x^2 on 0..10 into SQUARE.DAT.
void enter_square_formula(Pc& pc) {
  pc.keys("dfc");
  EXPECT_TRUE(pc.shows("FORMULA FOR 2-D CURVE"));
  pc.type("y = x ^ 2").key(DOWN);
  pc.type("0").key(DOWN).type("10").key(DOWN).type("11").key(DOWN).key(DOWN);
  pc.type("SQUARE");
  save_screenshot(pc, "formula-form-filled");
  pc.key(ENTER);
}

TEST(DataFormula, AFormulaBecomesAGraphAndIsEditedAgainFromChangeGraph) {
  Pc pc{{{"PLOT.DCF", write_display(graph_of("SQUARE.DAT"))}}};
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PLOT").key(ENTER);
  enter_square_formula(pc);
  // The request had its blanks taken out, and the evaluator wrote the set and started us again.
  EXPECT_EQ(pc.read_file("MVWKFORM.TMP").value_or(""),
            "C:\\SQUARE.DAT\r\n0 0 2 1 1 1\r\n0.000000E+00 1.000000E+01 11 0\r\ny=x^2\r\n");
  const std::string data = pc.read_file("SQUARE.DAT").value_or("");
  EXPECT_NE(data.find("\\Y=x^2\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("11 2\r\n"), std::string::npos) << data;
  EXPECT_NE(data.find("10 100 \r\n"), std::string::npos) << data;
  EXPECT_TRUE(pc.running());
  // Back at the main menu, whose own help stands, not the form's hint.
  EXPECT_FALSE(pc.shows("Enter field or press F2 to edit"));
  EXPECT_TRUE(pc.shows("Select option or type command letter"));
  save_screenshot(pc, "formula-back-at-main-menu");
  pc.keys("r");
  EXPECT_GT(lit_view_pixels(pc), 500);
  save_screenshot(pc, "formula-graph");

  // CHANGE GRAPH > Formula opens the same form from the comments of the set.
  pc.keys("c").key(ENTER);
  EXPECT_TRUE(pc.shows("CHANGE GRAPH"));
  pc.keys("f");
  save_screenshot(pc, "formula-re-edit");
  EXPECT_TRUE(pc.shows("FORMULA FOR 2-D CURVE"));
  // The formula itself stands highlighted, ready to be typed over; the picture shows it.
  EXPECT_TRUE(pc.shows("11"));
  EXPECT_TRUE(pc.shows("C:\\SQUARE.DAT"));
  // A cube instead, written in place of the old set; the editor comes back to CHANGE GRAPH.
  pc.key(F2);
  for (int i = 0; i < 5; ++i) pc.key(BACKSPACE);
  pc.type("X^3").key(ENTER);
  EXPECT_TRUE(pc.shows("C:\\SQUARE.DAT already exists"));
  pc.keys("r");
  const std::string cube = pc.read_file("SQUARE.DAT").value_or("");
  EXPECT_NE(cube.find("\\Y=X^3\r\n"), std::string::npos) << cube;
  EXPECT_NE(cube.find("10 1000 \r\n"), std::string::npos) << cube;
  EXPECT_EQ(cube.find("10 100 \r\n"), std::string::npos) << "Replace deleted the old file";
  EXPECT_TRUE(pc.shows("CHANGE GRAPH"));
  EXPECT_FALSE(pc.shows("Error"));
  save_screenshot(pc, "formula-back-in-change-graph");

  // Quit takes the evaluator's request away with the other work files.
  pc.key(ESC).keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
  EXPECT_FALSE(has_work_files(pc));
}

// y = 2x + 1 on x = 0..10, with a second set after it that must not be taken instead.
std::string line_data() {
  std::string text = "11 2\r\n";
  for (int x = 0; x <= 10; ++x)
    text += std::to_string(x) + " " + std::to_string(2 * x + 1) + "\r\n";
  return text;
}

TEST(DataProcess, ARegressionIsOverlaidWithItsStatistics) {
  Pc pc{{{"PLOT.DCF", write_display(graph_of("LINE.DAT"))}, {"LINE.DAT", line_data()}}};
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PLOT").key(ENTER);
  pc.keys("dp");
  EXPECT_TRUE(pc.shows("DATA PROCESS"));
  pc.keys("r");
  pc.keys("l");
  // The only graph is taken at once; the cursor starts on the first point.
  EXPECT_TRUE(pc.shows("Select first data point with data cursor and press Enter"));
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 1 Z: 0"));
  save_screenshot(pc, "process-mark-first");
  pc.key(ENTER).key(END);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 10 Y: 21 Z: 0"));
  pc.key(ENTER);
  EXPECT_TRUE(pc.shows("LINEAR REGRESSION"));
  save_screenshot(pc, "process-regression-form");
  pc.key(DOWN).key(DOWN).key(DOWN).type("FIT").key(ENTER);
  // MVPROC fitted the marked points and the editor came back with its statistics.
  EXPECT_EQ(pc.read_file("MV_WORK4").value_or(""),
            "C:\\FIT.DAT\r\n3 4\r\n0 10 100\r\n0 10 0 10\r\n");
  EXPECT_TRUE(pc.shows("REGRESSION STATISTICS"));
  EXPECT_TRUE(pc.shows("Regression formula: y=a+b*x"));
  EXPECT_TRUE(pc.shows("  a = 1 "));
  EXPECT_TRUE(pc.shows("  b = 2 "));
  EXPECT_TRUE(pc.shows("R squared: 1 "));
  save_screenshot(pc, "process-statistics");
  // Fewer lines than the window holds: the keys that scroll leave them in place.
  pc.key(DOWN).key(END).key(PAGE_DOWN);
  EXPECT_TRUE(pc.shows("Regression formula: y=a+b*x"));
  EXPECT_TRUE(pc.shows("Press Enter to continue"));
  pc.key(ENTER);
  EXPECT_TRUE(pc.shows("OUTPUT DATA"));
  pc.keys("v");
  EXPECT_TRUE(pc.shows("REGRESSION STATISTICS"));
  pc.key(ENTER).keys("o");
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 1u);
  ASSERT_EQ(after.objects[0].graph.curves.size(), 2u);
  EXPECT_EQ(after.objects[0].graph.curves[0].data_spec, "LINE.DAT");
  EXPECT_EQ(after.objects[0].graph.curves[1].data_spec, "C:\\FIT.DAT");
  pc.keys("r");
  save_screenshot(pc, "process-overlay");
}

// Two sets: y = 2x + 1, then y = x^2, each on x = 0..10.
std::string two_sets() {
  std::string text = line_data() + "\\squares\r\n11 2\r\n";
  for (int x = 0; x <= 10; ++x) text += std::to_string(x) + " " + std::to_string(x * x) + "\r\n";
  return text;
}

// A cone z = sqrt(x^2 + y^2) on an 11 by 11 grid over -5..5.
std::string cone_grid() {
  std::string text = "\\Data format: Surface\r\n12 12\r\n0";
  for (int j = -5; j <= 5; ++j) text += " " + std::to_string(j);
  text += "\r\n";
  for (int i = -5; i <= 5; ++i) {
    text += std::to_string(i);
    for (int j = -5; j <= 5; ++j) text += " " + std::to_string(std::hypot(i, j));
    text += "\r\n";
  }
  return text;
}

struct Session {
  Pc& pc;
  // Opens the display of one graph over the data file.
  Session& open(const std::string& data_spec, int graph_type = GRAPH_XY) {
    pc.write_file("PLOT.DCF", write_display(graph_of(data_spec, graph_type)));
    start_editor(pc, {"/vga"});
    pc.keys("fl").type("PLOT").key(ENTER);
    return *this;
  }
  // The first point, then the last, with the cursor.
  Session& mark_all() {
    pc.key(ENTER).key(END).key(ENTER);
    return *this;
  }
  // Moves down to the form's output field, names it and accepts the form.
  Session& output(int field, const std::string& name) {
    for (int i = 0; i < field; ++i) pc.key(DOWN);
    pc.type(name).key(ENTER);
    return *this;
  }
};

TEST(DataProcess, InterpolationReplacesTheCurve) {
  Pc pc{{{"LINE.DAT", line_data()}}};
  Session{pc}.open("LINE.DAT");
  pc.keys("dpi");
  Session{pc}.mark_all();
  EXPECT_TRUE(pc.shows("INTERPOLATION PARAMETERS")) << pc.screen_text();
  Session{pc}.output(1, "SPLINE");
  EXPECT_TRUE(pc.shows("Processing successful"));
  const std::string spline = pc.read_file("SPLINE.DAT").value_or("");
  EXPECT_NE(spline.find("100 2\r\n"), std::string::npos) << spline;
  EXPECT_NE(spline.find("10 21 \r\n"), std::string::npos) << spline;
  pc.keys("r");
  ASSERT_EQ(work_display(pc).objects[0].graph.curves.size(), 1u);
  EXPECT_EQ(work_display(pc).objects[0].graph.curves[0].data_spec, "C:\\SPLINE.DAT");
  save_screenshot(pc, "process-interp-replace");
}

TEST(DataProcess, SmoothingTakesTheSetChosenWithTheCursor) {
  Pc pc{{{"WAVE.DAT", two_sets()}}};
  Session{pc}.open("WAVE.DAT");
  pc.keys("dpss").key(ENTER);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 1 Z: 0"));
  pc.key(PAGE_DOWN);
  EXPECT_TRUE(pc.shows("Curve: 2 X: 0 Y: 0 Z: 0"));
  save_screenshot(pc, "cursor-second-set");
  Session{pc}.mark_all();
  EXPECT_TRUE(pc.shows("SMOOTHING PARAMETERS"));
  pc.key(DOWN).type("0");
  Session{pc}.output(1, "SMOOTH");
  const std::string work = pc.read_file("MV_WORK2").value_or("");
  EXPECT_NE(work.find("10 100 \r\n"), std::string::npos)
      << "the squares, not the first set: " << work;
  EXPECT_TRUE(pc.shows("Processing successful"));
  // Degree 0 goes through the points.
  EXPECT_NE(pc.read_file("SMOOTH.DAT").value_or("").find("9 81 \r\n"), std::string::npos);
}

TEST(DataProcess, ScaleFftAndExtractRunFromTheirMenu) {
  Pc pc{{{"LINE.DAT", line_data()}}};
  Session{pc}.open("LINE.DAT");
  pc.keys("dps").key(ENTER);
  Session{pc}.mark_all();
  EXPECT_TRUE(pc.shows("SCALE/BIAS PARAMETERS"));
  pc.keys("Y").key(DOWN).key(DOWN).type("10");
  Session{pc}.output(2, "TENFOLD");
  EXPECT_TRUE(pc.shows("Processing successful"));
  EXPECT_NE(pc.read_file("TENFOLD.DAT").value_or("").find("10 210 \r\n"), std::string::npos)
      << pc.read_file("TENFOLD.DAT").value_or("");
  pc.keys("o");
  EXPECT_EQ(work_display(pc).objects[0].graph.curves.size(), 2u);

  pc.keys("dpf");
  Session{pc}.mark_all();
  EXPECT_TRUE(pc.shows("FFT PARAMETERS"));
  EXPECT_TRUE(pc.shows("11 total points marked for FFT"));
  save_screenshot(pc, "process-fft-form");
  Session{pc}.output(3, "SPECTRUM");
  EXPECT_TRUE(pc.shows("Processing successful"));
  // The plain sum of bin 0 is the sum of the values: 121.
  EXPECT_NE(pc.read_file("SPECTRUM.DAT").value_or("").find("0 121 0 \r\n"), std::string::npos)
      << pc.read_file("SPECTRUM.DAT").value_or("");
  EXPECT_FALSE(pc.read_file("MV_WORK4").has_value() &&
               pc.read_file("MV_WORK4")->find("SPECTRUM") != std::string::npos)
      << "FFT writes no parameter file";

  pc.keys("dpe");
  pc.key(ENTER).key(RIGHT).key(RIGHT).key(ENTER);
  EXPECT_TRUE(pc.shows("OUTPUT DATA FILE"));
  pc.type("PART").key(ENTER);
  EXPECT_EQ(pc.read_file("PART.DAT").value_or(""), "3 2\r\n0 1 \r\n1 3 \r\n2 5 \r\n");
}

TEST(DataProcess, ContoursAndCrossSectionsOfASurface) {
  Pc pc{{{"CONE.DAT", cone_grid()}}};
  Session{pc}.open("CONE.DAT", GRAPH_SURFACE);
  pc.keys("dpc");
  EXPECT_TRUE(pc.shows("CONTOUR PARAMETERS"));
  save_screenshot(pc, "process-contour-form");
  pc.key(DOWN).key(DOWN).type("3");
  Session{pc}.output(1, "LEVELS");
  EXPECT_TRUE(pc.shows("Processing successful"));
  const std::string levels = pc.read_file("LEVELS.DAT").value_or("");
  // Three contours of the range 0 to 7.07107 (as the form shows the largest z): at a quarter,
  // a half and three quarters of it, none at its ends. The last circle is cut by the sides of
  // the grid into four arcs.
  std::vector<std::string> drawn_levels;
  for (size_t at = levels.find("\\Contour at z="); at != std::string::npos;
       at = levels.find("\\Contour at z=", at + 1))
    drawn_levels.push_back(levels.substr(at + 14, levels.find('\r', at) - at - 14));
  EXPECT_EQ(drawn_levels, (std::vector<std::string>{"1.7677675", "3.535535", "5.3033025",
                                                    "5.3033025", "5.3033025", "5.3033025"}))
      << levels;

  // A level that only touches the corners of the grid gives no line, and says so.
  pc.keys("dpc");
  pc.type("7.07107").key(DOWN).key(DOWN);
  Session{pc}.output(1, "CORNERS");
  EXPECT_TRUE(pc.shows("No contours found between those levels")) << pc.screen_text();
  EXPECT_FALSE(pc.read_file("CORNERS.DAT").has_value());
  save_screenshot(pc, "process-contour-no-line");

  pc.keys("dpx");
  EXPECT_TRUE(pc.shows("CROSS-SECTION PARAMETERS"));
  EXPECT_TRUE(pc.shows("Value for C:"));
  save_screenshot(pc, "process-cross-section-form");
  // The default plane z = 1 meets the cone in the circle of radius 1.
  Session{pc}.output(3, "SECTION");
  EXPECT_TRUE(pc.shows("Processing successful")) << pc.screen_text();
  const std::string section = pc.read_file("SECTION.DAT").value_or("");
  EXPECT_NE(section.find("\\Cross section"), std::string::npos);

  // The levels drawn as a topograph, and the section as a curve.
  for (auto [file, text, type] : {std::tuple{"LEVELS.DAT", levels, GRAPH_TOPOGRAPH},
                                  std::tuple{"SECTION.DAT", section, GRAPH_XY}}) {
    Pc drawn{{{file, text}}};
    DisplayFile display = graph_of(file, type);
    for (AxisRecord& axis : display.objects[0].graph.axes) {
      axis.autoscale = 0;
      axis.minimum = -5;
      axis.maximum = 5;
      axis.major_step = 5;
    }
    drawn.write_file("PLOT.DCF", write_display(display));
    start_editor(drawn, {"/vga"});
    drawn.keys("fl").type("PLOT").key(ENTER).keys("r");
    EXPECT_GT(lit_view_pixels(drawn), 300) << file;
    save_screenshot(drawn, std::string("process-drawn-") + file);
  }
}

TEST(DataProcess, APaddedFftTakesTheDataTheUserChose) {
  // A parametric circle taken as x against the point, a transfer output, a histogram's bins.
  std::string circle =
      "8 2\r\n0.9 0.9\r\n0 1\r\n-0.7 0.7\r\n-1 0\r\n-0.7 -0.7\r\n0 -1\r\n"
      "0.7 -0.7\r\n1 0\r\n";
  Pc pc{{{"CIRCLE.DAT", circle}}};
  DisplayFile display = graph_of("CIRCLE.DAT", GRAPH_PARAMETRIC);
  for (AxisRecord& axis : display.objects[0].graph.axes) axis.autoscale = 0;
  pc.write_file("PLOT.DCF", write_display(display));
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PLOT").key(ENTER);
  pc.keys("dpf");
  Session{pc}.mark_all();
  EXPECT_TRUE(pc.shows("Select quadrant of curve to process"));
  pc.key(ENTER);  // X vs pt
  pc.key(DOWN).key(DOWN).type("10");
  Session{pc}.output(1, "SPECTRUM");
  std::string expected =
      "18 2\r\n0 0.9 \r\n1 0 \r\n2 -0.7 \r\n3 -1 \r\n4 -0.7 \r\n5 0 \r\n"
      "6 0.7 \r\n7 1 \r\n";
  for (int p = 8; p < 18; ++p) expected += std::to_string(p) + " 0\r\n";
  EXPECT_EQ(pc.read_file("MV_WORK2").value_or(""), expected);
  EXPECT_TRUE(pc.shows("Processing successful")) << pc.screen_text();
}

TEST(DataProcess, APaddedFftOfATransferOutputOrOfBinsTakesThem) {
  Pc pc{{{"SHAPE.DAT", "2 2\r\n-1 -2\r\n1 2\r\n"},
         {"SIGNAL.DAT", "3 2\r\n0 0.5\r\n0.5 -0.25\r\n1 -0.5\r\n"}}};
  DisplayFile display = graph_of("SHAPE.DAT", GRAPH_TRANSFER);
  display.objects[0].graph.curves.push_back(display.objects[0].graph.curves[0]);
  display.objects[0].graph.curves[1].data_spec = "SIGNAL.DAT";
  pc.write_file("PLOT.DCF", write_display(display));
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("PLOT").key(ENTER);
  pc.keys("dpf").key(PAGE_DOWN);
  Session{pc}.mark_all();
  pc.keys("o");
  pc.key(DOWN).key(DOWN).type("2");
  Session{pc}.output(1, "SPECTRUM");
  // The output is the input through y = 2x.
  EXPECT_EQ(pc.read_file("MV_WORK2").value_or(""),
            "5 2\r\n0 1 \r\n0.5 -0.5 \r\n1 -1 \r\n1.5 0\r\n2 0\r\n");
  pc.keys("q");

  Pc bins{{{"LINE.DAT", line_data()}}};
  Session{bins}.open("LINE.DAT", GRAPH_HISTO_1);
  bins.keys("dpf");
  Session{bins}.mark_all();
  bins.key(DOWN).key(DOWN).type("4");
  Session{bins}.output(1, "SPECTRUM");
  const std::string work = bins.read_file("MV_WORK2").value_or("");
  EXPECT_NE(work.find("\r\n0.05 1 \r\n0.15 0 \r\n"), std::string::npos) << work.substr(0, 80);
  // The bins have two columns: an inverse FFT needs a third.
  bins.keys("dpf");
  Session{bins}.mark_all();
  bins.key(RIGHT);
  Session{bins}.output(3, "INVERSE");
  EXPECT_TRUE(bins.shows("Need 3 columns of data for an inverse FFT")) << bins.screen_text();
}

TEST(DataProcess, DataReadByRowsCountsItsRowsForTheInverseFft) {
  struct Case {
    const char* data;
    bool refused;
  };
  const Case cases[] = {
      {"2 3\r\n0 1 2\r\n5 6 7\r\n", true},
      {"3 3\r\n0 1 2\r\n5 6 7\r\n0 0 0\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Pc pc{{{"ROWS.DAT", c.data}}};
    Session{pc}.open("ROWS.DAT/R*");
    pc.keys("dpf");
    Session{pc}.mark_all();
    EXPECT_TRUE(pc.shows("FFT PARAMETERS")) << pc.screen_text();
    pc.key(RIGHT);  // Inverse
    Session{pc}.output(3, "INVERSE");
    EXPECT_EQ(pc.shows("Need 3 columns of data for an inverse FFT"), c.refused) << pc.screen_text();
    EXPECT_EQ(pc.shows("Processing successful"), !c.refused);
  }
}

TEST(DataFormula, TheAngleUnitStartsFromTheCurveReadLast) {
  Pc pc{{{"LINE.DAT", line_data()}}};
  Session{pc}.open("LINE.DAT/RAD");
  pc.keys("dc").keys("c");
  pc.keys("dfc");
  save_screenshot(pc, "formula-form-radians");
  pc.type("y=sin(x)").key(DOWN).type("0").key(DOWN).type("1").key(DOWN).type("2");
  pc.key(DOWN).key(DOWN).type("SINE").key(ENTER);
  EXPECT_EQ(pc.read_file("MVWKFORM.TMP").value_or(""),
            "C:\\SINE.DAT\r\n0 0 2 0 1 1\r\n0.000000E+00 1.000000E+00 2 0\r\ny=sin(x)\r\n");
}

TEST(DataCursor, WalksACurveAGridAndAHistogram) {
  Pc pc{{{"LINE.DAT", line_data()}, {"CONE.DAT", cone_grid()}}};
  Session{pc}.open("LINE.DAT");
  pc.keys("r");
  const int drawn = lit_view_pixels(pc);
  pc.keys("dc");
  EXPECT_TRUE(pc.shows("Curve: 1 X: 0 Y: 1 Z: 0"));
  EXPECT_NE(lit_view_pixels(pc), drawn) << "the crosshair stands over the picture";
  pc.key(RIGHT).key(RIGHT);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 2 Y: 5 Z: 0"));
  pc.keys("+").key(RIGHT);
  EXPECT_TRUE(pc.shows("Curve: 1 X: 10 Y: 21 Z: 0")) << "a step of 10 stops at the last point";
  save_screenshot(pc, "cursor-curve");
  pc.keys("c");
  EXPECT_FALSE(pc.shows("Curve: 1"));
  EXPECT_EQ(lit_view_pixels(pc), drawn) << "the crosshair and the strip are gone again";
  pc.keys("q");

  Pc grid{{{"CONE.DAT", cone_grid()}}};
  Session{grid}.open("CONE.DAT", GRAPH_SURFACE);
  grid.keys("dc");
  EXPECT_TRUE(grid.shows("Surf: 1 X: -5 Y: -5 Z: 7.07107"));
  grid.key(UP).key(RIGHT);
  EXPECT_TRUE(grid.shows("Surf: 1 X: -4 Y: -4 Z: 5.65685")) << "Up walks y, Right walks x";
  save_screenshot(grid, "cursor-grid");

  Pc bins{{{"LINE.DAT", line_data()}}};
  Session{bins}.open("LINE.DAT", GRAPH_HISTO_1);
  // The histogram's cursor walks its bins of 0.1: bin centre and count.
  bins.keys("dc");
  EXPECT_TRUE(bins.shows("Curve: 1 V: 0.05 N: 1"));
  bins.key(RIGHT);
  EXPECT_TRUE(bins.shows("Curve: 1 V: 0.15 N: 0"));
  save_screenshot(bins, "cursor-histogram");
}

TEST(DataFailures, AHandOverFileThatCannotBeWrittenIsReportedAndTheEditorStays) {
  // A directory in the place of the request file: it cannot be written.
  Pc pc{{{"LINE.DAT", line_data()}}};
  ASSERT_EQ(mkdir(pc.path_of("MVWKFORM.TMP").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(pc.path_of("MV_WORK4").c_str(), 0700), 0);
  Session{pc}.open("LINE.DAT");
  enter_square_formula(pc);
  EXPECT_TRUE(pc.shows("Error opening MVWKFORM.TMP"));
  EXPECT_FALSE(pc.read_file("SQUARE.DAT").has_value());
  pc.key(ENTER);
  pc.keys("dpi");
  Session{pc}.mark_all().output(1, "SPLINE");
  EXPECT_TRUE(pc.shows("Error writing MV_WORK4"));
  pc.key(ENTER);
  EXPECT_TRUE(pc.running());
  EXPECT_FALSE(pc.read_file("SPLINE.DAT").has_value());
}

TEST(DataFailures, ABadFormulaLeavesTheFileAndSaysWhy) {
  Pc pc{{{"LINE.DAT", line_data()}}};
  Session{pc}.open("LINE.DAT");
  pc.keys("dfc");
  pc.type("y=x+*2").key(DOWN).type("0").key(DOWN).type("1").key(DOWN).type("5");
  pc.key(DOWN).key(DOWN).type("LINE").key(ENTER);
  EXPECT_TRUE(pc.shows("LINE.DAT already exists"));
  pc.keys("a");  // Append: the evaluator must leave the file as it found it
  EXPECT_EQ(pc.read_file("LINE.DAT").value_or(""), line_data());
  EXPECT_TRUE(pc.running());
  EXPECT_NE(pc.output().find("Error in formula y=x+*2"), std::string::npos) << pc.output();
  save_screenshot(pc, "formula-error-left-in-message-box");
}

TEST(Worksheet, TheChosenSetOpensInTheUsersProgramAndComesBack) {
  Pc pc{{{"WAVE.DAT", two_sets()}}};
  // The user's program: adds a comment line to the sheet it is given.
  const std::string program = pc.path_of("sheet.sh");
  pc.write_file("sheet.sh", "#!/bin/sh\nprintf '\\\\edited\\r\\n' >> \"$1\"\n");
  chmod(program.c_str(), 0700);
  setenv("MERIDOVA_WORKSHEET", program.c_str(), 1);
  Session{pc}.open("WAVE.DAT");
  pc.keys("wl");
  pc.key(PAGE_DOWN).key(ENTER);
  unsetenv("MERIDOVA_WORKSHEET");
  EXPECT_TRUE(pc.running());
  const std::string file = pc.read_file("WAVE.DAT").value_or("");
  EXPECT_EQ(file, two_sets() + "\\edited\r\n") << file;
  EXPECT_FALSE(pc.read_file("MVSHEET.DAT").has_value());
  EXPECT_FALSE(pc.shows("Loading spreadsheet..."));
  save_screenshot(pc, "worksheet-back");
}

TEST(Worksheet, WithNoProgramSetItSaysSo) {
  Pc pc{{{"WAVE.DAT", two_sets()}}};
  unsetenv("MERIDOVA_WORKSHEET");
  const char* visual = std::getenv("VISUAL");
  const char* editor = std::getenv("EDITOR");
  std::string saved_visual = visual ? visual : "", saved_editor = editor ? editor : "";
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  Session{pc}.open("WAVE.DAT");
  pc.keys("wb");
  if (!saved_visual.empty()) setenv("VISUAL", saved_visual.c_str(), 1);
  if (!saved_editor.empty()) setenv("EDITOR", saved_editor.c_str(), 1);
  EXPECT_TRUE(pc.running());
  // The resumed editor keeps the worksheet's word on the message line until the next key.
  EXPECT_TRUE(pc.shows("Set MERIDOVA_WORKSHEET, VISUAL or EDITOR")) << pc.output();
  EXPECT_EQ(pc.read_file("WAVE.DAT").value_or(""), two_sets());
  save_screenshot(pc, "worksheet-no-program");
  pc.key(DOWN);
  EXPECT_TRUE(pc.shows("Change the format or appearance of an object"));
}

// Memory that runs out ends an outside program as any failure does: "Insufficient memory" (or,
// for a work file larger than the editor writes, "Cannot open" before it is read), no output, the
// user's files as they were, and the editor started again with the program's resume word. Each runs
// with its address space held to 64 MiB and an input of 48 MiB. (AddressSanitizer reserves far more
// address space than that, so the sanitizer build leaves this out.)
#if !defined(__SANITIZE_ADDRESS__)
TEST(HelperMemory, EveryOutsideProgramSaysSoAndStartsTheEditorAgain) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    std::string operation;  // MV_WORK4 after the output file
    std::string resumed;
  };
  const Case cases[] = {
      {"MVSCALE.PGM", {}, "5 0\r\n0 1 0 2 0", "GRAPH.PGM continue_process\n"},
      {"MVPROC.PGM", {}, "2 0\r\n0 10 100", "GRAPH.PGM continue_process\n"},
      {"MVCNTR.PGM", {}, "0 0\r\n0 1 3", "GRAPH.PGM continue_process\n"},
      {"MVXSECTN.PGM", {}, "7 0\r\n0 0 1", "GRAPH.PGM continue_process\n"},
      {"MVFFT.PGM",
       {"MERIDOVA", "/F", "/ASON", "MV_WORK2", "C:\\OUT.DAT"},
       "1 0",
       "GRAPH.PGM continue_process\n"},
      {"MVFUNC.PGM", {"MV_WORK2"}, "", "GRAPH.PGM continue_graph\n"},
      {"MVSS.PGM", {"MERIDOVA", "MV_WORK2/1/G0/D0/R/L"}, "", "GRAPH.PGM continue_spreadsheet\n"},
  };
  const std::string big(48 << 20, '1');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Pc pc{{{"MV_WORK2", big}, {"MV_WORK4", "C:\\OUT.DAT\r\n" + c.operation + "\r\n"}}};
    std::filesystem::copy_file(GRAPH_STAND_IN, pc.path_of("GRAPH.PGM"),
                               std::filesystem::copy_options::overwrite_existing);
    std::string limited = "ulimit -v 65536 && exec '" + pc_home_directory() + "/" + c.program + "'";
    for (const std::string& argument : c.arguments) limited += " '" + argument + "'";
    pc.start("/bin/sh", {"-c", limited});
    EXPECT_EQ(pc.exit_code(), 0) << pc.output();
    // A work file far larger than the editor writes is refused before it is read.
    const bool refused = c.program != "MVSS.PGM";
    EXPECT_NE(pc.output().find(refused ? "Cannot open MV_WORK2" : "Insufficient memory"),
              std::string::npos)
        << pc.output();
    EXPECT_EQ(pc.read_file("GRAPH.RAN").value_or("(not started)"), c.resumed);
    EXPECT_FALSE(pc.read_file("OUT.DAT").has_value());
    EXPECT_EQ(pc.read_file("MV_WORK2").value_or("").size(), big.size());
  }
}
#endif

}  // namespace
