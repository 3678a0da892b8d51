// Graphs drawn by the real MVIMAGE.PGM from a display and a data file of our own, with plot
// output: the axes' lines in the plot file against positions worked out by hand, and the screen
// kept as a picture to look at.
//
// Every graph is placed with its origin at page (15000, 10000) and 12000 page units to a
// normalised unit, so its plot square runs from x 9000 to 21000 and from y 16000 (bottom) up to
// 4000; at zoom 1 a device unit is a page unit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "axes_fixture.h"
#include "core/display/display_io.h"
#include "core/files/render_request.h"
#include "core/text/stroke_font.h"
#include "core/text/text_grid.h"
#include "tests/driver/pc.h"
#include "tests/support/renderer_run.h"

namespace fs = std::filesystem;

namespace {

constexpr double ORIGIN_X = 15000;
constexpr double ORIGIN_Y = 10000;
constexpr double SIZE = 12000;

PagePoint at(double x, double y) { return {ORIGIN_X + SIZE * x, ORIGIN_Y - SIZE * y}; }

constexpr int AXIS_COLOUR = 15;
constexpr int GRID_COLOUR = 7;

PackedText title(std::string_view text, int colour) {
  TextGrid grid = cleared_text_grid();
  for (size_t i = 0; i < text.size(); ++i)
    grid.cells[0][i] = {text[i], static_cast<int16_t>(colour)};
  return encode_text_grid(grid);
}

DisplayObject graph_object(int type, std::array<double, 9> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1}) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement = {.origin_x = ORIGIN_X,
                      .origin_y = ORIGIN_Y,
                      .size_x = SIZE,
                      .size_y = SIZE,
                      .size_z = SIZE,
                      .matrix = matrix};
  GraphPart& g = object.graph;
  g.header.graph_type = static_cast<int16_t>(type);
  g.header.axis_style = encode_width_colour(0.002, AXIS_COLOUR);
  g.header.grid_style = encode_width_colour(0, GRID_COLOUR);
  g.header.plot_frame_style = encode_width_colour(0, 0);
  g.header.legend_style = encode_width_colour(0, 0);  // no legend
  for (AxisRecord& axis : g.axes) {
    axis.number_colour = 14;
    axis.number_size = 140;
    axis.label_size = 160;
    axis.number_format = 2;
    axis.precision = 1;
  }
  g.axis_titles = {title("X TITLE", 12), title("Y TITLE", 10), title("Z TITLE", 11)};
  CurveRecord curve;
  curve.data_spec = "CURVE.DAT";
  curve.primary_colour = 11;
  g.curves.push_back(curve);
  return object;
}

// A full-screen drawing sets the video mode of the settings itself.
RenderRequest plot_request(bool full_screen, int font) {
  RenderRequest request;
  request.plot_font = font;
  request.full_screen = full_screen ? 1 : 0;
  request.view = {0, 0, 639, 439};
  request.message = {0, 450, 639, 479};
  request.display_work_file = "MV_WORK0";
  request.plot_output = 1;
  request.plot_file = "AXES.PLT";
  request.output_name = "NONE";
  return request;
}

// MVIMAGE.PGM run on the display in a scratch directory, with a stand-in editor to hand back
// to; the plot file's strokes and the screen afterwards.
struct RenderedGraph {
  Pc pc;
  std::vector<StrokedPath> strokes;

  RenderedGraph(const DisplayObject& graph, const std::string& data, int mode = 18, int font = 0)
      : pc{renderer_files({{"CURVE.DAT", data}}, plot_request(mode != 18, font),
                          write_display(DisplayFile{.objects = {graph}}), mode)} {
    put_graph_stand_in(pc, GRAPH_STAND_IN);
    pc.start("MVIMAGE.PGM", {"MVTEMP.000"});
    EXPECT_EQ(pc.exit_code(), 0) << pc.output();
    EXPECT_EQ(pc.read_file("GRAPH.RAN").value_or("(not started)"), "GRAPH CONTINUE_GRAPH\n");
    std::optional<std::string> plot = pc.read_file("AXES.PLT");
    EXPECT_TRUE(plot.has_value());
    strokes = stroked_paths(parse_plot_records(plot.value_or("")));
  }

  void save(const std::string& name) {
    fs::create_directories(AXES_SCREENSHOTS);
    EXPECT_TRUE(pc.save_png(std::string(AXES_SCREENSHOTS) + "/" + name + ".png"));
  }

  // Two-point lines of the colour from a to b (either way round), within a device unit.
  int lines(int colour, PagePoint a, PagePoint b) const {
    int n = 0;
    for (const StrokedPath& s : two_point_lines(strokes, colour)) {
      auto close = [](PagePoint p, PagePoint q) {
        return std::fabs(p.x - q.x) <= 1.5 && std::fabs(p.y - q.y) <= 1.5;
      };
      if ((close(s.points[0], a) && close(s.points[1], b)) ||
          (close(s.points[0], b) && close(s.points[1], a))) {
        ++n;
      }
    }
    return n;
  }
};

std::string sine_data() {
  std::string data = "41 2\r\n";
  for (int i = 0; i <= 40; ++i) {
    double x = i * 0.25;
    data += std::to_string(x) + " " + std::to_string(std::sin(x)) + "\r\n";
  }
  return data;
}

TEST(RenderedAxes, AnXYGraphWithGridAndTitles) {
  DisplayObject graph = graph_object(GRAPH_XY);
  AxisRecord& x = graph.graph.axes[0];
  x.minimum = 0, x.maximum = 10, x.major_step = 2, x.minor_step = 1, x.precision = 0;
  AxisRecord& y = graph.graph.axes[1];
  y.minimum = -1, y.maximum = 1, y.major_step = 0.5, y.minor_step = 0.25;
  RenderedGraph rendered(graph, sine_data());
  rendered.save("rendered_xy");

  EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(-0.5, -0.5), at(0.5, -0.5)), 1);
  EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(-0.5, -0.5), at(-0.5, 0.5)), 1);
  // Major ticks of X at 0, 2, .., 10: 240 page units (2 % of the plot) long, pointing up.
  for (int v = 0; v <= 10; v += 2) {
    double nx = v / 10.0 - 0.5;
    EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(nx, -0.5), at(nx, -0.48)), 1) << v;
  }
  // Grid lines at the inner majors only: X 2..8 vertical, Y -0.5, 0, 0.5 horizontal.
  for (int v = 2; v <= 8; v += 2) {
    double nx = v / 10.0 - 0.5;
    EXPECT_EQ(rendered.lines(GRID_COLOUR, at(nx, 0.5), at(nx, -0.5)), 1) << v;
  }
  for (double v : {-0.25, 0.0, 0.25}) {
    EXPECT_EQ(rendered.lines(GRID_COLOUR, at(-0.5, v), at(0.5, v)), 1) << v;
  }
  EXPECT_EQ(two_point_lines(rendered.strokes, GRID_COLOUR).size(), 7u);
}

TEST(RenderedAxes, LogAndProbabilityScales) {
  DisplayObject graph = graph_object(GRAPH_XY);
  AxisRecord& x = graph.graph.axes[0];
  x.axis_type = 1, x.minimum = 0, x.maximum = 3, x.major_step = 1, x.number_format = 7;
  AxisRecord& y = graph.graph.axes[1];
  y.axis_type = 2, y.number_format = 5;
  std::string data = "3 2\r\n1 0.1\r\n10 50\r\n1000 99.9\r\n";
  RenderedGraph rendered(graph, data);
  rendered.save("rendered_log_probability");
  // Decades 1, 10, 100, 1000 a third of the axis apart; 1 and 1000 lie on the frame.
  for (int k = 0; k <= 3; ++k) {
    double nx = k / 3.0 - 0.5;
    EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(nx, -0.5), at(nx, -0.48)), 1) << k;
  }
  double at_20 = std::log10(20.0) / 3 - 0.5;
  EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(at_20, -0.5), at(at_20, -0.49)), 1);
  // The probability axis has 50 % in its middle, 16 major ticks and 96 minor ones.
  EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(-0.5, 0), at(-0.48, 0)), 1);
  int y_ticks = 0;
  for (const StrokedPath& s : two_point_lines(rendered.strokes, AXIS_COLOUR)) {
    PagePoint a = s.points[0], b = s.points[1];
    bool tick_of_y = std::fabs(a.x - 9000) <= 1 && std::fabs(a.y - b.y) <= 1 && b.x - a.x < 400;
    if (tick_of_y) ++y_ticks;
  }
  EXPECT_EQ(y_ticks, 16 + 96);
  // Subdecade grid lines of the log axis: 2..9 in each of three decades, and 10 and 100.
  int vertical_grid = 0;
  for (const StrokedPath& s : two_point_lines(rendered.strokes, GRID_COLOUR)) {
    if (std::fabs(s.points[0].x - s.points[1].x) <= 1) ++vertical_grid;
  }
  EXPECT_EQ(vertical_grid, 3 * 8 + 2);
}

}  // namespace

namespace {

TEST(RenderedAxes, ColumnAndBarGraphsLabelTheirCategories) {
  for (int type : {GRAPH_COLUMN, GRAPH_BAR}) {
    DisplayObject graph = graph_object(type);
    AxisRecord& category = graph.graph.axes[type == GRAPH_COLUMN ? 0 : 1];
    category.number_format = 0;
    category.number_colour = 13;
    AxisRecord& values = graph.graph.axes[type == GRAPH_COLUMN ? 1 : 0];
    values.minimum = 0, values.maximum = 8, values.major_step = 2, values.minor_step = 1;
    values.precision = 0;
    std::string data = "4 2\r\nQ1 5\r\nQ2 7\r\nQ3 3\r\nQ4 6\r\n";
    RenderedGraph rendered(graph, data);
    rendered.save(type == GRAPH_COLUMN ? "rendered_column" : "rendered_bar");
    // Four labels, each within its quarter of the category axis.
    PageRect labels{1e9, 1e9, -1e9, -1e9};
    for (const StrokedPath& s : rendered.strokes) {
      if (s.colour != 13) continue;
      for (PagePoint p : s.points) {
        labels = {std::min(labels.x_min, p.x), std::min(labels.y_min, p.y),
                  std::max(labels.x_max, p.x), std::max(labels.y_max, p.y)};
      }
    }
    if (type == GRAPH_COLUMN) {
      EXPECT_GT(labels.x_min, 9000);
      EXPECT_LT(labels.x_max, 21000);
      EXPECT_GT(labels.y_min, 16000);  // under the plot
    } else {
      EXPECT_LT(labels.x_max, 9000);  // left of the plot
      EXPECT_GT(labels.y_min, 4000);
      EXPECT_LT(labels.y_max, 16000);
    }
    // Grid lines across the value axis only, at 2, 4 and 6.
    EXPECT_EQ(two_point_lines(rendered.strokes, GRID_COLOUR).size(), 3u) << type;
  }
}

TEST(RenderedAxes, ParametricAndTransferGraphsDrawTheirArms) {
  for (int type : {GRAPH_PARAMETRIC, GRAPH_TRANSFER}) {
    DisplayObject graph = graph_object(type);
    for (AxisRecord& axis : graph.graph.axes) {
      axis.minimum = -1, axis.maximum = 1, axis.major_step = 0.5, axis.minor_step = 0.25;
    }
    std::string data = "5 3\r\n-1 -1 0\r\n-0.5 0.2 0.25\r\n0 0.5 0.5\r\n0.5 0.7 0.75\r\n1 1 1\r\n";
    RenderedGraph rendered(graph, data);
    rendered.save(type == GRAPH_PARAMETRIC ? "rendered_parametric" : "rendered_transfer");
    double s = type == GRAPH_PARAMETRIC ? 1 : -1;
    // The numbered X arm above the centre: to the right (parametric) or left (transfer).
    PagePoint from = type == GRAPH_PARAMETRIC ? at(0.05, 0.05) : at(-0.5, 0.05);
    PagePoint to = type == GRAPH_PARAMETRIC ? at(0.5, 0.05) : at(-0.05, 0.05);
    EXPECT_EQ(rendered.lines(AXIS_COLOUR, from, to), 1) << type;
    // The Y arm beside the centre, and its tick 2 % of 0.45 long.
    EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(0.05 * s, 0.05), at(0.05 * s, 0.5)), 1) << type;
  }
}

TEST(RenderedAxes, MonochromeModeSix) {
  DisplayObject graph = graph_object(GRAPH_XY);
  AxisRecord& x = graph.graph.axes[0];
  x.minimum = 0, x.maximum = 10, x.major_step = 2, x.minor_step = 1, x.precision = 0;
  AxisRecord& y = graph.graph.axes[1];
  y.minimum = -1, y.maximum = 1, y.major_step = 0.5, y.minor_step = 0.25;
  y.orientation = 1;  // upright numbers
  RenderedGraph rendered(graph, sine_data(), 6);
  rendered.save("rendered_xy_mode6");
  EXPECT_EQ(rendered.lines(AXIS_COLOUR, at(-0.5, -0.5), at(0.5, -0.5)), 1);
}

}  // namespace

namespace {

TEST(RenderedAxes, ASurfaceGraphsBoxTurnsWithTheView) {
  // Turned 30 degrees about z and tipped back, as the tests of the frame in memory.
  const std::array<double, 9> turned = {0.866, -0.25, 0.433, 0.5, 0.433, -0.75, 0, 0.866, 0.5};
  DisplayObject graph = graph_object(GRAPH_SURFACE, turned);
  for (AxisRecord& axis : graph.graph.axes) {
    axis.minimum = 0, axis.maximum = 4, axis.major_step = 1, axis.minor_step = 0.5;
    axis.precision = 0;
  }
  graph.graph.header.plot_frame_style = encode_width_colour(0, 8);
  std::string data = "5 5\r\n";
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) data += std::to_string((i * j) % 5) + (j < 4 ? " " : "\r\n");
  }
  RenderedGraph rendered(graph, data);
  rendered.save("rendered_surface");
  // The X axis along the front edge of the floor, whatever the mesh drew.
  Projection projection = projection_of(graph.placement);
  PagePoint from = project_3d(projection, {-0.5, -0.5, -0.5}).page;
  PagePoint to = project_3d(projection, {0.5, -0.5, -0.5}).page;
  EXPECT_EQ(rendered.lines(AXIS_COLOUR, {std::trunc(from.x), std::trunc(from.y)},
                           {std::trunc(to.x), std::trunc(to.y)}),
            1);
  // Grid lines on the floor and two walls: three inner values a plane and a record.
  EXPECT_EQ(two_point_lines(rendered.strokes, GRID_COLOUR).size(), 6u * 3u);
}

}  // namespace

namespace {

// One pixel of a 640-pixel-wide screen showing the whole page.
constexpr double PIXEL = 30000.0 / 640;

// The middle of the ink of each number of the colour, along x or y: every stroke goes to the
// nearest of the positions, and a position's number spans from its lowest to its highest point.
std::vector<double> ink_centres(const std::vector<StrokedPath>& strokes, int colour,
                                const std::vector<double>& positions, bool along_x) {
  std::vector<std::pair<double, double>> spans(positions.size(), {1e9, -1e9});
  for (const StrokedPath& s : strokes) {
    if (s.colour != colour) continue;
    for (PagePoint p : s.points) {
      double v = along_x ? p.x : p.y;
      size_t nearest = 0;
      for (size_t k = 1; k < positions.size(); ++k) {
        if (std::fabs(positions[k] - v) < std::fabs(positions[nearest] - v)) nearest = k;
      }
      spans[nearest] = {std::min(spans[nearest].first, v), std::max(spans[nearest].second, v)};
    }
  }
  std::vector<double> centres;
  for (auto [low, high] : spans) centres.push_back(0.5 * (low + high));
  return centres;
}

void expect_centred(const std::vector<double>& centres, const std::vector<double>& positions,
                    const std::string& what) {
  ASSERT_EQ(centres.size(), positions.size());
  for (size_t k = 0; k < positions.size(); ++k) {
    EXPECT_NEAR(centres[k], positions[k], PIXEL) << what << ", number " << k;
  }
}

// Level numbers beside an upright axis and upright numbers beside a level one stand with the
// middle of their glyphs on their ticks, in every font and at every size.
TEST(RenderedAxes, NumbersBesideTheirTicksAreCentredOnThem) {
  for (int font : {FONT_SIMPLEX, FONT_MODERN, FONT_TIMES}) {
    for (int16_t size : {80, 140, 300}) {
      std::string what = "font " + std::to_string(font) + ", " + std::to_string(size / 10) + " pt";
      DisplayObject graph = graph_object(GRAPH_XY);
      AxisRecord& x = graph.graph.axes[0];
      x.minimum = 0, x.maximum = 10, x.major_step = 2, x.minor_step = 1, x.precision = 0;
      x.orientation = 1, x.number_size = size, x.number_colour = 13;
      AxisRecord& y = graph.graph.axes[1];
      y.minimum = -1, y.maximum = 1, y.major_step = 0.5, y.minor_step = 0.25;
      y.orientation = 1, y.number_size = size;
      RenderedGraph rendered(graph, sine_data(), 18, font);
      if (font == FONT_TIMES && size == 140) rendered.save("rendered_centred_numbers");
      std::vector<double> x_ticks, y_ticks;
      for (int v = 0; v <= 10; v += 2) x_ticks.push_back(at(v / 10.0 - 0.5, 0).x);
      for (int k = 0; k <= 4; ++k) y_ticks.push_back(at(0, 0.25 * k - 0.5).y);
      expect_centred(ink_centres(rendered.strokes, 13, x_ticks, true), x_ticks, "X, " + what);
      expect_centred(ink_centres(rendered.strokes, 14, y_ticks, false), y_ticks, "Y, " + what);
    }
  }
}

// A bar graph's labels stand level beside its upright category axis, each centred on its bar.
TEST(RenderedAxes, BarLabelsAreCentredOnTheirBars) {
  DisplayObject graph = graph_object(GRAPH_BAR);
  AxisRecord& category = graph.graph.axes[1];
  category.number_format = 0, category.number_colour = 13, category.orientation = 1;
  AxisRecord& values = graph.graph.axes[0];
  values.minimum = 0, values.maximum = 8, values.major_step = 2, values.minor_step = 1;
  RenderedGraph rendered(graph, "4 2\r\nQ1 5\r\nQ2 7\r\nQ3 3\r\nQ4 6\r\n");
  // The first row at the top: slot centres at 7/8, 5/8, 3/8 and 1/8 of the axis.
  std::vector<double> slots;
  for (int i = 0; i < 4; ++i) slots.push_back(at(0, (3.5 - i) / 4 - 0.5).y);
  expect_centred(ink_centres(rendered.strokes, 13, slots, false), slots, "bar labels");
}

}  // namespace
