// Eye diagrams through the x-y driver: the data folded into one period of the X axis, and a
// period of 0 (or one that is no number) folding nothing.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "renderer/plots/graph_types.h"

namespace {

constexpr int CURVE = 12;

// The x range of the curve's stroked points, normalised.
std::pair<double, double> curve_x_range(ChartPage& chart) {
  double low = 1e9, high = -1e9;
  for (const PaintedPath& p : chart.strokes_in(CURVE)) {
    for (PagePoint q : p.points) {
      low = std::min(low, normalised_of(q).x);
      high = std::max(high, normalised_of(q).x);
    }
  }
  return {low, high};
}

TEST(EyeDiagram, DataFoldIntoOnePeriodAndAPeriodOfZeroFoldsNothing) {
  struct Case {
    const char* period;
    double high;  // the curve's right end, normalised
  };
  for (const Case& c : {Case{"0.5", -0.25}, Case{"0", 0.5}, Case{"", 0.5}, Case{"x", 0.5}}) {
    ChartPage chart;
    std::string ramp;
    for (int i = 0; i <= 16; ++i)
      ramp += std::to_string(i * 0.125) + " " + std::to_string(i) + "\n";
    chart.scratch.write("RAMP.DAT", ramp);
    GraphPart graph = chart_graph(GRAPH_EYE);
    graph.axes[0].maximum = 2;
    graph.axes[1].maximum = 16;
    graph.graph_text_1 = c.period;
    graph.curves = {chart_curve("RAMP", CURVE, CURVE)};
    GraphState state = chart.page.state_for(graph);
    draw_xy_graph(state);
    auto [low, high] = curve_x_range(chart);
    EXPECT_NEAR(low, -0.5, 2e-4) << '"' << c.period << '"';
    EXPECT_NEAR(high, c.high, 2e-4) << '"' << c.period << '"';
  }
}

}  // namespace
