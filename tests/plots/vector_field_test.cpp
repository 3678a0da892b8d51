// Vector fields as the renderer draws them into the plot file: in a surface graph a vector whose
// base leaves the cube is left out and one whose tip leaves it is kept whole; a filled arrow's
// shaft and head grow with the curve's line width.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/draw/plot_file.h"
#include "tests/plots/plot_records.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

std::pair<int, int> device(double nx, double ny) {
  return {static_cast<int>(page_x(nx)), static_cast<int>(page_y(ny))};
}

// The points of the records up to (not including) the first record of `until`.
Points points_until(const std::vector<PlotRecord>& records, int until) {
  Points points;
  for (const PlotRecord& r : records) {
    if (r.opcode == until) break;
    if (r.opcode == PLOT_MOVETO || r.opcode == PLOT_LINETO)
      points.emplace_back(r.arguments[0], r.arguments[1]);
  }
  return points;
}

void expect_near_points(const Points& got, const Points& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1) << "point " << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1) << "point " << i;
  }
}

TEST(VectorField, InTheBoxABaseOutsideIsLeftOutAndATipOutsideIsKept) {
  GraphFixture graph = xy_graph({"FLOW/T"});
  graph.graph_type = GRAPH_SURFACE;
  graph.curves[0].symbol_type = 16;
  graph.curves[0].symbol_size = 0.05;
  DisplayFile display = display_of(graph);
  display.objects[0].graph.header.type_option_1 = 0;  // no hidden-line removal
  // Seen straight from the front: x to the right, y up, z away from the viewer.
  display.objects[0].placement.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  PlotRun run(display, {{"FLOW.DAT", data_rows({{5, 5, 5, 1, 0, 0},        // at the centre
                                                {12, 5, 5, 1, 0, 0},       // base beyond x
                                                {9.8, 3, 5, 10, 0, 0},     // tip beyond x
                                                {5, 5, 11, 0, 1, 0}})}});  // base beyond z
  ASSERT_TRUE(run.render());
  auto [x0, y0] = device(0, 0);
  expect_near_points(points_until(routine_from(run.records, x0, y0), PLOT_FILL),
                     {device(0, 0), device(0.05, 0), device(0.48, -0.2), device(0.53, -0.2)});
}

TEST(VectorField, AThickerLineWidensAFilledArrowsShaftAndEnlargesItsHead) {
  GraphFixture graph = xy_graph({"FLOW"});
  graph.curves[0].symbol_type = 17;
  graph.curves[0].symbol_size = 0.05;
  graph.curves[0].curve_line_width = 0.007;
  PlotRun run(display_of(graph), {{"FLOW.DAT", data_rows({{5, 5, 3, 0}})}});
  ASSERT_TRUE(run.render());
  const double lw = 0.007;
  const double head = 0.2 * 0.05 + 1.156 * lw;  // its length along the vector
  const double barb = 0.173 * 0.05 + lw;        // its half width
  const double h = 0.05 - head;                 // where the head's base crosses the shaft
  auto [x0, y0] = device(0, -lw);
  Points outline = points_until(routine_from(run.records, x0, y0), PLOT_FILL);
  expect_near_points(outline, {device(0, -lw), device(h, -lw), device(h, -barb), device(0.05, 0),
                               device(h, barb), device(h, lw), device(0, lw)});
  EXPECT_TRUE(std::any_of(run.records.begin(), run.records.end(),
                          [](const PlotRecord& r) { return r.opcode == PLOT_FILL; }));
}

}  // namespace
