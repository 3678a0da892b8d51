// Axes, grids, plot areas and titles drawn in memory: the plot file's lines against positions
// worked out by hand from the fixture's placement (plot square x 10000..20000, y 16000..6000).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "axes_fixture.h"
#include "core/text/number_format.h"
#include "core/text/text_grid.h"
#include "renderer/axes/axes.h"

namespace {

// Titles use colour 12 and category labels 13, so each kind of output has its own colour and
// bounds_of can single it out from the strokes of a whole page.
constexpr int AXIS_COLOUR = 15;
constexpr int NUMBER_COLOUR = 14;
constexpr int GRID_COLOUR = 9;

// Numbers are switched on for every axis with one decimal (format 2, precision 1). Tests then
// override just the fields they are about, before state_for is called.
GraphPart xy_graph(int type = GRAPH_XY) {
  GraphPart graph = AxesPage::graph_of_type(type);
  for (AxisRecord& axis : graph.axes) {
    axis.number_colour = NUMBER_COLOUR;
    axis.number_format = 2;
    axis.precision = 1;
    axis.number_size = 100;
  }
  return graph;
}

// The tolerance applies to x and y separately. One page unit is 0.0001 of the plot's side, so the
// default forgives rounding but not a misplaced tick.
bool near(PagePoint a, PagePoint b, double tolerance = 1.0) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Lines from `from` to `to`, either way round.
int count_lines(const std::vector<StrokedPath>& lines, PagePoint from, PagePoint to) {
  // Reads points[0] and points[1] unchecked, so callers pass lines that two_point_lines has
  // already picked out. Tests compare the count with 1, so a line drawn twice fails as surely as a
  // missing one.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const StrokedPath& s) {
    return (near(s.points[0], from) && near(s.points[1], to)) ||
           (near(s.points[0], to) && near(s.points[1], from));
  }));
}

// The bounds of every stroke point in a colour.
PageRect bounds_of(const std::vector<StrokedPath>& strokes, int colour) {
  // The limits start inverted, so a colour without strokes comes back as 1e9 and -1e9. The test
  // for suppressed numbers relies on this when it compares x_max with -1e9.
  PageRect r{1e9, 1e9, -1e9, -1e9};
  for (const StrokedPath& s : strokes) {
    if (s.colour != colour) continue;
    for (PagePoint p : s.points) {
      r = {std::min(r.x_min, p.x), std::min(r.y_min, p.y), std::max(r.x_max, p.x),
           std::max(r.y_max, p.y)};
    }
  }
  return r;
}

// The positions are normalised, -0.5 to 0.5 over the plot, with y upward, while page y grows
// downward: page_of(-0.5, -0.5) is page point (10000, 16000), the bottom left corner.
TEST(FlatFrame, AxisLinesTicksAndNumbersOfAnXYGraph) {
  AxesPage page;
  GraphState state = page.state_for(xy_graph());
  draw_axes(state);
  page.save_png("xy_axes");
  std::vector<StrokedPath> strokes = page.strokes();
  std::vector<StrokedPath> lines = two_point_lines(strokes, AXIS_COLOUR);
  EXPECT_EQ(count_lines(lines, page_of(-0.5, -0.5), page_of(0.5, -0.5)), 1);  // X
  EXPECT_EQ(count_lines(lines, page_of(-0.5, -0.5), page_of(-0.5, 0.5)), 1);  // Y
  // Major ticks 2 % of the plot (200 page units) pointing inward, minor ones half as long.
  for (double v : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
    // Both axes run from 0 to 1, so value v lies at v - 0.5. For 0.2 that is -0.3, page x 12000,
    // and its X tick runs from page y 16000 up to 15800.
    double x = v - 0.5;
    EXPECT_EQ(count_lines(lines, page_of(x, -0.5), page_of(x, -0.48)), 1) << "X major " << v;
    EXPECT_EQ(count_lines(lines, page_of(-0.5, x), page_of(-0.48, x)), 1) << "Y major " << v;
  }
  // A minor tick at value 0.1, page x 11000, is 100 page units long.
  EXPECT_EQ(count_lines(lines, page_of(-0.4, -0.5), page_of(-0.4, -0.49)), 1);
  // The numbers stand below the X axis and left of the Y axis, outside the plot.
  PageRect numbers = bounds_of(strokes, NUMBER_COLOUR);
  // Page y grows downward, so the largest y is the lowest point of the numbers.
  EXPECT_GT(numbers.y_max, 16000 + 100);
  EXPECT_LT(numbers.x_min, 10000 - 100);
  // Each axis reports the room its numbers take across its own direction: the X axis in y, the Y
  // axis in x. A flat graph leaves z at 0.
  EXPECT_GT(state.number_extent[0].y, 0);
  EXPECT_GT(state.number_extent[1].x, 0);
  EXPECT_EQ(state.number_extent[0].z, 0);
}

TEST(FlatFrame, LocationsMoveTheAxes) {
  struct Case {
    int location;
    int offset;
    double y;  // of the X axis, normalised
  };
  // Location 1 is the far edge. Location 3 puts the axis at -0.5 minus offset / 100, so 10 gives
  // -0.6 outside the plot and -30 gives -0.2 inside it. Location 2 is the zero crossing: with Y
  // from -1 to 3, zero is at 1/4 - 0.5 = -0.25. An unlisted location such as 7 falls back to the
  // near edge.
  const Case cases[] = {{1, 0, 0.5},   {3, -100, 0.5}, {3, 10, -0.6},
                        {2, 0, -0.25}, {3, -30, -0.2}, {7, 0, -0.5}};
  for (const Case& c : cases) {
    AxesPage page;
    GraphPart graph = xy_graph();
    graph.axes[0].location = static_cast<int16_t>(c.location);
    graph.axes[0].offset_percent = static_cast<int16_t>(c.offset);
    graph.axes[1].minimum = -1;  // zero lies a quarter of the way up
    graph.axes[1].maximum = 3;
    graph.axes[1].major_step = 1;
    GraphState state = page.state_for(graph);
    draw_axes(state);
    std::vector<StrokedPath> lines = two_point_lines(page.strokes(), AXIS_COLOUR);
    EXPECT_EQ(count_lines(lines, page_of(-0.5, c.y), page_of(0.5, c.y)), 1)
        << "location " << c.location << " offset " << c.offset;
  }
}

TEST(FlatFrame, AxesInsideThePlotHaveCrossingTicksAndFarAxesTurnTheirTicks) {
  AxesPage page;
  GraphPart graph = xy_graph();
  graph.axes[0].location = 3;
  graph.axes[0].offset_percent = -30;  // inside: ticks cross the axis
  graph.axes[1].location = 1;          // right: ticks point left
  GraphState state = page.state_for(graph);
  draw_axes(state);
  std::vector<StrokedPath> lines = two_point_lines(page.strokes(), AXIS_COLOUR);
  // The axis lies at y = -0.2, and the major tick at value 0.4 is centred on it. It keeps its full
  // length of 0.02, half on either side.
  EXPECT_EQ(count_lines(lines, page_of(-0.1, -0.21), page_of(-0.1, -0.19)), 1);
  // On the right edge the inward direction is reversed, so the tick at value 0.6 runs from 0.5
  // back to 0.48.
  EXPECT_EQ(count_lines(lines, page_of(0.5, 0.1), page_of(0.48, 0.1)), 1);
}

TEST(FlatFrame, AZeroCrossingWithEqualLimitsStaysOnTheNearEdge) {
  AxesPage page;
  GraphPart graph = xy_graph();
  graph.axes[0].location = 2;
  // Equal limits leave a span of 0, so zero has no position that could be computed from them. The
  // axis line must still appear, at y = -0.5.
  graph.axes[1].minimum = graph.axes[1].maximum = 4;
  GraphState state = page.state_for(graph);
  draw_axes(state);
  EXPECT_EQ(count_lines(two_point_lines(page.strokes(), AXIS_COLOUR), page_of(-0.5, -0.5),
                        page_of(0.5, -0.5)),
            1);
}

TEST(FlatFrame, AxisColourZeroKeepsTheNumbers) {
  AxesPage page;
  GraphPart graph = xy_graph();
  // The width stays non-zero, so it is the colour alone that switches the axis lines off.
  graph.header.axis_style = encode_width_colour(0.002, 0);
  GraphState state = page.state_for(graph);
  draw_axes(state);
  std::vector<StrokedPath> strokes = page.strokes();
  // Colour 0 is checked as well as the usual axis colour, because the lines must be left out, not
  // drawn in colour 0.
  EXPECT_TRUE(two_point_lines(strokes, 0).empty());
  EXPECT_TRUE(two_point_lines(strokes, AXIS_COLOUR).empty());
  EXPECT_GT(bounds_of(strokes, NUMBER_COLOUR).y_max, 16000);
}

TEST(FlatFrame, NoNumbersWithoutTheirColourOrWhenAllAreSuppressed) {
  for (int variant = 0; variant < 2; ++variant) {
    AxesPage page;
    GraphPart graph = xy_graph();
    for (AxisRecord& axis : graph.axes) {
      if (variant == 0) axis.number_colour = 0;
      // Suppression 3 drops all the numbers, not just the first and the last; labelled_slots below
      // shows the same for category labels.
      if (variant == 1) axis.suppression = 3;
    }
    GraphState state = page.state_for(graph);
    draw_axes(state);
    std::vector<StrokedPath> strokes = page.strokes();
    // Two axis lines and 6 + 10 ticks on each axis, 34 in all: the ticks do not depend on the
    // numbers being shown.
    EXPECT_EQ(two_point_lines(strokes, AXIS_COLOUR).size(), 2u + 2u * (6 + 10));
    // -1e9 is the untouched starting value of bounds_of, so no stroke had the number colour.
    EXPECT_EQ(bounds_of(strokes, NUMBER_COLOUR).x_max, -1e9);
    EXPECT_EQ(state.number_extent[0].y, 0);
  }
}

TEST(Charts, PolarPieAndSmithGraphsDrawNoAxes) {
  for (int type : {GRAPH_POLAR, GRAPH_PIE, GRAPH_SMITH}) {
    AxesPage page;
    GraphState state = page.state_for(xy_graph(type));
    // A stale extent from an earlier call must not survive, even for graph types that draw no axes
    // at all.
    state.number_extent[0].x = 5;  // reset by the call
    draw_axes(state);
    EXPECT_TRUE(page.strokes().empty()) << type;
    EXPECT_EQ(state.number_extent[0].x, 0);
  }
}

TEST(LogAxis, MajorTicksAtTheWholeDecades) {
  AxesPage page;
  GraphPart graph = xy_graph();
  // On this log axis the minimum is an exponent and the maximum acts as a span in decades: 0.5 and
  // 2 cover the exponents 0.5 to 2.5. So 10, exponent 1, lies at 0.5 / 2 - 0.5 = -0.25, and 100 at
  // 1.5 / 2 - 0.5 = 0.25.
  graph.axes[0].axis_type = 1;
  graph.axes[0].minimum = 0.5;
  graph.axes[0].maximum = 2;
  graph.axes[0].number_format = 7;
  GraphState state = page.state_for(graph);
  draw_axes(state);
  page.save_png("log_x_axis");
  std::vector<StrokedPath> lines = two_point_lines(page.strokes(), AXIS_COLOUR);
  EXPECT_EQ(count_lines(lines, page_of(-0.25, -0.5), page_of(-0.25, -0.48)), 1);  // 10
  EXPECT_EQ(count_lines(lines, page_of(0.25, -0.5), page_of(0.25, -0.48)), 1);    // 100
  // Minor ticks fall on the multiples inside a decade. log10(40) is about 1.602, which gives a
  // position of about 0.051.
  double at_40 = (std::log10(40.0) - 0.5) / 2 - 0.5;
  EXPECT_EQ(count_lines(lines, page_of(at_40, -0.5), page_of(at_40, -0.49)), 1);
}

TEST(Box, ZAxesAtOneOrTwoCorners) {
  // Seen from the front right and above.
  const std::array<double, 9> turned = {0.7071, -0.5, 0.5, 0.7071, 0.5, -0.5, 0, 0.7071, 0.7071};
  // Location 0 draws two Z axes at opposite corners of the box, while 1, 2 and 3 draw one. The
  // offset matters for location 3 alone.
  for (int location : {0, 1, 2, 3}) {
    AxesPage page;
    GraphPart graph = xy_graph(GRAPH_SURFACE);
    graph.axes[2].location = static_cast<int16_t>(location);
    graph.axes[2].offset_percent = location == 3 ? -50 : 0;
    GraphState state = page.state_for(graph, turned);
    const BackPlanes b = state.normalise.back;
    draw_axes(state);
    if (location == 0) page.save_png("surface_axes");
    std::vector<StrokedPath> lines = two_point_lines(page.strokes(), AXIS_COLOUR);
    // A Z axis is a vertical edge of the box, so both of its ends go through the graph's own
    // projection before they are compared with the page lines.
    auto z_axis_at = [&](double x, double y) {
      return count_lines(lines, project_3d(state.projection, {x, y, -0.5}).page,
                         project_3d(state.projection, {x, y, 0.5}).page);
    };
    // The first corner: x on the back plane, y on the front; the second the other way round.
    // An offset moves the first along its tick direction (0, -2 by).
    double first_y = location == 3 ? -b.y + 0.5 * 2 * b.y : -b.y;
    // With an offset of -50 the two terms of first_y cancel to 0 whichever sign b.y has, so the
    // axis stands halfway along the side. Location 2 instead uses -0.5 in both directions, because
    // X and Y both start at 0.
    double first_x = location == 2 ? -0.5 : b.x;
    if (location == 2) first_y = -0.5;  // where X and Y are 0
    EXPECT_EQ(z_axis_at(first_x, first_y), 1) << "location " << location;
    EXPECT_EQ(z_axis_at(-b.x, b.y), location == 0 ? 1 : 0) << "location " << location;
    EXPECT_GT(state.number_extent[2].z, 0);
  }
}

TEST(Arms, ParametricGraphsDrawSixArmsAndTheTArmsTakeTheOtherOrientations) {
  AxesPage page;
  GraphPart graph = xy_graph(GRAPH_PARAMETRIC);
  graph.axes[0].orientation = 2;
  graph.axes[1].orientation = 1;
  graph.axes[2].orientation = 0;
  GraphState state = page.state_for(graph);
  draw_axes(state);
  page.save_png("parametric_axes");
  std::vector<StrokedPath> lines = two_point_lines(page.strokes(), AXIS_COLOUR);
  // The arms come in pairs that meet 0.05 from the centre lines, in the upper right, lower right
  // and upper left quarters. Each is 0.45 long, and the lower left quarter gets none.
  EXPECT_EQ(count_lines(lines, page_of(0.05, 0.05), page_of(0.5, 0.05)), 1);
  EXPECT_EQ(count_lines(lines, page_of(0.05, -0.05), page_of(0.5, -0.05)), 1);
  EXPECT_EQ(count_lines(lines, page_of(0.05, 0.05), page_of(0.05, 0.5)), 1);
  EXPECT_EQ(count_lines(lines, page_of(-0.05, 0.05), page_of(-0.05, 0.5)), 1);
  EXPECT_EQ(count_lines(lines, page_of(0.05, -0.05), page_of(0.05, -0.5)), 1);
  EXPECT_EQ(count_lines(lines, page_of(-0.5, 0.05), page_of(-0.05, 0.05)), 1);
  // Arm ticks are 2 % of 0.45.
  EXPECT_EQ(count_lines(lines, page_of(0.05, 0.05), page_of(0.05, 0.059)), 1);
  // This was set to 0 before the call: draw_axes writes the orientation it works out back into the
  // state's graph, so code that runs later sees the changed value.
  EXPECT_EQ(state.graph.axes[2].orientation, 2);
}

TEST(CategoryAxis, LabelsInTheMiddleOfTheirSlots) {
  for (int type : {GRAPH_COLUMN, GRAPH_BAR}) {
    AxesPage page;
    GraphPart graph = xy_graph(type);
    // Columns stand along X and bars along Y, so the category axis changes with the graph type.
    AxisRecord& category = graph.axes[type == GRAPH_COLUMN ? 0 : 1];
    category.number_format = 0;
    category.number_prefix = make_affix("(");
    category.number_suffix = make_affix(")");
    category.number_colour = 13;
    GraphState state = page.state_for(graph);
    // The row count sets the number of slots: five rows over 10000 page units make slots 2000
    // wide, with middles at 11000, 13000 and so on up to 19000.
    state.curve.store.rows_per_block = 5;
    state.curve.labels.labels = {"Q1", "Q2", "Q3", "Q4", "Q5"};
    draw_axes(state);
    page.save_png(type == GRAPH_COLUMN ? "column_axes" : "bar_axes");
    std::vector<StrokedPath> strokes = page.strokes();
    // Each label's strokes lie within half a slot (1000 page units) of its slot's middle.
    PageRect labels = bounds_of(strokes, 13);
    if (type == GRAPH_COLUMN) {
      // The labels are equally long and centred in their slots, so together they are centred on
      // the plot. The first one is centred on 11000 and must begin between 10000 and that.
      EXPECT_NEAR((labels.x_min + labels.x_max) / 2, 15000, 50);
      EXPECT_GT(labels.x_min, 10000);
      EXPECT_LT(labels.x_min, 11000);
      EXPECT_GT(labels.y_min, 16000);
      EXPECT_GT(state.number_extent[0].y, 0);
    } else {
      EXPECT_LT(labels.x_max, 10000);
      EXPECT_GT(labels.y_min, 6000);
      EXPECT_LT(labels.y_min, 7000);
      EXPECT_GT(state.number_extent[1].x, 0);
    }
    // No ticks on the category axis: nothing short leaves it inside the plot.
    int ticks = 0;
    // A tick would start on the axis line, so the first point of each line is enough. The corner
    // is left out because both axis lines touch it.
    for (const StrokedPath& s : two_point_lines(strokes, AXIS_COLOUR)) {
      PagePoint a = s.points[0];
      if (type == GRAPH_COLUMN && std::fabs(a.y - 16000) < 1 && a.x > 10001) ++ticks;
      if (type == GRAPH_BAR && std::fabs(a.x - 10000) < 1 && a.y < 15999) ++ticks;
    }
    EXPECT_EQ(ticks, 0) << type;
  }
}

TEST(CategoryAxis, NoRowsLeaveTheLineAlone) {
  AxesPage page;
  GraphPart graph = xy_graph(GRAPH_COLUMN);
  // The row count and labels are not set here, unlike in the other category tests, so there is no
  // slot to label and the extent stays 0.
  GraphState state = page.state_for(graph);
  draw_axes(state);
  EXPECT_EQ(state.number_extent[0].y, 0);
}

TEST(Grid, LinesAtTheInnerMajorValues) {
  AxesPage page;
  GraphPart graph = xy_graph();
  graph.header.grid_style = encode_width_colour(0, GRID_COLOUR);
  GraphState state = page.state_for(graph);
  draw_graph_grid(state);
  std::vector<StrokedPath> lines = two_point_lines(page.strokes(), GRID_COLOUR);
  // Four inner values in two directions. The lines at values 0 and 1 would fall on the plot's
  // edges and are left out.
  EXPECT_EQ(lines.size(), 8u);
  for (double v : {-0.3, -0.1, 0.1, 0.3}) {
    EXPECT_EQ(count_lines(lines, page_of(v, 0.5), page_of(v, -0.5)), 1) << v;
    EXPECT_EQ(count_lines(lines, page_of(-0.5, v), page_of(0.5, v)), 1) << v;
  }
  // The dash comes from the header's grid texture, not from an axis record.
  EXPECT_EQ(lines[0].dash, graph.header.grid_texture);
}

TEST(Grid, ColumnGraphsHaveHorizontalLinesAndBarGraphsVerticalOnes) {
  for (int type : {GRAPH_COLUMN, GRAPH_BAR}) {
    AxesPage page;
    GraphPart graph = xy_graph(type);
    graph.header.grid_style = encode_width_colour(0, GRID_COLOUR);
    GraphState state = page.state_for(graph);
    draw_graph_grid(state);
    std::vector<StrokedPath> lines = two_point_lines(page.strokes(), GRID_COLOUR);
    // Lines are drawn for the value axis and none for the categories, which halves the count of an
    // X-Y graph. The assertion also guards the access to lines[0] below.
    ASSERT_EQ(lines.size(), 4u);
    bool horizontal = std::fabs(lines[0].points[0].y - lines[0].points[1].y) < 1;
    EXPECT_EQ(horizontal, type == GRAPH_COLUMN);
  }
}

TEST(Grid, NoGridColourNoLines) {
  AxesPage page;
  GraphState state = page.state_for(xy_graph());
  draw_graph_grid(state);
  EXPECT_TRUE(page.strokes().empty());
}

TEST(PlotArea, FilledAndOutlined) {
  {
    // The inner block gives this case a page of its own, so its records cannot mix with those of
    // the filled plot.
    AxesPage page;
    GraphState state = page.state_for(xy_graph());
    fill_plot_area(state);
    EXPECT_TRUE(page.records().empty() || page.records().size() == 1);  // the end record only
  }
  AxesPage page;
  GraphPart graph = xy_graph();
  // The fill colour is held in the high byte of the background word.
  graph.header.background = static_cast<int16_t>(9 << 8);
  GraphState state = page.state_for(graph);
  fill_plot_area(state);
  std::vector<PlotRecord> records = page.records();
  bool filled_in_9 = false;
  // Looks for a colour record immediately followed by a fill. Writing the bound as i + 1 < size
  // keeps it valid for an empty list, where size() - 1 would wrap round.
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].opcode == PLOT_COLOUR && records[i].arguments[0] == 9 &&
        records[i + 1].opcode == PLOT_FILL) {
      filled_in_9 = true;
    }
  }
  EXPECT_TRUE(filled_in_9);
  std::vector<StrokedPath> strokes = page.strokes();
  ASSERT_EQ(strokes.size(), 1u);
  // Colour 0 does not suppress the outline of a filled plot, whereas it does suppress axis lines.
  EXPECT_EQ(strokes[0].colour, 0);  // the outline in colour 0 when the frame colour is 0
  PageRect square = bounds_of(strokes, 0);
  EXPECT_NEAR(square.x_min, 10000, 1);
  EXPECT_NEAR(square.x_max, 20000, 1);
  EXPECT_NEAR(square.y_min, 6000, 1);
  EXPECT_NEAR(square.y_max, 16000, 1);
}

// Packs the text into the first row of a cleared grid, which it must fit, in the colour 12 that
// the title tests search for. The cast to unsigned char keeps characters above 127 from becoming
// negative.
PackedText one_line(std::string_view text) {
  TextGrid grid = cleared_text_grid();
  for (size_t i = 0; i < text.size(); ++i)
    grid.cells[0][i].character = static_cast<unsigned char>(text[i]);
  for (size_t i = 0; i < text.size(); ++i) grid.cells[0][i].colour = 12;
  return encode_text_grid(grid);
}

TEST(Titles, BottomAndLeftTitlesStandBeyondTheNumbers) {
  AxesPage page;
  GraphPart graph = xy_graph();
  graph.axis_titles[0] = one_line("TIME");
  graph.axis_titles[1] = one_line("VOLTS");
  GraphState state = page.state_for(graph);
  // The axes are drawn first because they leave the numbers' extents in the state, and the titles
  // have to clear those numbers.
  draw_axes(state);
  draw_axis_titles(state);
  page.save_png("xy_titles");
  std::vector<StrokedPath> strokes = page.strokes();
  PageRect numbers = bounds_of(strokes, NUMBER_COLOUR);
  PageRect titles = bounds_of(strokes, 12);
  EXPECT_GT(titles.y_max, numbers.y_max);  // below the X numbers
  EXPECT_LT(titles.x_min, numbers.x_min);  // left of the Y numbers
}

// Where an X-Y graph's numbers and its X title "X" stand with the X axis at this location.
struct NumbersAndTitle {
  PageRect numbers;
  PageRect title;
};
NumbersAndTitle x_title_beside_numbers(int location, int offset_percent) {
  AxesPage page;
  GraphPart graph = xy_graph();
  graph.axes[0].location = static_cast<int16_t>(location);
  graph.axes[0].offset_percent = static_cast<int16_t>(offset_percent);
  // Without the Y numbers, everything in the number colour belongs to the X axis, so the bounds
  // returned describe that axis alone.
  graph.axes[1].number_colour = 0;
  graph.axis_titles[0] = one_line("X");
  GraphState state = page.state_for(graph);
  draw_axes(state);
  draw_axis_titles(state);
  std::vector<StrokedPath> strokes = page.strokes();
  return {bounds_of(strokes, NUMBER_COLOUR), bounds_of(strokes, 12)};
}

// Above the plot the order is mirrored: the title's lowest point must be higher on the page, so
// smaller in y, than the highest point of the numbers, give or take one unit.
TEST(Titles, ATopTitleStandsAboveThePlot) {
  NumbersAndTitle top = x_title_beside_numbers(1, 0);
  EXPECT_LT(top.title.y_max, 6000);  // above the plot's top edge
  EXPECT_LT(top.title.y_max, top.numbers.y_min + 1);
}

}  // namespace

namespace {

TEST(Abort, AnAbortBeforeTheAxesDrawsNothingAndKeepsTheExtents) {
  AxesPage page;
  GraphPart graph = xy_graph();
  graph.header.grid_style = encode_width_colour(0, GRID_COLOUR);
  graph.axis_titles[0] = one_line("TIME");
  GraphState state = page.state_for(graph);
  // Normally draw_axes resets the extents, as the polar, pie and Smith test shows. That 0.25
  // survives proves the abort is checked before the reset.
  state.number_extent[0].y = 0.25;
  // The flag is set before any drawing. Axes, grid and title all have a colour or text here, so
  // each of the three calls would otherwise leave strokes.
  page.renderer->console.abort_requested = true;
  draw_axes(state);
  draw_graph_grid(state);
  draw_axis_titles(state);
  EXPECT_EQ(state.number_extent[0].y, 0.25);
  EXPECT_TRUE(page.strokes().empty());
}

TEST(Box, ASurfaceFrameSeenFromTheFrontAndAbove) {
  // Turned 30 degrees about z and tipped back: the back planes are x = 0.5, y = 0.5, z = -0.5.
  const std::array<double, 9> turned = {0.866, -0.25, 0.433, 0.5, 0.433, -0.75, 0, 0.866, 0.5};
  AxesPage page;
  GraphPart graph = xy_graph(GRAPH_SURFACE);
  graph.header.grid_style = encode_width_colour(0, GRID_COLOUR);
  graph.header.plot_frame_style = encode_width_colour(0, 7);
  graph.header.background = static_cast<int16_t>(1 << 8);
  for (AxisRecord& axis : graph.axes) axis.number_size = 200, axis.label_size = 400;
  graph.axes[2].orientation = 1;
  graph.axis_titles = {one_line("X AXIS"), one_line("Y AXIS"), one_line("Z AXIS")};
  GraphState state = page.state_for(graph, turned);
  const BackPlanes b = state.normalise.back;
  EXPECT_EQ(b.x, -0.5);
  EXPECT_EQ(b.y, 0.5);
  EXPECT_EQ(b.z, -0.5);
  // Drawn from back to front: the area fill first, since it would cover whatever was already
  // there, then the grid, the axes and the titles.
  fill_plot_area(state);
  draw_graph_grid(state);
  draw_axes(state);
  draw_axis_titles(state);
  page.save_png("surface_frame");
  std::vector<StrokedPath> strokes = page.strokes();
  // Four inner lines a plane and a record: 2 x 4 on the floor and on each wall.
  EXPECT_EQ(two_point_lines(strokes, GRID_COLOUR).size(), 6u * 4u);
  // The X axis lies along the front floor edge, y = -by.
  auto page_at = [&](Vec3 p) { return project_3d(state.projection, p).page; };
  int x_axis = 0;
  // Unlike count_lines, this accepts a single direction, from x = -0.5 to 0.5, with a tolerance of
  // 1.5 page units for the projected ends.
  for (const StrokedPath& s : two_point_lines(strokes, AXIS_COLOUR)) {
    if (near(s.points[0], page_at({-0.5, -b.y, b.z}), 1.5) &&
        near(s.points[1], page_at({0.5, -b.y, b.z}), 1.5)) {
      ++x_axis;
    }
  }
  EXPECT_EQ(x_axis, 1);
  EXPECT_GT(state.number_extent[0].y, 0);
  EXPECT_GT(state.number_extent[2].z, 0);
}

}  // namespace

namespace {

TEST(PlotArea, ChartsAreRoundAndPiesHaveNone) {
  struct Case {
    int type;
    std::vector<double> radii;  // of the stroked circles, normalised
  };
  // The radii are listed in drawing order. A Smith chart has two circles, both outside the plot's
  // usual radius of 0.5, and a pie has none even though a frame colour is set.
  const Case cases[] = {{GRAPH_POLAR, {0.5}}, {GRAPH_SMITH, {0.56, 0.51}}, {GRAPH_PIE, {}}};
  for (const Case& c : cases) {
    AxesPage page;
    GraphPart graph = xy_graph(c.type);
    graph.header.plot_frame_style = encode_width_colour(0, 7);
    GraphState state = page.state_for(graph);
    fill_plot_area(state);
    std::vector<StrokedPath> strokes = page.strokes();
    // The counts must match before the loop, which uses the stroke's index to look up its radius.
    ASSERT_EQ(strokes.size(), c.radii.size()) << c.type;
    for (size_t i = 0; i < strokes.size(); ++i) {
      EXPECT_EQ(strokes[i].colour, 7);
      for (PagePoint p : strokes[i].points) {
        // Every point of the path is measured from the graph's centre, so a circle that is off
        // centre or flattened fails too. The tolerance of 0.0002 is 2 page units.
        double r = std::hypot(p.x - GRAPH_ORIGIN_X, p.y - GRAPH_ORIGIN_Y) / GRAPH_SIZE;
        EXPECT_NEAR(r, c.radii[i], 0.0002) << c.type;
      }
    }
  }
}

TEST(PlotArea, ABoxHasItsThreeBackPlanes) {
  AxesPage page;
  GraphPart graph = xy_graph(GRAPH_HISTO_2);
  graph.header.plot_frame_style = encode_width_colour(0, 7);
  GraphState state = page.state_for(graph);
  fill_plot_area(state);
  // One outline for each back plane; no background colour is set, so the frame colour alone brings
  // them out.
  EXPECT_EQ(page.strokes().size(), 3u);
}

}  // namespace

namespace {

TEST(Titles, AnXTitleFollowsItsAxisOnlyOutsideThePlot) {
  // The gap of 15 points is 333 page units; a title hangs below its line or stands above it.
  constexpr double GAP = 15.0 / 72 * 0.16 * GRAPH_SIZE;
  struct Case {
    int location;
    int offset;
    double line_y;  // page y of the title's line
    bool above;
  };
  // The title lines lie at 16333 and 5667. Inside the plot the title goes to the nearer edge: -30
  // puts the axis at -0.2, in the lower half, and -70 puts it at 0.2, in the upper half.
  const Case cases[] = {
      {2, 0, 16000 + GAP, false},    // zero crossing: at the near edge
      {3, -30, 16000 + GAP, false},  // inside the plot, nearer the bottom
      {3, -70, 6000 - GAP, true},    // inside, nearer the top
  };
  for (const Case& c : cases) {
    AxesPage page;
    GraphPart graph = xy_graph();
    graph.axes[0].location = static_cast<int16_t>(c.location);
    graph.axes[0].offset_percent = static_cast<int16_t>(c.offset);
    // With Y from -1 to 1 the zero crossing is exactly in the middle of the plot, and that title
    // still goes to the near edge.
    graph.axes[1].minimum = -1;
    graph.axes[0].number_colour = 0;  // the numbers do not move these titles
    graph.axis_titles[0] = one_line("X");
    GraphState state = page.state_for(graph);
    draw_axes(state);
    draw_axis_titles(state);
    PageRect title = bounds_of(page.strokes(), 12);
    SCOPED_TRACE("location " + std::to_string(c.location) + " offset " + std::to_string(c.offset));
    // A title above its line is measured by its lowest point, one below by its highest: between
    // 5267 and 5668 here, or between 16332 and 16733 in the other branch.
    if (c.above) {
      EXPECT_LT(title.y_max, c.line_y + 1);
      EXPECT_GT(title.y_max, c.line_y - 400);
    } else {
      EXPECT_GT(title.y_min, c.line_y - 1);
      EXPECT_LT(title.y_min, c.line_y + 400);
    }
  }
  // Beyond the far edge the title stands above the axis, beyond its numbers.
  NumbersAndTitle beyond = x_title_beside_numbers(3, -130);
  EXPECT_LT(beyond.numbers.y_max, 3000);  // the axis at 0.8 is at page y 3000
  EXPECT_LT(beyond.title.y_max, beyond.numbers.y_min);
}

}  // namespace

namespace {

TEST(CategoryAxis, LabelTextsAsTextOrAsNumbers) {
  AxisRecord as_text;
  as_text.number_format = 0;
  as_text.number_prefix = make_affix("(");
  as_text.number_suffix = make_affix(")");
  EXPECT_EQ(category_label_text(as_text, "Q1"), "(Q1)");
  // An empty label still gets its prefix and suffix.
  EXPECT_EQ(category_label_text(as_text, ""), "()");
  AxisRecord as_number;
  as_number.number_format = 2;
  as_number.precision = 1;
  // With a number format set, the leading number of the label is read and the rest ignored: " -3e2
  // kg" gives -300.0. "0x1A" stops after its 0, and text without a leading number, the words nan
  // and inf included, counts as 0. A value too large to hold gives the overflow text.
  const std::pair<const char*, const char*> cases[] = {
      {"2.5", "2.5"},  {"Q1", "0.0"},
      {"", "0.0"},     {" -3e2 kg", "-300.0"},
      {".5", "0.5"},   {"+7", "7.0"},
      {"0x1A", "0.0"}, {"nan", "0.0"},
      {"inf", "0.0"},  {"1e999", NUMBER_OVERFLOW_TEXT},
  };
  for (const auto& [label, text] : cases) {
    EXPECT_EQ(category_label_text(as_number, label), text) << label;
  }
}

// Which of five column slots got a label.
std::vector<bool> labelled_slots(int suppression, int location) {
  AxesPage page;
  GraphPart graph = xy_graph(GRAPH_COLUMN);
  graph.axes[0].number_format = 0;
  graph.axes[0].number_colour = 13;
  graph.axes[0].suppression = static_cast<int16_t>(suppression);
  graph.axes[0].location = static_cast<int16_t>(location);
  // Y now runs from -1 to 1, so location 2 puts the category axis inside the plot instead of on
  // its edge.
  graph.axes[1].minimum = -1;
  GraphState state = page.state_for(graph);
  state.curve.store.rows_per_block = 5;
  state.curve.labels.labels = {"A", "B", "C", "D", "E"};
  draw_axes(state);
  std::vector<bool> slots(5, false);
  for (const StrokedPath& s : page.strokes()) {
    if (s.colour != 13) continue;
    for (PagePoint p : s.points) {
      // The cast truncates toward zero, so a point just left of the plot also lands in slot 0. The
      // distance check rejects it: x = 9000 is 2000 from the middle at 11000. A point at 13100
      // gives slot 1 and is 100 from its middle.
      int slot = static_cast<int>((p.x - 10000) / 2000);
      if (slot >= 0 && slot < 5 && std::fabs(p.x - (11000 + 2000 * slot)) < 400) {
        slots[slot] = true;
      }
    }
  }
  return slots;
}

TEST(CategoryAxis, SuppressionAndZeroCrossingLeaveLabelsOut) {
  EXPECT_EQ(labelled_slots(0, 0), std::vector<bool>({true, true, true, true, true}));
  EXPECT_EQ(labelled_slots(1, 0), std::vector<bool>({false, true, true, true, true}));
  EXPECT_EQ(labelled_slots(2, 0), std::vector<bool>({true, true, true, true, false}));
  // An axis at the zero crossing loses its first label even though nothing is suppressed.
  EXPECT_EQ(labelled_slots(0, 2), std::vector<bool>({false, true, true, true, true}));
  EXPECT_EQ(labelled_slots(3, 0), std::vector<bool>(5, false));
}

}  // namespace
