// The one-variable histogram's outline, fills and symbols from bins of our own: the points of the
// stepped outline worked out by hand on the fixture's plot square.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart_fixture.h"
#include "renderer/charts/charts.h"
#include "renderer/plots/symbols.h"

namespace {

// Each test builds a graph part, has the chart page make a GraphState from it, sets the curve,
// runs draw_histogram on hand-made bins and reads the painted paths back by colour. Outline and
// symbols share one colour and fills have another, which is how strokes and fills are told apart.
// Axis changes go on the graph part before state_for, curve settings on the state after it. Page y
// grows downward: the plot square runs from 16000 at the bottom to 6000 at the top, so on a 0 to
// 10 axis one count is 1000 units.
constexpr int OUTLINE = 12;
constexpr int FILL = 10;

// X from 0 to 3 in bins of 1, counts on Y from 0 to 10.
GraphPart histogram_graph() {
  GraphPart graph = chart_graph(GRAPH_HISTO_1);
  graph.axes[0].maximum = 3;
  // The X axis's minor step is the bin width.
  graph.axes[0].minor_step = 1;
  return graph;
}

// Counts go in from bin 0 upward; the list must fit in counts, since the index is not checked.
HistogramBins bins_of(std::initializer_list<uint32_t> counts) {
  HistogramBins bins;
  size_t i = 0;
  for (uint32_t c : counts) bins.counts[i++] = c;
  return bins;
}

// Texture -1 strokes the outline and symbol type 0 leaves symbols out. Tests that need other
// settings overwrite them after this call.
void set_curve(GraphState& state, int area_fill = 0) {
  CurveSettings& s = state.curve.settings;
  s.primary_colour = OUTLINE;
  s.secondary_colour = FILL;
  s.curve_line_texture = -1;
  s.symbol_type = 0;
  state.normalise.area_fill = area_fill;
}

// A point is dropped only when both coordinates are near the one just kept, so a corner shared by
// two strokes counts once and the result does not depend on how the outline is split into paths.
std::vector<PagePoint> joined_points(const std::vector<PaintedPath>& paths) {
  std::vector<PagePoint> points;
  for (const PaintedPath& p : paths) {
    for (PagePoint q : p.points) {
      if (points.empty() || !near(points.back().x, q.x) || !near(points.back().y, q.y)) {
        points.push_back(q);
      }
    }
  }
  return points;
}

// The size check comes first because the loop indexes both lists; when it fails, it leaves this
// helper only, not the calling test.
void expect_points(const std::vector<PagePoint>& seen, const std::vector<PagePoint>& expected) {
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_NEAR(seen[i].x, expected[i].x, 1.5) << "point " << i;
    EXPECT_NEAR(seen[i].y, expected[i].y, 1.5) << "point " << i;
  }
}

TEST(Histogram, ThreeBinsStepUpAcrossAndDownToTheBottomAtTheAxisEnd) {
  ChartPage chart;
  GraphState state = chart.page.state_for(histogram_graph());
  set_curve(state);
  draw_histogram(state, bins_of({2, 5, 1}));
  chart.page.save_png("histogram_steps");
  const double third = 10000.0 / 3;
  // Counts 2, 5 and 1 put the tops at 16000 - 2000 = 14000, 11000 and 15000.
  expect_points(joined_points(chart.strokes_in(OUTLINE)), {{10000, 16000},
                                                           {10000, 14000},
                                                           {10000 + third, 14000},
                                                           {10000 + third, 11000},
                                                           {10000 + 2 * third, 11000},
                                                           {10000 + 2 * third, 15000},
                                                           {20000, 15000},
                                                           {20000, 16000}});
}

TEST(Histogram, CountsBeyondTheCountAxisAreCutAtItsEdges) {
  ChartPage chart;
  GraphPart graph = histogram_graph();
  graph.axes[1].minimum = 1;
  GraphState state = chart.page.state_for(graph);
  set_curve(state);
  draw_histogram(state, bins_of({0, 40, 1}));
  std::vector<PagePoint> points = joined_points(chart.strokes_in(OUTLINE));
  for (PagePoint p : points) {
    EXPECT_GE(p.y, 6000 - 1);
    EXPECT_LE(p.y, 16000 + 1);
  }
  // Bin 0 lies on the bottom, so its rise merges with the start point: point 1 is its right end
  // and point 2 the jump up to bin 1's top.
  ASSERT_GE(points.size(), 4u);
  EXPECT_NEAR(points[2].y, 6000, 1.5);   // 40 stops at the top
  EXPECT_NEAR(points[1].y, 16000, 1.5);  // 0 below the minimum stays on the bottom
}

TEST(Histogram, AreaFillsReachDownUpOrToZeroAndLeftOrRightFillNothing) {
  struct Case {
    int area_fill;
    bool fills;
    double base_y;  // page y the fills reach
  };
  const Case cases[] = {{1, true, 16000}, {4, true, 6000}, {5, true, 11000},
                        {2, false, 0},    {3, false, 0},   {0, false, 0}};
  for (const Case& c : cases) {
    ChartPage chart;
    GraphPart graph = histogram_graph();
    // With Y from -10 to 10, zero falls halfway up at 11000, which tells a fill to zero from a
    // fill to the bottom.
    graph.axes[1].minimum = -10;
    GraphState state = chart.page.state_for(graph);
    set_curve(state, c.area_fill);
    draw_histogram(state, bins_of({2, 5, 1}));
    std::vector<PaintedPath> paths = chart.paths();
    std::vector<PaintedPath> fills = chart.fills_in(FILL);
    EXPECT_EQ(fills.size(), c.fills ? 3u : 0u) << "fill " << c.area_fill;
    for (const PaintedPath& f : fills) {
      // Points 2 and 3 are the corners on the base; the first corner is not repeated to close the
      // path.
      ASSERT_EQ(f.points.size(), 4u);
      EXPECT_NEAR(f.points[2].y, c.base_y, 1.5) << "fill " << c.area_fill;
      EXPECT_NEAR(f.points[3].y, c.base_y, 1.5);
    }
    // Each bin's fill comes before the outline stroked over it.
    if (c.fills) {
      bool fill_seen = false;
      for (const PaintedPath& p : paths) {
        if (p.filled && p.colour == FILL) fill_seen = true;
        if (!p.filled && p.colour == OUTLINE) {
          EXPECT_TRUE(fill_seen);
          break;
        }
      }
    }
  }
}

TEST(Histogram, ACurveInColourZeroDrawsNothing) {
  ChartPage chart;
  GraphState state = chart.page.state_for(histogram_graph());
  set_curve(state, 1);
  // Fill and symbol are switched on too, so an empty page shows that colour 0 suppresses more than
  // the outline.
  state.curve.settings.primary_colour = 0;
  state.curve.settings.symbol_type = SYMBOL_OPEN_SQUARE;
  draw_histogram(state, bins_of({2, 5, 1}));
  EXPECT_TRUE(chart.paths().empty());
}

TEST(Histogram, SymbolsStandOnEverySecondBinTop) {
  ChartPage chart;
  GraphPart graph = histogram_graph();
  graph.axes[0].maximum = 5;
  GraphState state = chart.page.state_for(graph);
  set_curve(state);
  CurveSettings& s = state.curve.settings;
  s.curve_line_texture = 0;  // no outline: every path is a symbol
  s.symbol_type = SYMBOL_OPEN_SQUARE;
  s.symbol_spacing = 2;
  s.symbol_size = 0.02;
  draw_histogram(state, bins_of({1, 2, 3, 4, 5}));
  std::vector<double> centres;
  for (const PaintedPath& p : chart.strokes_in(OUTLINE)) {
    PageRect b = bounds_of(p);
    centres.push_back((b.x_min + b.x_max) / 2);
    // The centre is already pushed, so size() - 1 is this symbol's index: the third stands on bin
    // 4, count 5, at 11000.
    EXPECT_NEAR((b.y_min + b.y_max) / 2, 16000 - 1000 * (1 + 2 * (centres.size() - 1)), 2);
  }
  ASSERT_EQ(centres.size(), 3u);  // bins 0, 2 and 4
  // Five bins make each 2000 wide: the first middle is 11000 and every second bin adds 4000.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(centres[i], 11000 + 4000 * i, 2);
}

TEST(Histogram, ABinWidthThatCannotStepDrawsOnlyTheClosingDrop) {
  // NaN needs its own case because it compares false with everything, so a plain "width <= 0" test
  // would not catch it.
  for (double width : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    ChartPage chart;
    GraphPart graph = histogram_graph();
    graph.axes[0].minor_step = width;
    GraphState state = chart.page.state_for(graph);
    set_curve(state);
    draw_histogram(state, bins_of({2, 5, 1}));
    EXPECT_EQ(chart.strokes_in(OUTLINE).size(), 1u) << width;
  }
}

}  // namespace
