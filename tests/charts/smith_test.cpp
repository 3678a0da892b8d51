// The Smith chart: which pen draws which part of the grid, where the labels stand, the angle
// scale's ticks, and curve points against reflection coefficients worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "chart_fixture.h"
#include "renderer/charts/charts.h"
#include "renderer/plots/graph_types.h"

namespace {

// Each part of the chart has a pen of its own, because strokes_in picks strokes by colour alone.
// These four must differ from each other and from 12, the colour of the curve in the last test.
constexpr int AXIS = 15;
constexpr int GRID = 9;
constexpr int RESISTANCE_NUMBERS = 14;
constexpr int ANGLE_NUMBERS = 13;

// Passing 0 as the grid colour switches the resistance and reactance lines off. The number pens
// stay set, so the labels are drawn either way.
GraphPart smith_graph(int grid_colour = GRID) {
  GraphPart graph = chart_graph(GRAPH_SMITH);
  graph.header.grid_style = encode_width_colour(0, grid_colour);
  graph.header.grid_texture = -1;
  graph.axes[0].number_colour = RESISTANCE_NUMBERS;
  graph.axes[0].precision = 1;
  graph.axes[1].number_colour = ANGLE_NUMBERS;
  return graph;
}

// Normalised coordinates have the chart's centre at 0, so the rim lies at radius 0.5 and the angle
// scale just outside it.
double radius_of(PagePoint p) {
  Vec3 n = normalised_of(p);
  return std::hypot(n.x, n.y);
}

// A tick counts only if it is drawn from the inside outwards: its first point must lie on the
// inner radius and its second on the outer. The slack of 2e-4 is far below the 0.005 between the
// two tick lengths, so neither is counted as the other.
int radial_ticks(const std::vector<PaintedPath>& strokes, double inner, double outer) {
  int n = 0;
  for (const PaintedPath& p : strokes) {
    if (p.points.size() == 2 && std::fabs(radius_of(p.points[0]) - inner) < 2e-4 &&
        std::fabs(radius_of(p.points[1]) - outer) < 2e-4) {
      ++n;
    }
  }
  return n;
}

TEST(SmithChart, TheTableLinesTakeTheAxisColourAndTheCircleOfTwentyTheGridColour) {
  ChartPage chart;
  GraphState state = chart.page.state_for(smith_graph());
  draw_smith_chart(state, {});
  chart.page.save_png("smith_chart");
  std::vector<PaintedPath> grid = chart.strokes_in(GRID);
  ASSERT_EQ(grid.size(), 1u);
  ASSERT_EQ(grid[0].points.size(), 121u);
  PageRect b = bounds_of(grid[0]);
  // The circle of resistance r has its centre at r/(r+1) and the radius 1/(r+1) of the rim's. For
  // 20, with a rim of 5000 page units, that is x = 15000 + 4762 and a diameter of 476.
  EXPECT_NEAR((b.x_min + b.x_max) / 2, 15000 + 10000 * 0.5 * 20 / 21, 2);
  EXPECT_NEAR(b.x_max - b.x_min, 10000 / 21.0, 2);
  // The real axis and many short segments of the table, in the axis colour.
  std::vector<PaintedPath> axis = chart.strokes_in(AXIS);
  int real_axis = 0;
  size_t table_segments = 0;
  for (const PaintedPath& p : axis) {
    if (p.points.size() != 2) continue;
    PageRect s = bounds_of(p);
    if (near(s.x_min, 10000) && near(s.x_max, 20000) && near(s.y_min, 11000) &&
        near(s.y_max, 11000)) {
      ++real_axis;
    }
    if (radius_of(p.points[0]) < 0.5 + 1e-4 && radius_of(p.points[1]) < 0.5 + 1e-4) {
      ++table_segments;
    }
  }
  EXPECT_EQ(real_axis, 1);
  EXPECT_GT(table_segments, 300u);
}

TEST(SmithChart, WithoutGridColourOnlyTheRimScaleAndLabelsRemain) {
  ChartPage chart;
  GraphState state = chart.page.state_for(smith_graph(0));
  draw_smith_chart(state, {});
  std::vector<PaintedPath> axis = chart.strokes_in(AXIS);
  for (const PaintedPath& p : axis) {
    // The rim is a 121-point path at radius 0.5 and would fail the check below, so it is passed
    // over.
    if (p.points.size() == 121) continue;  // the rim
    EXPECT_GE(radius_of(p.points[0]), 0.51 - 5e-4) << "a grid line inside the rim";
  }
  EXPECT_FALSE(chart.strokes_in(RESISTANCE_NUMBERS).empty());
  EXPECT_FALSE(chart.strokes_in(ANGLE_NUMBERS).empty());
}

TEST(SmithChart, AngleScaleHasThirtySixMajorTicksAndMinorTicksBetween) {
  ChartPage chart;
  GraphState state = chart.page.state_for(smith_graph());
  draw_smith_chart(state, {});
  std::vector<PaintedPath> axis = chart.strokes_in(AXIS);
  EXPECT_EQ(radial_ticks(axis, 0.51, 0.52), 36);    // 180 down to -170 by 10
  // Of the 180 even degrees, 0, 90, 180 and -90 are left out, which gives 176. Multiples of 10
  // such as 20 are therefore counted here as well as among the long ticks.
  EXPECT_EQ(radial_ticks(axis, 0.51, 0.515), 176);  // every 2 degrees but the multiples of 45
  // The 0-degree label stands beyond the right end of the real axis.
  bool right_label = false;
  for (const PaintedPath& p : chart.strokes_in(ANGLE_NUMBERS)) {
    Vec3 n = normalised_of(p.points[0]);
    if (n.x > 0.52 && std::fabs(n.y) < 0.02) right_label = true;
  }
  EXPECT_TRUE(right_label);
}

TEST(SmithChart, TheLabelOfResistanceOneStandsAtTheCentre) {
  ChartPage chart;
  GraphPart graph = smith_graph();
  graph.axes[0].precision = 0;
  graph.axes[0].number_format = 1;  // integers: the labels read 0, 1, 2, 5 and 10 (and 0, 1 ...)
  GraphState state = chart.page.state_for(graph);
  draw_smith_chart(state, {});
  // The text height sets the search window, so the check follows the label size instead of a fixed
  // distance.
  const double h = state.renderer.text.text_height;
  // Glyph strokes upright along the real axis: just left of x = 0 for the label 1.
  int at_centre = 0;
  for (const PaintedPath& p : chart.strokes_in(RESISTANCE_NUMBERS)) {
    Vec3 n = normalised_of(p.points[0]);
    if (n.x <= 1e-4 && n.x >= -h - 1e-4 && n.y > 0 && n.y < 2 * h) ++at_centre;
  }
  EXPECT_GT(at_centre, 0);
}

TEST(SmithChart, CurvePointsStandAtHalfTheReflectionCoefficient) {
  ChartPage chart;
  // By hand, 1+0i gives coefficient 0, the centre at (15000, 11000). 0+1i gives i, the top of the
  // rim at (15000, 6000). 0.5+0i gives -1/3, on the real axis at x = 13333.
  const double rows[][2] = {{1, 0}, {0, 1}, {2, 1}, {0.5, -0.5}, {0.5, 0}};
  std::string data;
  for (const auto& row : rows) data += std::to_string(row[0]) + " " + std::to_string(row[1]) + "\n";
  chart.scratch.write("LOAD.DAT", data);
  GraphPart graph = smith_graph();
  graph.curves = {chart_curve("LOAD", 12, 12)};
  GraphState state = chart.page.state_for(graph);
  // The curve is drawn by this callback, which the other tests leave empty.
  draw_smith_chart(state, [](GraphState& s) { draw_curves_data_pass(s, 0, 0); });
  std::vector<PaintedPath> curve = chart.strokes_in(12);
  ASSERT_EQ(curve.size(), 1u);
  ASSERT_EQ(curve[0].points.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    std::complex<double> z{rows[i][0], rows[i][1]};
    std::complex<double> half_gamma = 0.5 * (z - 1.0) / (z + 1.0);
    EXPECT_NEAR(curve[0].points[i].x, 15000 + 10000 * half_gamma.real(), 1.5) << i;
    // The imaginary part is subtracted because page y grows downwards.
    EXPECT_NEAR(curve[0].points[i].y, 11000 - 10000 * half_gamma.imag(), 1.5) << i;
  }
}

}  // namespace
