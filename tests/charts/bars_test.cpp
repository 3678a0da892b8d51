// Column and bar graphs drawn by their driver from data files of our own, and single bars with
// each fill pattern: bar rectangles, hatch directions and spacing, the zero line, value labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart_fixture.h"
#include "core/data/block_store.h"
#include "core/data/curve_options.h"
#include "renderer/charts/charts.h"
#include "renderer/plots/graph_types.h"

namespace {

// The two colours differ because strokes_in separates a bar's outline from its hatch lines by
// colour alone.
constexpr int EDGE = 12;
constexpr int FILL = 10;

// The bar outlines of one colour (closed paths), left to right or top to bottom by the caller.
std::vector<PageRect> bar_outlines(ChartPage& chart, int colour) {
  std::vector<PageRect> bars;
  for (const PaintedPath& p : chart.strokes_in(colour)) {
    // The number of points is the whole test: two-point lines such as hatching and the zero line
    // drop out, but a label stroke of four or more points in the same colour would pass as a bar.
    if (p.points.size() >= 4) bars.push_back(bounds_of(p));
  }
  return bars;
}

// Starts from chart_graph, so every axis runs 0..10. The first type option carries the arrangement
// of the series (adjacent, overlapping, stacked) and the second the fill style.
GraphPart bar_graph(int type, int bar_type, int fill, std::vector<CurveRecord> curves) {
  GraphPart graph = chart_graph(type);
  graph.header.type_option_1 = static_cast<int16_t>(bar_type);
  graph.header.type_option_2 = static_cast<int16_t>(fill);
  graph.curves = std::move(curves);
  return graph;
}

// The direction of a hatch line on the page: rising to the right is up the page (y falls).
enum Direction { RISING, FALLING, VERTICAL, HORIZONTAL };
// Needs a path of at least two points. The near-vertical case is tested first, which also keeps dx
// away from zero in the division below. A line from (13000, 14000) to (14000, 13000) gives -1000 /
// 1000 = -1 and is RISING; drawn from its other end both differences change sign and the answer
// stays the same.
Direction direction_of(const PaintedPath& line) {
  double dx = line.points[1].x - line.points[0].x;
  double dy = line.points[1].y - line.points[0].y;
  if (std::fabs(dx) < 1) return VERTICAL;
  if (std::fabs(dy) < 1) return HORIZONTAL;
  return (dy / dx < 0) ? RISING : FALLING;
}

// The result is indexed by Direction, so its order is rising, falling, vertical, horizontal. Paths
// that are not plain two-point lines are left out of the count.
std::vector<int> direction_counts(const std::vector<PaintedPath>& lines) {
  std::vector<int> counts(4, 0);
  for (const PaintedPath& line : lines) {
    if (line.points.size() == 2) ++counts[direction_of(line)];
  }
  return counts;
}

TEST(PatternBar, EachPatternHatchesInItsDirectionsInsideTheBar) {
  struct Case {
    int pattern;
    std::vector<int> counts_seen;  // rising, falling, vertical, horizontal: 0 none, 1 some
  };
  const Case cases[] = {{PATTERN_NONE, {0, 0, 0, 0}},      {PATTERN_RISING, {1, 0, 0, 0}},
                        {PATTERN_FALLING, {0, 1, 0, 0}},   {PATTERN_CROSS, {1, 1, 0, 0}},
                        {PATTERN_GRID, {0, 0, 1, 1}},      {PATTERN_VERTICAL, {0, 0, 1, 0}},
                        {PATTERN_HORIZONTAL, {0, 0, 0, 1}}};
  for (const Case& c : cases) {
    // Each pattern gets a fresh page, otherwise the strokes of the patterns before it would be
    // counted again.
    ChartPage chart;
    GraphState state = chart.page.state_for(chart_graph(GRAPH_COLUMN));
    // The corners are normalised, with 0 at the middle of the plot square (15000, 11000) and y
    // upward: x -0.2..0.1 becomes 13000..16000 and y -0.3..0.2 becomes 14000..9000, the limits
    // checked below.
    draw_pattern_bar(state.renderer.drawing, state.projection, {-0.2, -0.3, 0.1, 0.2}, c.pattern,
                     EDGE, FILL, BAR_HATCH_SPACING);
    std::vector<PaintedPath> hatch = chart.strokes_in(FILL);
    std::vector<int> counts = direction_counts(hatch);
    for (int d = 0; d < 4; ++d) {
      // Compares presence and not the number of lines, which depends on the bar's size and the
      // spacing.
      EXPECT_EQ(counts[static_cast<size_t>(d)] > 0, c.counts_seen[static_cast<size_t>(d)] == 1)
          << "pattern " << c.pattern << " direction " << d;
    }
    for (const PaintedPath& line : hatch) {
      PageRect b = bounds_of(line);
      // One page unit of slack allows for rounding at the bar's edges.
      EXPECT_GE(b.x_min, 13000 - 1);
      EXPECT_LE(b.x_max, 16000 + 1);
      EXPECT_GE(b.y_min, 9000 - 1);
      EXPECT_LE(b.y_max, 14000 + 1);
    }
    // Every pattern but the solid one clears the bar to colour 0 first.
    EXPECT_EQ(chart.fills_in(0).size(), 1u) << "pattern " << c.pattern;
    EXPECT_EQ(chart.strokes_in(EDGE).size(), 1u);
  }
}

TEST(PatternBar, HatchLinesStandOneFortiethOfTheShorterSideApart) {
  ChartPage chart;
  GraphState state = chart.page.state_for(chart_graph(GRAPH_COLUMN));
  // The bar covers the whole plot square, 10000 units each way, so a fortieth is 250 units and the
  // first vertical line inside the left edge stands at 10250.
  draw_pattern_bar(state.renderer.drawing, state.projection, {-0.5, -0.5, 0.5, 0.5}, PATTERN_GRID,
                   EDGE, FILL, BAR_HATCH_SPACING);
  std::vector<double> xs;
  for (const PaintedPath& line : chart.strokes_in(FILL)) {
    // The grid also has horizontal lines; these are skipped, since their x says nothing about the
    // spacing.
    if (direction_of(line) == VERTICAL) xs.push_back(line.points[0].x);
  }
  // 1 / 0.025 = 40 cells: 39 lines inside (a 40th would lie on the right edge, by rounding).
  ASSERT_GE(xs.size(), 39u);
  // Sorting frees the test from the order in which the lines are drawn.
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs.front(), 10250, 1.5);
  // Stops after 39 lines, so that a fortieth line on the right edge, if there is one, is not
  // measured.
  for (size_t i = 1; i < 39; ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 250, 1.5);
}

TEST(PatternBar, SolidIsFilledInTheFillColourAndOutlinedInTheEdgeColour) {
  ChartPage chart;
  GraphState state = chart.page.state_for(chart_graph(GRAPH_COLUMN));
  // The corners come in the opposite order, larger values first. The painted rectangle must still
  // be 13000..16000 by 9000..14000, so the bar may not depend on which corner is given first.
  draw_pattern_bar(state.renderer.drawing, state.projection, {0.1, 0.2, -0.2, -0.3}, PATTERN_SOLID,
                   EDGE, FILL, BAR_HATCH_SPACING);
  ASSERT_EQ(chart.fills_in(FILL).size(), 1u);
  PageRect fill = bounds_of(chart.fills_in(FILL)[0]);
  EXPECT_NEAR(fill.x_min, 13000, 1.5);
  EXPECT_NEAR(fill.x_max, 16000, 1.5);
  EXPECT_NEAR(fill.y_min, 9000, 1.5);
  EXPECT_NEAR(fill.y_max, 14000, 1.5);
  EXPECT_EQ(chart.strokes_in(EDGE).size(), 1u);
  // A solid bar has no hatching, so the fill colour may appear in the fill alone.
  EXPECT_TRUE(chart.strokes_in(FILL).empty());
}

TEST(PatternBar, ALegendSampleStartsFromAFreshPenWhateverTheTextLeft) {
  // Called straight after the text before it, the fill sample resets the pen first, so that the
  // plot file's sample is drawn alike whoever calls it: solid, in the first curve's line width.
  ChartPage chart;
  GraphPart graph = bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_SOLID,
                              {chart_curve("A", EDGE, FILL), chart_curve("B", 3, 4)});
  GraphState state = chart.page.state_for(graph);
  Renderer& r = state.renderer;
  // The sample function is handed the renderer and not the graph state, so the projection has to
  // be put into the renderer before the call.
  r.projection = state.projection;
  // These two calls play the text drawn before the sample. Neither curve uses colour 9, so its
  // record marks in the plot file where the sample's own records are about to begin.
  plot_set_colour(r.drawing, 9);
  plot_set_line_width(r.drawing, 40);
  // Index 1 picks curve B, hence the outline in colour 3 and the fill in colour 4 expected below.
  draw_bar_legend_sample(r, graph, 1, {-0.2, -0.3, 0.1, 0.2});

  const std::vector<PlotRecord> records = chart.page.records();
  const auto after_text = std::find_if(records.begin(), records.end(), [](const PlotRecord& p) {
    return p.opcode == PLOT_COLOUR && p.arguments == std::vector<int>{9};
  });
  ASSERT_NE(after_text, records.end());
  // Makes sure that the marker and two records after it exist before they are indexed.
  ASSERT_GE(records.end() - after_text, 3);
  // This is still the width of 40 set above; the PLOT_BEGIN that follows it is the first record of
  // the sample itself.
  EXPECT_EQ(after_text[1].opcode, PLOT_LINE_WIDTH);
  EXPECT_EQ(after_text[2].opcode, PLOT_BEGIN);
  const std::vector<PaintedPath> edges = chart.strokes_in(3);
  ASSERT_EQ(edges.size(), 1u);
  // A width of 40 here would mean that the pen of the text had carried over into the sample.
  EXPECT_EQ(edges[0].width, 0);
  EXPECT_EQ(edges[0].dash, -1);
  EXPECT_EQ(chart.fills_in(4).size(), 1u);
}

TEST(PatternBar, AFrameSqueezedFlatIsOutlinedWithoutEndlessHatching) {
  ChartPage chart;
  GraphState state = chart.page.state_for(chart_graph(GRAPH_COLUMN));
  // The height is positive but next to nothing. A hatch step derived from it would be too small to
  // move a coordinate at all, and a loop advancing by that step would never end: the test would
  // hang, not fail.
  state.projection.size_y = 1e-300;
  draw_pattern_bar(state.renderer.drawing, state.projection, {-0.5, -0.5, 0.5, 0.5}, PATTERN_CROSS,
                   EDGE, FILL, BAR_HATCH_SPACING);
  EXPECT_EQ(chart.strokes_in(EDGE).size(), 1u);
}

// GoogleTest builds a new object for each test, so every test starts with its own empty page and
// scratch directory.
class BarGraph : public testing::Test {
 protected:
  ChartPage chart;
  // The data files must be in the scratch directory before this is called. The state is dropped on
  // return; what was drawn is read back through chart.
  void draw(const GraphPart& graph) {
    GraphState state = chart.page.state_for(graph);
    draw_bar_graph(state);
  }
};

TEST_F(BarGraph, OneCurveOfFourCategoriesCentresEachColumnInItsQuarter) {
  chart.scratch.write("FOUR.DAT", "A 2\nB 4\nC 6\nD 8\n");
  draw(bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_BLANK, {chart_curve("FOUR", EDGE, FILL)}));
  std::vector<PageRect> bars = bar_outlines(chart, EDGE);
  ASSERT_EQ(bars.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Four categories share 10000 units, 2500 each, so the second column (i = 1) is centred at
    // 13750. Each column takes 0.65 of its share, 1625 units.
    double centre = 10000 + 2500 * (static_cast<double>(i) + 0.5);
    EXPECT_NEAR((bars[i].x_min + bars[i].x_max) / 2, centre, 1.5) << i;
    EXPECT_NEAR(bars[i].x_max - bars[i].x_min, 1625, 1.5) << i;  // 0.65 / 4 of the width
    EXPECT_NEAR(bars[i].y_max, 16000, 1.5);                      // from the zero line
    // On the 0..10 axis one unit of value is 1000 page units: the first column, of value 2, ends
    // at 14000.
    EXPECT_NEAR(bars[i].y_min, 16000 - 2000 * (static_cast<double>(i) + 1), 1.5);
  }
}

// A set longer than a block is read in several blocks, each repeating the last row of the one
// before: every row still gives one column, in its own category, of its own height.
TEST_F(BarGraph, ASetOfSeveralBlocksDrawsEachCategoryOnceInItsPlace) {
  constexpr int ROWS = STORE_ROW_LIMIT + 300;
  // Values run 1..9 and repeat, so all stay on the axis and neighbouring rows differ: a column
  // drawn from the row next to its own shows up by its height.
  const auto value_of = [](int row) { return 1 + row % 9; };
  std::string rows;
  for (int row = 0; row < ROWS; ++row) rows += "R " + std::to_string(value_of(row)) + "\n";
  chart.scratch.write("LONG.DAT", rows);
  draw(bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_BLANK, {chart_curve("LONG", EDGE, FILL)}));

  const double step = 10000.0 / ROWS;
  std::vector<int> drawn(ROWS, 0);
  for (const PageRect& bar : bar_outlines(chart, EDGE)) {
    const double centre = (bar.x_min + bar.x_max) / 2;
    // The category is worked out from where the bar stands and not from its place in the list, so
    // a repeated or missing row is found whatever the drawing order.
    const int category = static_cast<int>(std::floor((centre - 10000) / step));
    // Asserted, not just expected, because the category is used as an index next.
    ASSERT_GE(category, 0);
    ASSERT_LT(category, ROWS);
    ++drawn[static_cast<size_t>(category)];
    EXPECT_NEAR(centre, 10000 + step * (category + 0.5), 1.0) << category;
    EXPECT_NEAR(bar.y_min, 16000 - 1000 * value_of(category), 1.5) << category;
  }
  // Collects the failing categories into one message instead of reporting each of them.
  std::vector<int> not_once;
  for (int category = 0; category < ROWS; ++category) {
    if (drawn[static_cast<size_t>(category)] != 1) not_once.push_back(category);
  }
  // GoogleTest evaluates the streamed message only when the check fails, so front() is never
  // called on an empty list.
  EXPECT_TRUE(not_once.empty()) << not_once.size() << " categories not drawn once, the first "
                                << not_once.front();
}

TEST_F(BarGraph, AdjacentSeriesTouchAndAreCentredOverlappingSeriesShareAThird) {
  chart.scratch.write("THREE.DAT", "A 2 3 4\nB 5 6 7\n");
  draw(bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_BLANK,
                 {chart_curve("THREE/C1/C2", 12, 0), chart_curve("THREE/C1/C3", 13, 0),
                  chart_curve("THREE/C1/C4", 14, 0)}));
  for (size_t category = 0; category < 2; ++category) {
    std::vector<PageRect> group;
    // The curves differ in colour, so each colour's outlines list that curve's bars by category. A
    // missing bar makes at() throw, which fails the test.
    for (int colour : {12, 13, 14}) group.push_back(bar_outlines(chart, colour).at(category));
    EXPECT_NEAR(group[0].x_max, group[1].x_min, 1.5);
    EXPECT_NEAR(group[1].x_max, group[2].x_min, 1.5);
    // Two categories have 5000 units each, with centres at 12500 and 17500. The group of three
    // takes 0.65 of that, 3250 units in all.
    double centre = 10000 + 5000 * (static_cast<double>(category) + 0.5);
    EXPECT_NEAR((group[0].x_min + group[2].x_max) / 2, centre, 1.5);
    EXPECT_NEAR(group[2].x_max - group[0].x_min, 0.65 / 2 * 10000, 1.5);
  }

  // A page of its own, because the first graph has already stroked colours 12 and 13.
  ChartPage overlap;
  overlap.scratch.write("TWO.DAT", "A 2 3\n");
  GraphState state = overlap.page.state_for(
      bar_graph(GRAPH_COLUMN, BAR_OVERLAP, FILL_BLANK,
                {chart_curve("TWO/C1/C2", 12, 0), chart_curve("TWO/C1/C3", 13, 0)}));
  draw_bar_graph(state);
  PageRect first = bar_outlines(overlap, 12).at(0);
  PageRect second = bar_outlines(overlap, 13).at(0);
  // One category owns the whole width, so the group is 6500 units. Two bars of two thirds, 4333
  // each, overlap by a third, 2167, and together still fill the group.
  const double group = 0.65 * 10000;
  EXPECT_NEAR(first.x_max - first.x_min, group * 2 / 3, 1.5);
  EXPECT_NEAR(first.x_max - second.x_min, group / 3, 1.5);
  EXPECT_NEAR(second.x_max - first.x_min, group, 1.5);
}

TEST_F(BarGraph, StackedBarsStartWhereThePreviousCurveEndedAndLabelTheSum) {
  chart.scratch.write("STACK.DAT", "A 2 3\nB 1 4\n");
  CurveRecord upper = chart_curve("STACK/C1/C3", 13, 0);
  // Only the upper curve shows values, so the label strokes appear in colour 13 alone.
  upper.symbol_type = SYMBOL_VALUE;
  GraphPart graph =
      bar_graph(GRAPH_COLUMN, BAR_STACKED, FILL_BLANK, {chart_curve("STACK/C1/C2", 12, 0), upper});
  graph.axes[1].number_distance = 0;
  draw(graph);
  chart.page.save_png("columns_stacked_labelled");
  std::vector<PageRect> lower = bar_outlines(chart, 12);
  std::vector<PageRect> stacked;
  // Page y grows downward, so the lowest point of the labels is the largest y. The starting value
  // doubles as a sign that no label stroke was found.
  double lowest_glyph = -1e9;
  for (const PaintedPath& p : chart.strokes_in(13)) {
    PageRect b = bounds_of(p);
    // Colour 13 holds both bar outlines and label strokes. An outline is a closed path of five
    // points and here 3250 units wide, far wider than a glyph.
    if (p.points.size() == 5 && b.x_max - b.x_min > 1000) {
      stacked.push_back(b);
    } else {
      lowest_glyph = std::max(lowest_glyph, b.y_max);
    }
  }
  ASSERT_EQ(lower.size(), 2u);
  ASSERT_EQ(stacked.size(), 2u);
  // The values of the lower curve. With 3 and 4 on top of them both stacks reach 5, which is 11000
  // on the page.
  const double lows[] = {2, 1};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(lower[i].y_min, 16000 - 1000 * lows[i], 1.5);
    EXPECT_NEAR(stacked[i].y_max, lower[i].y_min, 1.5);    // starts at the lower bar's top
    EXPECT_NEAR(stacked[i].y_min, 16000 - 1000 * 5, 1.5);  // ends at the sum, 5 in both rows
    EXPECT_NEAR(stacked[i].x_min, lower[i].x_min, 1.5);
    EXPECT_NEAR(stacked[i].x_max, lower[i].x_max, 1.5);
  }
  // The labels (the sums) stand above the stacks' tops.
  EXPECT_GT(lowest_glyph, -1e9);
  EXPECT_LE(lowest_glyph, 11000 + 1);
}

TEST_F(BarGraph, NegativeValuesGrowDownwardOrLeftFromTheZeroLine) {
  chart.scratch.write("NEG.DAT", "A -4\n");
  GraphPart graph =
      bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_BLANK, {chart_curve("NEG", EDGE, 0)});
  graph.curves[0].symbol_type = SYMBOL_VALUE;
  // The zero line takes the colour of the axis style, so 7 keeps it apart from the bar and its
  // label.
  graph.header.axis_style = encode_width_colour(0, 7);
  // The axis now runs -10..10, 500 page units to one unit of value: zero lies at 11000 and -4 lies
  // 2000 units below it, at 13000.
  graph.axes[1].minimum = -10;
  draw(graph);
  std::vector<PageRect> bars = bar_outlines(chart, EDGE);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_NEAR(bars[0].y_min, 11000, 1.5);  // the zero line, half way up
  EXPECT_NEAR(bars[0].y_max, 13000, 1.5);  // -4 of -10..10
  // The zero line across the plot square.
  int zero_lines = 0;
  for (const PaintedPath& p : chart.strokes_in(7)) {
    PageRect b = bounds_of(p);
    if (near(b.y_min, 11000) && near(b.y_max, 11000) && near(b.x_min, 10000) &&
        near(b.x_max, 20000)) {
      ++zero_lines;
    }
  }
  EXPECT_EQ(zero_lines, 1);
  // The label below the column's end.
  for (const PaintedPath& p : chart.strokes_in(EDGE)) {
    // Passes over the column's own outline, 6500 units wide; what remains in this colour are
    // strokes of the label.
    if (p.points.size() == 5 && bounds_of(p).x_max - bounds_of(p).x_min > 1000) continue;
    EXPECT_GT(bounds_of(p).y_min, 13000) << "a glyph stroke above the column's end";
  }

  ChartPage bars_page;
  bars_page.scratch.write("NEG.DAT", "A -4\n");
  GraphPart bar = bar_graph(GRAPH_BAR, BAR_ADJACENT, FILL_BLANK, {chart_curve("NEG", EDGE, 0)});
  bar.curves[0].symbol_type = SYMBOL_VALUE;
  // In a bar graph the values run along axis 0, where a column graph has them on axis 1. Zero is
  // now at x 15000 and -4 at 13000.
  bar.axes[0].minimum = -10;
  GraphState state = bars_page.page.state_for(bar);
  draw_bar_graph(state);
  bars_page.page.save_png("bar_negative_labelled");
  std::vector<PageRect> across = bar_outlines(bars_page, EDGE);
  ASSERT_GE(across.size(), 1u);
  EXPECT_NEAR(across[0].x_max, 15000, 1.5);
  EXPECT_NEAR(across[0].x_min, 13000, 1.5);
  double glyph_right = -1e9;
  for (const PaintedPath& p : bars_page.strokes_in(EDGE)) {
    // The bar lies on its side, so its thickness is the height of the outline; that is what tells
    // it from a glyph here.
    if (p.points.size() == 5 && bounds_of(p).y_max - bounds_of(p).y_min > 1000) continue;
    glyph_right = std::max(glyph_right, bounds_of(p).x_max);
  }
  EXPECT_LT(glyph_right, 13000);  // right-justified left of the bar's end
  // Keeps the label within 1000 units of the bar's end, and fails as well if no label was drawn.
  EXPECT_GT(glyph_right, 12000);
}

TEST_F(BarGraph, ValuesBeyondTheAxisAreCutAtThePlotEdge) {
  chart.scratch.write("BIG.DAT", "A 25\nB -3\n");
  draw(bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_BLANK, {chart_curve("BIG", EDGE, 0)}));
  std::vector<PageRect> bars = bar_outlines(chart, EDGE);
  ASSERT_EQ(bars.size(), 2u);
  // The value 25 is beyond the maximum of 10, so the column stops at the top of the plot square.
  EXPECT_NEAR(bars[0].y_min, 6000, 1.5);
  // The value -3 is below the minimum of 0: the column collapses onto the bottom edge but is still
  // outlined, which is why two bars are expected.
  EXPECT_NEAR(bars[1].y_min, 16000, 1.5);  // nothing shows below the bottom
  EXPECT_NEAR(bars[1].y_max, 16000, 1.5);
}

TEST_F(BarGraph, PatternFillCyclesThroughTheSixHatchesByCurve) {
  std::string row = "A";
  std::vector<CurveRecord> curves;
  // Seven curves are one more than the hatches, so curve 6 is the first to start the cycle again.
  // Curve i reads data column i + 2, as column 1 holds the category, and has colour i + 1.
  for (int i = 0; i < 7; ++i) {
    row += " 5";
    curves.push_back(chart_curve("SEVEN/C1/C" + std::to_string(i + 2), 1 + i, 1 + i));
  }
  chart.scratch.write("SEVEN.DAT", row + "\n");
  draw(bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_PATTERN, curves));
  auto hatches = [&](int colour) {
    std::vector<PaintedPath> lines;
    for (const PaintedPath& p : chart.strokes_in(colour)) {
      // Outline and hatch share the curve's colour here, so the number of points has to separate
      // them.
      if (p.points.size() == 2) lines.push_back(p);
    }
    return direction_counts(lines);
  };
  // Curves 0 and 6 rise, curve 1 falls, curve 4 is vertical lines alone.
  EXPECT_GT(hatches(1)[RISING], 0);
  EXPECT_EQ(hatches(1)[FALLING], 0);
  EXPECT_GT(hatches(2)[FALLING], 0);
  EXPECT_EQ(hatches(2)[RISING], 0);
  EXPECT_GT(hatches(5)[VERTICAL], 0);
  EXPECT_EQ(hatches(5)[HORIZONTAL], 0);
  EXPECT_GT(hatches(7)[RISING], 0);
  EXPECT_EQ(hatches(7)[FALLING], 0);
}

TEST_F(BarGraph, ABarGraphDrawsCategoryZeroAtTheTop) {
  chart.scratch.write("ROWS.DAT", "A 2\nB 4\n");
  draw(bar_graph(GRAPH_BAR, BAR_ADJACENT, FILL_BLANK, {chart_curve("ROWS", EDGE, 0)}));
  std::vector<PageRect> bars = bar_outlines(chart, EDGE);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_LT(bars[0].y_max, bars[1].y_min);  // page y grows downward
  // Two categories halve the height of 10000, so the first one is centred 2500 units below the top
  // edge.
  EXPECT_NEAR((bars[0].y_min + bars[0].y_max) / 2, 6000 + 2500, 1.5);
  EXPECT_NEAR(bars[0].x_min, 10000, 1.5);
  EXPECT_NEAR(bars[0].x_max, 12000, 1.5);
  EXPECT_NEAR(bars[1].x_max, 14000, 1.5);
}

TEST_F(BarGraph, NoZeroLineWithoutAxisColourOrWhenZeroIsOffTheAxis) {
  struct Case {
    int axis_colour;
    double minimum;
    bool line;
  };
  // The line needs both conditions: an axis colour, and zero within the axis. The second case
  // takes away the colour, the third moves the minimum up to 2.
  for (const Case& c : {Case{7, -10, true}, Case{0, -10, false}, Case{7, 2, false}}) {
    ChartPage page;
    page.scratch.write("ONE.DAT", "A 5\n");
    GraphPart graph =
        bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_BLANK, {chart_curve("ONE", EDGE, 0)});
    graph.header.axis_style = encode_width_colour(0, c.axis_colour);
    graph.axes[1].minimum = c.minimum;
    GraphState state = page.page.state_for(graph);
    draw_bar_graph(state);
    // For a minimum of -10 this gives 11000, the middle. For 2 it gives 16000 + 10000 * 2 / 8 =
    // 18500, below the plot square, where no line may be drawn.
    double zero_y = 16000 - 10000 * (0 - c.minimum) / (10 - c.minimum);
    int lines = 0;
    for (const PaintedPath& p : page.strokes_in(c.axis_colour)) {
      PageRect b = bounds_of(p);
      if (p.points.size() == 2 && near(b.y_min, zero_y) && near(b.y_max, zero_y) &&
          near(b.x_max - b.x_min, 10000)) {
        ++lines;
      }
    }
    EXPECT_EQ(lines > 0, c.line) << c.axis_colour << " " << c.minimum;
  }
}

TEST_F(BarGraph, ATurnedGraphProjectsEveryBarCornerThroughItsPlacement) {
  chart.scratch.write("ONE.DAT", "A 5\n");
  const double c = std::cos(0.5), si = std::sin(0.5);
  // Turned about the vertical axis: the local x axis goes into the page.
  GraphState state = chart.page.state_for(
      bar_graph(GRAPH_COLUMN, BAR_ADJACENT, FILL_BLANK, {chart_curve("ONE", EDGE, 0)}),
      {c, 0, -si, 0, 1, 0, si, 0, c});
  // Without this check an unrotated projection could pass the test, as the expected corners come
  // from the same projection.
  ASSERT_TRUE(state.projection.rotated);
  draw_bar_graph(state);
  std::vector<PaintedPath> outlines;
  for (const PaintedPath& p : chart.strokes_in(EDGE)) {
    if (p.points.size() >= 4) outlines.push_back(p);
  }
  ASSERT_EQ(outlines.size(), 1u);
  // A single category makes the column 0.65 wide, so its sides are at -0.325 and 0.325. It stands
  // on the bottom edge at -0.5, and the value 5 of 0..10 reaches the middle, 0.
  for (Vec3 corner :
       {Vec3{-0.325, -0.5, 0}, Vec3{-0.325, 0, 0}, Vec3{0.325, 0, 0}, Vec3{0.325, -0.5, 0}}) {
    PagePoint expected = project_3d(state.projection, corner).page;
    bool found = false;
    // Looks for each corner anywhere in the outline, since neither its starting corner nor its
    // direction matters.
    for (PagePoint q : outlines[0].points) {
      found = found || (near(q.x, expected.x) && near(q.y, expected.y));
    }
    EXPECT_TRUE(found) << corner.x << " " << corner.y;
  }
}

}  // namespace
