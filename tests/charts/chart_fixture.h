// Charts drawn in memory through the axes' page fixture (plot square x 10000..20000, page y 16000
// at the bottom up to 6000 at the top), with their data files in a scratch directory and the plot
// file read back as painted paths: what was stroked and what was filled, in which colour.
#pragma once

#include <string>
#include <vector>

#include "../axes/axes_fixture.h"
#include "../data/data_fixtures.h"
#include "core/display/display_records.h"
#include "tests/support/plot_records.h"

// A path of the plot file with its pen: the shared reader's record.
using PaintedPath = PlotPath;

struct ChartPage {
  ScratchDirectory scratch;  // first: the data files are found in it
  AxesPage page;

  // Every stroke and fill of the plot file, in order.
  std::vector<PaintedPath> paths();
  // Those of one colour, stroked or filled.
  std::vector<PaintedPath> strokes_in(int colour);
  std::vector<PaintedPath> fills_in(int colour);
};

// A graph of the type with its pens as the axes' fixture sets them, every axis 0..10 with its
// numbers off.
GraphPart chart_graph(int graph_type);

// A curve reading `data_spec` with the given outline and fill colours.
CurveRecord chart_curve(const std::string& data_spec, int primary, int secondary);

// The bounding box of a path's points.
PageRect bounds_of(const PaintedPath& path);

// The normalised point of a page point of the unrotated graph.
Vec3 normalised_of(PagePoint p);

bool near(double a, double b, double tolerance = 1.5);
