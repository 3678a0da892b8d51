// The pie chart from data files of our own: slice angles clockwise from 12 o'clock, separated
// slices, the hatching kept inside each slice, labels beside their leader lines, the slices list.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chart_fixture.h"
#include "renderer/charts/charts.h"

namespace {

constexpr int LABEL = 14;
constexpr double PI = std::numbers::pi;

// User colours 2, 3, 4 ... through the colour table.
int slice_colour(int i) { return COLOUR_TABLE[static_cast<size_t>((i + 1) % 8 + 1)]; }

GraphPart pie_graph(const std::string& spec, int fill, int labels_outside = 1) {
  GraphPart graph = chart_graph(GRAPH_PIE);
  graph.header.type_option_1 = static_cast<int16_t>(labels_outside);
  graph.header.type_option_2 = static_cast<int16_t>(fill);
  graph.axes[0].number_colour = LABEL;
  graph.axes[0].precision = 1;
  graph.curves = {chart_curve(spec, 15, 15)};
  return graph;
}

// A normalised point's angle clockwise from +y about c, in 0..2 pi, and its distance from c.
double angle_about(Vec3 p, Vec3 c) {
  double a = std::atan2(p.x - c.x, p.y - c.y);
  return a < 0 ? a + 2 * PI : a;
}
double distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Solid slice i begins on the rim at 6 o'clock: the slices before it fill half the disc.
void expect_slice_starts_at_six(ChartPage& chart, int i) {
  Vec3 start = normalised_of(chart.fills_in(slice_colour(i)).at(0).points.front());
  EXPECT_NEAR(start.x, 0, 2e-4) << "slice " << i;
  EXPECT_NEAR(start.y, -0.5, 2e-4) << "slice " << i;
}

TEST(PieSlices, SeparatedListsNameSlicesByNumberAndRange) {
  struct Case {
    const char* list;
    std::vector<int> slices;
  };
  const Case cases[] = {{"1,3,5-7", {0, 2, 4, 5, 6}},
                        {"7-5", {4, 5, 6}},
                        {"9", {}},
                        {"3-20", {2, 3, 4, 5, 6, 7}},
                        {"0", {0}},
                        {" 1 , 3 , 5 - 7 ", {0, 2, 4, 5, 6}},
                        {"", {}},
                        {"2-", {1}},
                        {"99999999999999999999", {}},
                        {",99999999999999999999999999999", {}}};
  for (const Case& c : cases) {
    std::vector<bool> flags = parse_separated_slices(c.list, 8);
    ASSERT_EQ(flags.size(), 8u);
    std::vector<int> set;
    for (int i = 0; i < 8; ++i) {
      if (flags[static_cast<size_t>(i)]) set.push_back(i);
    }
    EXPECT_EQ(set, c.slices) << '"' << c.list << '"';
  }
  EXPECT_TRUE(parse_separated_slices("1-3", 0).empty());
}

TEST(PieSlices, PercentagesTakeThePrecisionAndParenthesesInside) {
  EXPECT_EQ(pie_percentage_text(50, 1, true), "50.0%");
  EXPECT_EQ(pie_percentage_text(25, 1, false), "(25.0%)");
  EXPECT_EQ(pie_percentage_text(100.0 / 3, 0, true), "33%");
  EXPECT_EQ(pie_percentage_text(12.5, 99, true).size(), std::string("12.").size() + 32 + 1);
}

TEST(Pie, RowsOneOneTwoGiveAQuarterAQuarterAndAHalfClockwiseFromTwelve) {
  ChartPage chart;
  chart.scratch.write("PARTS.DAT", "A 1\nB 1\nC 2\n");
  GraphState state = chart.page.state_for(pie_graph("PARTS", FILL_SOLID));
  draw_pie_chart(state);
  chart.page.save_png("pie_quarters");
  const double starts[] = {0, PI / 2, PI};
  const double ends[] = {PI / 2, PI, 2 * PI};
  for (int i = 0; i < 3; ++i) {
    std::vector<PaintedPath> fills = chart.fills_in(slice_colour(i));
    ASSERT_EQ(fills.size(), 1u) << i;
    const std::vector<PagePoint>& points = fills[0].points;
    Vec3 centre = normalised_of(points.back());  // the path ends at the centre: solid, no gap
    EXPECT_NEAR(centre.x, 0, 2e-4);
    EXPECT_NEAR(centre.y, 0, 2e-4);
    Vec3 first = normalised_of(points.front());
    Vec3 last_on_rim = normalised_of(points[points.size() - 2]);
    EXPECT_NEAR(first.x, 0.5 * std::sin(starts[i]), 2e-4) << i;
    EXPECT_NEAR(first.y, 0.5 * std::cos(starts[i]), 2e-4) << i;
    EXPECT_NEAR(last_on_rim.x, 0.5 * std::sin(ends[i]), 2e-4) << i;
    EXPECT_NEAR(last_on_rim.y, 0.5 * std::cos(ends[i]), 2e-4) << i;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      Vec3 p = normalised_of(points[k]);
      EXPECT_NEAR(distance(p, {0, 0, 0}), 0.5, 2e-4);
      double a = angle_about(p, {0, 0, 0});
      if (a < 1e-3 && i == 2) a = 2 * PI;  // the last slice ends back at 12 o'clock
      EXPECT_GE(a, starts[i] - 1e-3) << i;
      EXPECT_LE(a, ends[i] + 1e-3) << i;
    }
  }
}

TEST(Pie, ASeparatedSliceAndItsLeaderMoveOutwardAlongItsMiddle) {
  ChartPage chart;
  chart.scratch.write("PARTS.DAT", "A 1\nB 1\nC 2\n");
  GraphPart graph = pie_graph("PARTS", FILL_SOLID);
  graph.graph_text_1 = "2";
  GraphState state = chart.page.state_for(graph);
  draw_pie_chart(state);
  const double mid = 3 * PI / 4;  // slice B runs from 3 to 6 o'clock
  Vec3 centre = normalised_of(chart.fills_in(slice_colour(1)).at(0).points.back());
  EXPECT_NEAR(centre.x, 0.07 * std::sin(mid), 2e-4);
  EXPECT_NEAR(centre.y, 0.07 * std::cos(mid), 2e-4);
  // Its leader line starts at radius 0.52 from the moved centre; the others' from the middle.
  int moved = 0;
  for (const PaintedPath& p : chart.strokes_in(LABEL)) {
    if (p.points.size() != 3) continue;
    Vec3 start = normalised_of(p.points[0]);
    if (std::fabs(distance(start, centre) - 0.52) < 2e-4 &&
        std::fabs(angle_about(start, centre) - mid) < 1e-3) {
      ++moved;
    }
  }
  EXPECT_EQ(moved, 1);
}

TEST(Pie, HatchedSlicesStandApartAndKeepTheirHatchingInside) {
  ChartPage chart;
  // A slice of three quarters: chords across its missing quarter are drawn in two pieces.
  chart.scratch.write("WIDE.DAT", "A 3\nB 1\n");
  GraphState state = chart.page.state_for(pie_graph("WIDE", FILL_PATTERN));
  draw_pie_chart(state);
  chart.page.save_png("pie_hatched");
  const double starts[] = {0, 1.5 * PI};
  const double ends[] = {1.5 * PI, 2 * PI};
  for (int i = 0; i < 2; ++i) {
    std::vector<PaintedPath> strokes = chart.strokes_in(slice_colour(i));
    ASSERT_FALSE(strokes.empty());
    const double mid = (starts[i] + ends[i]) / 2;
    Vec3 centre = normalised_of(strokes[0].points.back());
    EXPECT_NEAR(centre.x, 0.005 * std::sin(mid), 2e-4) << i;
    EXPECT_NEAR(centre.y, 0.005 * std::cos(mid), 2e-4) << i;
    size_t hatch_points = 0;
    for (size_t k = 1; k < strokes.size(); ++k) {
      for (PagePoint q : strokes[k].points) {
        Vec3 p = normalised_of(q);
        EXPECT_LE(distance(p, centre), 0.5 + 2e-4);
        if (distance(p, centre) < 2e-3) continue;  // the centre belongs to both edges
        double a = angle_about(p, centre);
        if (i == 1 && a < 1e-3) a = 2 * PI;
        EXPECT_GE(a, starts[i] - 2e-3) << "slice " << i;
        EXPECT_LE(a, ends[i] + 2e-3) << "slice " << i;
        ++hatch_points;
      }
    }
    EXPECT_GT(hatch_points, 20u) << i;
  }
  // The wide slice's rising diagonals through the centre region come in two pieces.
  bool split_chord = false;
  for (const PaintedPath& p : chart.strokes_in(slice_colour(0))) {
    if (p.points.size() == 4) split_chord = true;
  }
  EXPECT_TRUE(split_chord);
}

TEST(Pie, OutsideLabelsStartOrEndAtTheirLeadersAndEmptyLabelsHaveNone) {
  ChartPage chart;
  // Right half: "East"; left half: "West"; an empty label (a quoted empty text) on the bottom.
  chart.scratch.write("SIDES.DAT", "East 1\n\"\" 1\nWest 1\n");
  GraphState state = chart.page.state_for(pie_graph("SIDES", FILL_BLANK));
  draw_pie_chart(state);
  chart.page.save_png("pie_labels");
  std::vector<PaintedPath> leaders;
  std::vector<PaintedPath> glyphs;
  for (const PaintedPath& p : chart.strokes_in(LABEL)) {
    (p.points.size() == 3 ? leaders : glyphs).push_back(p);
  }
  // The outline of the empty pie is not drawn here: slices are outlined in their own colours.
  ASSERT_EQ(leaders.size(), 2u);
  Vec3 right_end = normalised_of(leaders[0].points[2]);
  Vec3 left_end = normalised_of(leaders[1].points[2]);
  EXPECT_GT(right_end.x, 0.5);
  EXPECT_LT(left_end.x, -0.5);
  double right_min = 1e9, left_max = -1e9;
  for (const PaintedPath& g : glyphs) {
    for (PagePoint q : g.points) {
      Vec3 p = normalised_of(q);
      if (p.x > 0) right_min = std::min(right_min, p.x);
      if (p.x < 0) left_max = std::max(left_max, p.x);
    }
  }
  EXPECT_GT(right_min, right_end.x);  // starts beyond the leader's end
  EXPECT_LT(right_min, right_end.x + 0.05);
  EXPECT_LT(left_max, left_end.x);  // ends before it
  EXPECT_GT(left_max, left_end.x - 0.05);
}

TEST(Pie, NothingToShareDrawsTheEmptyPieAndOnlyMissingDataSaysSo) {
  struct Case {
    const char* data;  // null: the graph has no curve
    bool message;
  };
  // The sum is of the rows as they stand: a negative row can leave no pie to share.
  for (const Case& c :
       {Case{"A 0\nB -2\n", false}, Case{"A 1\nB -5\nC 2\n", false}, Case{nullptr, true}}) {
    ChartPage chart;
    GraphPart graph = pie_graph("ZERO", FILL_SOLID);
    if (c.data != nullptr) {
      chart.scratch.write("ZERO.DAT", c.data);
    } else {
      graph.curves.clear();
    }
    GraphState state = chart.page.state_for(graph);
    draw_pie_chart(state);
    std::vector<PaintedPath> fills = chart.fills_in(LABEL);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].points.size(), 121u);  // the whole circle
    EXPECT_EQ(chart.strokes_in(LABEL).size(), 1u);
    EXPECT_EQ(state.renderer.console.status.error_standing, c.message);
  }
}

TEST(Pie, MissingAndNegativeValuesCountAsNothing) {
  ChartPage chart;
  chart.scratch.write("HOLES.DAT", "A 1\nB\nC -1\nD 1\n");
  GraphState state = chart.page.state_for(pie_graph("HOLES", FILL_SOLID));
  draw_pie_chart(state);
  // A and D share the disc: D starts at 6 o'clock.
  expect_slice_starts_at_six(chart, 3);
}

TEST(Pie, ATurnedPieKeepsItsSlicesOnTheTurnedDisc) {
  ChartPage chart;
  chart.scratch.write("PARTS.DAT", "A 1\nB 1\nC 2\n");
  const double c = std::cos(1.0), s = std::sin(1.0);
  // Tipped back about the horizontal axis.
  GraphState state =
      chart.page.state_for(pie_graph("PARTS", FILL_PATTERN), {1, 0, 0, 0, c, s, 0, -s, c});
  draw_pie_chart(state);
  chart.page.save_png("pie_turned");
  std::vector<PaintedPath> outline = chart.strokes_in(slice_colour(2));
  ASSERT_FALSE(outline.empty());
  // The half slice's rim point at 9 o'clock, its middle, moved 0.005 out along it.
  PagePoint expected = project_3d(state.projection, {-0.505, 0, 0}).page;
  bool found = false;
  for (PagePoint q : outline[0].points) {
    found = found || (near(q.x, expected.x) && near(q.y, expected.y));
  }
  EXPECT_TRUE(found);
}

TEST(Pie, InsideLabelsStandOverTheirPercentagesOnBlankedBoxesThatAreNotOutlined) {
  ChartPage chart;
  chart.scratch.write("PARTS.DAT", "Alpha 1\nBeta 1\n\"\" 2\n");
  GraphPart graph = pie_graph("PARTS", FILL_PATTERN, 0);
  graph.header.show_percentages = 1;
  graph.axes[0].suppression = 1;  // inset text blanking
  graph.axes[0].number_size = 200;
  GraphState state = chart.page.state_for(graph);
  draw_pie_chart(state);
  chart.page.save_png("pie_inside");
  // Two labels and three percentages, each on a box cleared to colour 0.
  std::vector<PaintedPath> boxes = chart.fills_in(0);
  ASSERT_EQ(boxes.size(), 5u);
  for (const PaintedPath& stroke : chart.strokes_in(LABEL)) {
    PageRect s = bounds_of(stroke);
    for (const PaintedPath& box : boxes) {
      PageRect b = bounds_of(box);
      EXPECT_FALSE(near(s.x_min, b.x_min) && near(s.x_max, b.x_max) && near(s.y_min, b.y_min) &&
                   near(s.y_max, b.y_max))
          << "a blanked box outlined in the label colour";
    }
  }
  // Alpha's label box stands above its percentage's, both about radius 0.3 along 45 degrees.
  PageRect label = bounds_of(boxes[0]);
  PageRect percent = bounds_of(boxes[1]);
  EXPECT_LT(label.y_min + label.y_max, percent.y_min + percent.y_max);  // page y grows downward
  const double mid_x = 15000 + 10000 * 0.3 * std::sin(PI / 4);
  EXPECT_NEAR((label.x_min + label.x_max) / 2, mid_x, 30);
  EXPECT_NEAR((percent.x_min + percent.x_max) / 2, mid_x, 30);
}

TEST(Pie, OutsideOnlyThePercentagesOnTheSlicesAreBlanked) {
  ChartPage chart;
  chart.scratch.write("PARTS.DAT", "Alpha 1\nBeta 1\nGamma 2\n");
  GraphPart graph = pie_graph("PARTS", FILL_PATTERN);
  graph.header.show_percentages = 1;
  graph.axes[0].suppression = 1;  // inset text blanking
  GraphState state = chart.page.state_for(graph);
  draw_pie_chart(state);
  // Three percentages at radius 0.3 on cleared boxes; the labels beside the pie on none.
  std::vector<PaintedPath> boxes = chart.fills_in(0);
  ASSERT_EQ(boxes.size(), 3u);
  for (const PaintedPath& box : boxes) {
    PageRect b = bounds_of(box);
    Vec3 centre = normalised_of({(b.x_min + b.x_max) / 2, (b.y_min + b.y_max) / 2});
    EXPECT_LT(std::hypot(centre.x, centre.y), 0.5);
  }
}

TEST(Pie, ValuesNearTheLargestNumberStillShareTheDisc) {
  ChartPage chart;
  // Each reads as the largest double; their sum is no number, their shares are halves.
  chart.scratch.write("WILD.DAT", "A 1e999\nB 1e999\n");
  GraphState state = chart.page.state_for(pie_graph("WILD", FILL_SOLID));
  draw_pie_chart(state);
  expect_slice_starts_at_six(chart, 1);
}

}  // namespace
