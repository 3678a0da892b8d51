// Charts of our own through the real MVIMAGE.PGM, in colour and in the two-colour mode 6: the
// picture shows the chart's colours (or lit pixels), and no error stands in the message box.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>

#include "core/display/display_io.h"
#include "core/draw/geometry.h"
#include "core/draw/plot_file.h"
#include "core/files/render_request.h"
#include "tests/driver/pc.h"
#include "tests/renderer/page_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The name goes into the trace and the picture's file name; data_name plus .DAT is the file the
// program reads.
struct Chart {
  const char* name;
  int16_t graph_type;
  const char* data_name;
  const char* data;
  std::vector<int> colours;  // display colours the colour picture must show
};

// The order matters: the plot file test further down takes the polar chart as entry 2 and the
// Smith chart as entry 3.
const Chart CHARTS[] = {
    {"pie", GRAPH_PIE, "SHARES", "North 4\nEast 3\nSouth 2\n\"Far west\" 1\n", {9, 10, 11, 12}},
    {"column", GRAPH_COLUMN, "SHARES", "North 4\nEast 3\nSouth 2\n\"Far west\" 1\n", {10, 12}},
    {"polar", GRAPH_POLAR, "RING", "1 0\n1 90\n1 180\n1 270\n1 360\n", {13}},
    {"smith", GRAPH_SMITH, "LOAD", "0.5 -5\n0.5 0\n0.5 5\n", {13}},
};

// Builds one object for any of the charts. The settings are shared, and only those that a polar or
// column graph needs different are chosen by type.
DisplayObject chart_object(const Chart& chart) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement = placed_at(15000, 10500);
  object.placement.size_x = object.placement.size_y = object.placement.size_z = 14000;
  GraphPart& graph = object.graph;
  graph.header.graph_type = chart.graph_type;
  graph.header.legend_style = 0;
  graph.header.type_option_1 = 1;  // pie labels outside; overlapping columns
  graph.header.type_option_2 = 2;  // solid slices and bars
  graph.header.show_percentages = 1;
  graph.header.grid_style = encode_width_colour(0, 7);
  graph.graph_text_1 = "2";
  for (AxisRecord& axis : graph.axes) {
    axis.minimum = 0;
    axis.maximum = 5;
    axis.major_step = 1;
    axis.minor_step = 0.5;
    axis.number_size = 120;
    axis.number_format = 0;  // category labels as text
  }
  // On a polar graph axis 1 is the angle in degrees and axis 0 the radius, 0..2, so the data's
  // radius of 1 lies halfway out.
  graph.axes[1].maximum = chart.graph_type == GRAPH_POLAR ? 360 : 5;
  graph.axes[1].major_step = chart.graph_type == GRAPH_POLAR ? 30 : 1;
  graph.axes[1].minor_step = chart.graph_type == GRAPH_POLAR ? 10 : 0.5;
  graph.axes[0].maximum = chart.graph_type == GRAPH_POLAR ? 2 : 5;
  CurveRecord curve;
  curve.data_spec = chart.graph_type == GRAPH_POLAR ? std::string(chart.data_name) + "/CYL/DEG"
                                                    : std::string(chart.data_name);
  // The column graph is outlined in 12 and filled in 10, the two colours its entry expects; the
  // polar and Smith curves are drawn in 13.
  curve.primary_colour = chart.graph_type == GRAPH_COLUMN ? 12 : 13;
  curve.secondary_colour = 10;
  graph.curves = {curve};
  return object;
}

// Full screen, so that the renderer sets the mode of the video settings itself.
RenderRequest request() {
  RenderRequest r;
  r.full_screen = 1;
  // The view and the message box divide a 640 by 480 screen between them, with the message below
  // the picture.
  r.view = {0, 0, 639, 439};
  r.message = {0, 450, 639, 479};
  // Must match the name under which the tests store the display in the machine's directory.
  r.display_work_file = "MV_WORK0";
  r.plot_file = ".";
  r.output_name = "NONE";
  return r;
}

TEST(ChartsRendered, EachChartShowsItsColoursAndNoErrorInColourAndInMode6) {
  for (const Chart& chart : CHARTS) {
    for (int mode : {18, 6}) {
      SCOPED_TRACE(std::string(chart.name) + " in mode " + std::to_string(mode));
      DisplayFile display;
      display.objects = {chart_object(chart)};
      // The machine starts with the request, the video settings whose first number is the mode,
      // the display and the chart's data.
      Pc pc{{{"MVTEMP.000", format_render_request(request()).value_or("")},
             {"MVVIDEO.INI", std::to_string(mode) + " 1.37E+00 0\n"},
             {"MV_WORK0", write_display(display)},
             {std::string(chart.data_name) + ".DAT", chart.data}}};
      fs::copy_file(GRAPH_STAND_IN, pc.path_of("GRAPH.PGM"), fs::copy_options::overwrite_existing);
      pc.start("MVIMAGE.PGM", {"MVTEMP.000"});
      ASSERT_EQ(pc.exit_code(), 0) << pc.output();
      // The picture is saved before the checks on it, so a failing chart leaves its screenshot
      // behind.
      fs::create_directories(CHARTS_SCREENSHOTS);
      EXPECT_TRUE(pc.save_png(std::string(CHARTS_SCREENSHOTS) + "/" + chart.name + "-mode" +
                              std::to_string(mode) + ".png"));
      // Shows that the mode was really taken from the video settings; the pixel counts below rely
      // on it.
      EXPECT_EQ(pc.screen().mode, mode);
      std::string text = pc.screen_text();
      EXPECT_EQ(text.find("Error"), std::string::npos) << text;
      EXPECT_EQ(text.find("No data"), std::string::npos) << text;
      // Both modes are 640 pixels wide, but mode 6 has only 200 lines.
      const int height = mode == 6 ? 200 : 480;
      std::vector<int> seen(16, 0);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 640; ++x) {
          int p = pc.pixel(x, y);
          // Leaves out values that are no index into the sixteen counters.
          if (p >= 0 && p < 16) ++seen[static_cast<size_t>(p)];
        }
      }
      if (mode == 6) {
        // With two colours the chart's own colours cannot be told apart, so every pixel that is
        // not background counts.
        int lit = 0;
        for (int c = 1; c < 16; ++c) lit += seen[static_cast<size_t>(c)];
        EXPECT_GT(lit, 500);
      } else {
        for (int c : chart.colours) EXPECT_GT(seen[static_cast<size_t>(c)], 50) << "colour " << c;
      }
    }
  }
}

// The points of the plot file's strokes in one colour, a list per stroke (device units, which
// are page units at zoom 1).
std::vector<std::vector<PagePoint>> plot_strokes_in(const std::string& bytes, int colour) {
  // Words are stored low byte first. The casts to uint8_t stop a byte above 127 from spreading its
  // sign into the high half: the bytes 98 3A (hex) give 0x3A98, which is 15000.
  auto word = [&](size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                (static_cast<uint8_t>(bytes[at + 1]) << 8));
  };
  std::vector<std::vector<PagePoint>> strokes;
  std::vector<PagePoint> path;
  // Colour 15 applies until a colour is set, and PLOT_BEGIN below goes back to it.
  int current = 15, saved = 15;
  for (size_t at = 0; at < bytes.size();) {
    auto opcode = static_cast<uint8_t>(bytes[at++]);
    // The number of words after the opcode. It has to be right for each opcode, even those ignored
    // here, or the next opcode would be read from the middle of an argument.
    int arguments = opcode == PLOT_MOVETO || opcode == PLOT_LINETO       ? 2
                    : opcode == PLOT_DISC                                ? 3
                    : opcode >= PLOT_LINE_WIDTH && opcode <= PLOT_COLOUR ? 1
                                                                         : 0;
    // A record cut short ends the reading; the strokes found so far are still returned.
    if (at + 2 * static_cast<size_t>(arguments) > bytes.size()) break;
    if (opcode == PLOT_COLOUR) current = word(at);
    if (opcode == PLOT_BEGIN) current = 15;
    if (opcode == PLOT_GSAVE) saved = current;
    if (opcode == PLOT_GRESTORE) current = saved;
    if (opcode == PLOT_MOVETO || opcode == PLOT_LINETO)
      path.push_back({1.0 * word(at), 1.0 * word(at + 2)});
    // Each of these ends the current path, but only a stroke in the wanted colour keeps it. The
    // path is cleared in every case, so filled points do not leak into the next stroke.
    if (opcode == PLOT_NEWPATH || opcode == PLOT_BEGIN || opcode == PLOT_FILL ||
        opcode == PLOT_FILL_GLYPH || opcode == PLOT_STROKE) {
      if (opcode == PLOT_STROKE && current == colour && !path.empty()) strokes.push_back(path);
      path.clear();
    }
    at += 2 * static_cast<size_t>(arguments);
  }
  return strokes;
}

// The curves of the polar and Smith charts, drawn by the real renderer into its plot file, stand
// where the data put them by the charts' own geometry, worked out here without the program's
// transforms: radius over the radial maximum on the circle of radius 0.5, and half the reflection
// coefficient (z - 1) / (z + 1).
TEST(ChartsRendered, PlotFilePointsOfPolarAndSmithCurvesAgreeWithTheirGeometry) {
  struct Case {
    const Chart* chart;
    std::vector<Vec3> expected;  // normalised
  };
  std::vector<Vec3> polar;
  for (double degrees : {0.0, 90.0, 180.0, 270.0, 360.0}) {
    double a = degrees * std::numbers::pi / 180;
    // The radius 1 of 2 is half of 0.5, so the point at 90 degrees is (0, 0.25): on a chart 14000
    // units in size, 3500 above the centre.
    polar.push_back({0.5 * (1.0 / 2.0) * std::cos(a), 0.5 * (1.0 / 2.0) * std::sin(a), 0});
  }
  std::vector<Vec3> smith;
  for (double reactance : {-5.0, 0.0, 5.0}) {
    std::complex<double> z{0.5, reactance};
    // For a reactance of 0 this is 0.5 * (-0.5 / 1.5) = -1/6, a point on the horizontal axis about
    // 2333 units left of the centre.
    std::complex<double> g = 0.5 * (z - 1.0) / (z + 1.0);
    smith.push_back({g.real(), g.imag(), 0});
  }
  for (const Case& c : {Case{&CHARTS[2], polar}, Case{&CHARTS[3], smith}}) {
    SCOPED_TRACE(c.chart->name);
    DisplayFile display;
    DisplayObject object = chart_object(*c.chart);
    display.objects = {object};
    RenderRequest plotting = request();
    // Sends the chart to a plot file under a known name, which is read back from the machine's
    // directory afterwards.
    plotting.plot_output = 1;
    plotting.plot_file = "CHART.PLT";
    Pc pc{{{"MVTEMP.000", format_render_request(plotting).value_or("")},
           {"MVVIDEO.INI", "18 1.37E+00 0\n"},
           {"MV_WORK0", write_display(display)},
           {std::string(c.chart->data_name) + ".DAT", c.chart->data}}};
    fs::copy_file(GRAPH_STAND_IN, pc.path_of("GRAPH.PGM"), fs::copy_options::overwrite_existing);
    pc.start("MVIMAGE.PGM", {"MVTEMP.000"});
    ASSERT_EQ(pc.exit_code(), 0) << pc.output();
    std::optional<std::string> plot = pc.read_file("CHART.PLT");
    ASSERT_TRUE(plot.has_value());
    std::vector<std::vector<PagePoint>> curve = plot_strokes_in(*plot, 13);
    // The whole curve must be one stroke, and nothing else on the chart may be stroked in its
    // colour.
    ASSERT_EQ(curve.size(), 1u);
    // Equal lengths are required first, as the loop below indexes both lists together.
    ASSERT_EQ(curve[0].size(), c.expected.size());
    const PlacementBlock& p = object.placement;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(curve[0][i].x, p.origin_x + p.size_x * c.expected[i].x, 1.0) << i;
      // Subtracted because page y grows downward; the tolerance of one unit covers the rounding to
      // whole numbers in the plot file.
      EXPECT_NEAR(curve[0][i].y, p.origin_y - p.size_y * c.expected[i].y, 1.0) << i;
    }
  }
}

}  // namespace
