// Polar charts and the arc path: spokes and circles counted and measured on the plot file, curve
// points checked against positions worked out from the data by hand, and axis steps that would
// never end.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart_fixture.h"
#include "renderer/charts/charts.h"
#include "renderer/plots/graph_types.h"

namespace {

constexpr int AXIS = 15;
constexpr int GRID = 9;
constexpr int NUMBERS = 14;
constexpr double PI = std::numbers::pi;

GraphPart polar_graph() {
  GraphPart graph = chart_graph(GRAPH_POLAR);
  graph.header.grid_style = encode_width_colour(0, GRID);
  graph.header.grid_texture = -1;
  AxisRecord& angle = graph.axes[1];
  angle.minimum = 0;
  angle.maximum = 360;
  angle.major_step = 30;
  angle.minor_step = 10;
  return graph;
}

double distance_from_centre(PagePoint p) {
  Vec3 n = normalised_of(p);
  return std::hypot(n.x, n.y);
}

// Straight strokes from the centre to the rim.
std::vector<double> spoke_angles(ChartPage& chart) {
  std::vector<double> angles;
  for (const PaintedPath& p : chart.paths()) {
    if (p.filled || p.points.size() != 2) continue;
    if (distance_from_centre(p.points[0]) > 1e-3) continue;
    if (std::fabs(distance_from_centre(p.points[1]) - 0.5) > 2e-4) continue;
    Vec3 end = normalised_of(p.points[1]);
    angles.push_back(std::atan2(end.y, end.x) * 180 / PI);
  }
  return angles;
}

// Circles about the centre: paths of the arc routine's 121 points, by their radius.
std::vector<double> circle_radii(const std::vector<PaintedPath>& strokes) {
  std::vector<double> radii;
  for (const PaintedPath& p : strokes) {
    if (p.points.size() == 121) radii.push_back(distance_from_centre(p.points[0]));
  }
  return radii;
}

TEST(Arc, AQuarterRunsClockwiseFromTwelveThroughThreeDegreeSteps) {
  ChartPage chart;
  GraphState state = chart.page.state_for(chart_graph(GRAPH_POLAR));
  Drawing& d = state.renderer.drawing;
  draw_arc_3d(d, state.projection, {0.1, -0.2, 0}, 0.25, 0, PI / 2);
  plot_stroke(d);
  draw_circle_at_origin(d, state.projection, 0.3);
  plot_stroke(d);
  draw_arc_3d(d, state.projection, {0, 0, 0}, 0, 0, PI);  // radius 0: nothing
  plot_stroke(d);
  std::vector<PaintedPath> paths = chart.paths();
  ASSERT_GE(paths.size(), 2u);
  const std::vector<PagePoint>& quarter = paths[0].points;
  ASSERT_EQ(quarter.size(), 31u);  // the ends and 3 .. 87 degrees
  Vec3 first = normalised_of(quarter.front());
  Vec3 last = normalised_of(quarter.back());
  EXPECT_NEAR(first.x, 0.1, 1e-4);
  EXPECT_NEAR(first.y, 0.05, 1e-4);
  EXPECT_NEAR(last.x, 0.35, 1e-4);
  EXPECT_NEAR(last.y, -0.2, 1e-4);
  for (size_t i = 1; i + 1 < quarter.size(); ++i) {
    Vec3 p = normalised_of(quarter[i]);
    double a = std::atan2(p.x - 0.1, p.y + 0.2) * 180 / PI;
    EXPECT_NEAR(a, 3.0 * static_cast<double>(i), 0.05);  // device units round
  }
  EXPECT_EQ(paths[1].points.size(), 121u);
  EXPECT_TRUE(paths.size() == 2 || paths[2].points.empty());
}

TEST(PolarChart, ThirteenSpokesFrom0To360By30AndSuppressionDropsThe360Number) {
  auto number_extent_right = [](int suppression) {
    ChartPage chart;
    GraphPart graph = polar_graph();
    graph.axes[1].number_colour = NUMBERS;
    graph.axes[1].suppression = static_cast<int16_t>(suppression);
    graph.axes[1].orientation = 1;  // upright
    GraphState state = chart.page.state_for(graph);
    draw_polar_chart(state, {});
    if (suppression == 2) chart.page.save_png("polar_grid");
    std::vector<double> angles = spoke_angles(chart);
    EXPECT_EQ(angles.size(), 13u);
    int axis_spokes = 0;
    for (const PaintedPath& p : chart.strokes_in(AXIS)) {
      if (p.points.size() == 2 && distance_from_centre(p.points[0]) < 1e-3 &&
          std::fabs(distance_from_centre(p.points[1]) - 0.5) < 2e-4) {
        ++axis_spokes;
      }
    }
    EXPECT_EQ(axis_spokes, 5);  // 0, 90, 180, 270 and 360 take the axis pen
    // The width of the numbers' glyphs right of the rim, at the 0-degree spoke.
    double right = -1e9, left = 1e9;
    for (const PaintedPath& p : chart.strokes_in(NUMBERS)) {
      for (PagePoint q : p.points) {
        Vec3 n = normalised_of(q);
        if (n.x > 0.5 && std::fabs(n.y) < 0.1) {
          right = std::max(right, n.x);
          left = std::min(left, n.x);
        }
      }
    }
    return right - left;
  };
  double both = number_extent_right(0);
  double zero_only = number_extent_right(2);
  EXPECT_GT(zero_only, 0);
  EXPECT_LT(zero_only, both * 0.75);  // "0°" alone is narrower than "360°" over it
}

// Upright numbers at 0 and 180 degrees stand beside their spokes with the middle of their
// figures on them; the degree sign, the last stroke of each, rises above.
TEST(PolarChart, UprightNumbersBesideTheLevelSpokesAreCentredOnThem) {
  ChartPage chart;
  GraphPart graph = polar_graph();
  graph.axes[1].number_colour = NUMBERS;
  graph.axes[1].suppression = 2;
  graph.axes[1].orientation = 1;
  graph.axes[1].number_size = 200;
  GraphState state = chart.page.state_for(graph);
  draw_polar_chart(state, {});
  constexpr double PIXEL = 30000.0 / 640 / 10000;  // normalised units of a 640-pixel page
  for (double side : {1.0, -1.0}) {
    std::vector<PaintedPath> number;
    for (const PaintedPath& p : chart.strokes_in(NUMBERS)) {
      Vec3 first = normalised_of(p.points.front());
      if (first.x * side > 0.5 && std::fabs(first.y) < 0.1) number.push_back(p);
    }
    ASSERT_GE(number.size(), 2u) << side;
    number.pop_back();
    double low = 1e9, high = -1e9;
    for (const PaintedPath& p : number) {
      for (PagePoint q : p.points) {
        low = std::min(low, normalised_of(q).y);
        high = std::max(high, normalised_of(q).y);
      }
    }
    EXPECT_NEAR(0.5 * (low + high), 0.0, PIXEL) << side;
  }
}

TEST(PolarChart, CirclesFromTheOutsideInNumberedTwiceButTheOuterOne) {
  ChartPage chart;
  GraphPart graph = polar_graph();
  graph.header.plot_frame_style = encode_width_colour(0, 13);
  graph.axes[0].number_colour = NUMBERS;
  GraphState state = chart.page.state_for(graph);
  draw_polar_circles(state);
  std::vector<PaintedPath> strokes;
  for (const PaintedPath& p : chart.paths()) {
    if (!p.filled) strokes.push_back(p);
  }
  std::vector<double> radii = circle_radii(strokes);
  ASSERT_EQ(radii.size(), 5u);  // 10, 8, 6, 4, 2; the circle at 0 has no size
  for (size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], 0.5 - 0.1 * i, 2e-4);
  // The outer circle takes the frame pen, the others the grid pen.
  EXPECT_EQ(circle_radii(chart.strokes_in(13)).size(), 1u);
  EXPECT_EQ(circle_radii(chart.strokes_in(GRID)).size(), 4u);
  // Numbers beside the 0- and 90-degree crossings of the inner circles only.
  int near_zero_line = 0, near_ninety_line = 0;
  bool beyond_outer = false;
  for (const PaintedPath& p : chart.strokes_in(NUMBERS)) {
    Vec3 n = normalised_of(p.points[0]);
    if (n.x > 0.5 || n.y > 0.5) beyond_outer = true;
    if (n.y < 0.1 && n.x > 0.1) ++near_zero_line;
    if (n.x < 0.1 && n.y > 0.1) ++near_ninety_line;
  }
  EXPECT_FALSE(beyond_outer);
  EXPECT_GT(near_zero_line, 0);
  EXPECT_GT(near_ninety_line, 0);
}

TEST(PolarChart, StepsThatWouldNeverEndDrawOneMark) {
  for (double step : {0.0, 1e-300, std::nan("")}) {
    ChartPage chart;
    GraphPart graph = polar_graph();
    graph.axes[0].major_step = step;
    graph.axes[0].minor_step = step;
    graph.axes[1].major_step = step;
    graph.axes[1].minor_step = step;
    GraphState state = chart.page.state_for(graph);
    draw_polar_chart(state, {});
    EXPECT_EQ(spoke_angles(chart).size(), 1u) << step;
    EXPECT_EQ(circle_radii(chart.strokes_in(GRID)).size(), 1u) << step;
  }
}

TEST(PolarChart, CurvePointsLieWhereRadiusAndAngleSayUnderTheGrid) {
  ChartPage chart;
  // Radius and angle in degrees, the X axis from 0 to 2.
  chart.scratch.write("ROSE.DAT", "1 0\n2 90\n1.5 225\n0.5 300\n");
  GraphPart graph = polar_graph();
  graph.axes[0].maximum = 2;
  graph.axes[0].major_step = 0.5;
  CurveRecord curve = chart_curve("ROSE/CYL/DEG", 12, 12);
  graph.curves = {curve};
  GraphState state = chart.page.state_for(graph);
  bool curves_drawn = false;
  draw_polar_chart(state, [&](GraphState& s) {
    curves_drawn = true;
    draw_curves_data_pass(s, 0, 0);
  });
  EXPECT_TRUE(curves_drawn);
  chart.page.save_png("polar_curve");
  std::vector<PaintedPath> curve_paths = chart.strokes_in(12);
  ASSERT_EQ(curve_paths.size(), 1u);
  const double rows[][2] = {{1, 0}, {2, 90}, {1.5, 225}, {0.5, 300}};
  ASSERT_EQ(curve_paths[0].points.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    double r = rows[i][0] / 2 * 0.5;  // X maximum 2 on the circle of radius 0.5
    double a = rows[i][1] * PI / 180;
    EXPECT_NEAR(curve_paths[0].points[i].x, 15000 + 10000 * r * std::cos(a), 1.5) << i;
    EXPECT_NEAR(curve_paths[0].points[i].y, 11000 - 10000 * r * std::sin(a), 1.5) << i;
  }
  // The curve lies under the grid: its stroke comes before the first circle's.
  std::vector<PaintedPath> all = chart.paths();
  size_t curve_at = 0, first_circle = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].colour == 12 && curve_at == 0) curve_at = i + 1;
    if (all[i].points.size() == 121 && !all[i].filled && first_circle == 0) first_circle = i + 1;
  }
  EXPECT_LT(curve_at, first_circle);
}

TEST(PolarChart, RoundingNoiseKeepsTheInnermostCircleAndItsNumber) {
  ChartPage chart;
  GraphPart graph = polar_graph();
  graph.axes[0].maximum = 0.3;  // 0.3 - 3 x 0.1 is -5.6e-17, not 0
  graph.axes[0].major_step = 0.1;
  graph.axes[0].minor_step = 0.05;
  graph.axes[0].number_colour = NUMBERS;
  GraphState state = chart.page.state_for(graph);
  draw_polar_circles(state);
  // 0.3, 0.2 and 0.1, all in the grid pen without a frame colour; 0 has no size.
  EXPECT_EQ(circle_radii(chart.strokes_in(GRID)).size(), 3u);
  // The centre's number stands beside it; the next one in starts beyond 0.1 + its distance.
  int beside_centre = 0;
  for (const PaintedPath& p : chart.strokes_in(NUMBERS)) {
    Vec3 n = normalised_of(p.points[0]);
    if (n.x > 0 && n.x < 0.1 && n.y > 0 && n.y < 0.1) ++beside_centre;
  }
  EXPECT_GT(beside_centre, 0);
}

}  // namespace
