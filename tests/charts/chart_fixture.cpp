/*
 * Reads what was drawn on a page back as painted paths, and makes plain graphs and curves for the
 * chart tests. A test builds its graph with chart_graph and chart_curve, draws it on the page,
 * then picks the result by colour with strokes_in or fills_in and measures it with bounds_of. Each
 * query asks the page for its records again, so it also sees what was drawn since the last one.
 */
#include "chart_fixture.h"

#include <algorithm>
#include <cmath>

std::vector<PaintedPath> ChartPage::paths() { return plot_paths(page.records()); }

std::vector<PaintedPath> ChartPage::strokes_in(int colour) {
  std::vector<PaintedPath> list;
  for (PaintedPath& p : paths()) {
    if (!p.filled && p.colour == colour && !p.points.empty()) list.push_back(p);
  }
  return list;
}

std::vector<PaintedPath> ChartPage::fills_in(int colour) {
  std::vector<PaintedPath> list;
  for (PaintedPath& p : paths()) {
    if (p.filled && p.colour == colour && !p.points.empty()) list.push_back(p);
  }
  return list;
}

GraphPart chart_graph(int graph_type) {
  GraphPart graph = AxesPage::graph_of_type(graph_type);
  for (AxisRecord& axis : graph.axes) {
    axis.minimum = 0;
    axis.maximum = 10;
    axis.major_step = 2;
    axis.minor_step = 1;
    axis.number_colour = 0;
    axis.number_format = 2;
    axis.precision = 0;
    axis.number_size = 100;
  }
  return graph;
}

CurveRecord chart_curve(const std::string& data_spec, int primary, int secondary) {
  CurveRecord curve;
  curve.data_spec = data_spec;
  curve.primary_colour = static_cast<int16_t>(primary);
  curve.secondary_colour = static_cast<int16_t>(secondary);
  curve.symbol_type = 0;
  return curve;
}

PageRect bounds_of(const PaintedPath& path) {
  // Starts inside out so that the first point sets all four sides; a path without points keeps
  // this inverted box.
  PageRect r{1e9, 1e9, -1e9, -1e9};
  for (PagePoint p : path.points) {
    r = {std::min(r.x_min, p.x), std::min(r.y_min, p.y), std::max(r.x_max, p.x),
         std::max(r.y_max, p.y)};
  }
  return r;
}

Vec3 normalised_of(PagePoint p) {
  // The y difference is taken the other way round because page y grows downward and normalised y
  // upward.
  return {(p.x - GRAPH_ORIGIN_X) / GRAPH_SIZE, (GRAPH_ORIGIN_Y - p.y) / GRAPH_SIZE, 0};
}

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }
