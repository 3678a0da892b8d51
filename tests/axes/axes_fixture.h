// A graph drawn in memory: a renderer whose drawing goes to a 640 x 480 picture and to a plot
// file, the graph placed so that its plot square is easy to work out by hand, and the plot file
// read back as the lines it strokes.
//
// The graph's origin is at page (15000, 11000) and one normalised unit is 10000 page units, so
// the plot square runs from x 10000 to 20000 and from y 16000 (bottom, y = -0.5) up to 6000.
// At zoom 1 a device unit is a page unit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/display/display_records.h"
#include "renderer/plots/graph_state.h"
#include "renderer/renderer.h"
#include "tests/support/plot_records.h"

inline constexpr double GRAPH_ORIGIN_X = 15000;
inline constexpr double GRAPH_ORIGIN_Y = 11000;
inline constexpr double GRAPH_SIZE = 10000;

// The page point of a normalised point of the unrotated graph.
inline PagePoint page_of(double x, double y) {
  return {GRAPH_ORIGIN_X + GRAPH_SIZE * x, GRAPH_ORIGIN_Y - GRAPH_SIZE * y};
}

// A stroked path as the plot file has it: its points and the pen it was stroked with.
struct StrokedPath {
  std::vector<PagePoint> points;
  int colour;
  int width;  // device units
  int dash;
};

struct AxesPage {
  AxesPage();
  ~AxesPage();
  AxesPage(const AxesPage&) = delete;

  // A graph of the type with every axis record left as the records default them, the pens set
  // as the tests expect: axis colour 15, grid off, no frame.
  static GraphPart graph_of_type(int graph_type);

  // The state of drawing `graph` at the fixture's placement (rotated by `matrix`).
  GraphState state_for(const GraphPart& graph,
                       std::array<double, 9> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1});

  // Ends the plot file and reads it back.
  std::vector<PlotRecord> records();
  std::vector<StrokedPath> strokes();

  // Saves the picture as a PNG in the build's screenshots folder.
  bool save_png(const std::string& name) const;

  std::unique_ptr<Renderer> renderer;
  std::vector<uint8_t> pixels;
  std::string plot_path;
  bool ended = false;
};

// The paths the records stroke, each with the pen it was stroked with.
std::vector<StrokedPath> stroked_paths(const std::vector<PlotRecord>& records);

// The strokes of one colour that are straight two-point lines.
std::vector<StrokedPath> two_point_lines(const std::vector<StrokedPath>& strokes, int colour);
