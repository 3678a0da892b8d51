// The drawing state of one graph while it is drawn: where the graph stands on the page, how its
// data becomes normalised plot-cube points, which planes lie at the back, what the curve being
// drawn looks like, and what the axes leave for the titles.
//
// One record serves every part of a graph: the drivers make it (begin_graph_state) and hand it
// to the plot routines, the axes, the grids, the titles, the charts and the hidden-surface
// pipeline. A plot routine reads the current curve's colours, width, texture, symbol, fill,
// anchor line and colour levels from `curve` (filled by prepare_graph_curve), never from its
// arguments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/curve_data.h"
#include "core/data/data_services.h"
#include "core/display/display_records.h"
#include "core/draw/geometry.h"
#include "core/draw/transforms.h"
#include "core/text/text_markup.h"

struct Renderer;

// What a curve segment is cut against before it is drawn.
enum ClipMode : int16_t {
  CLIP_NONE = 0,
  CLIP_RECT = 1,  // the clip window
  CLIP_BOX = 2,   // the plot cube -0.5..0.5 on every axis
  CLIP_DISC = 3,  // the disc of radius 0.5 about the origin (polar and Smith charts)
  CLIP_EYE = 4,   // x folded into one eye period, then the clip window
};

// A rectangle of the plot square (normalised units), in the order the drivers give it.
struct ClipWindow {
  double xlo = -0.5;
  double ylo = -0.5;
  double xhi = 0.5;
  double yhi = 0.5;
};

// The largest span in x, y and z of any number or category label drawn for one axis, on its
// text frame in normalised units. The axes raise it, the axis titles keep clear of it.
struct NumberExtent {
  double x = 0;
  double y = 0;
  double z = 0;
};

// The topograph's label occupancy: 256 x 256 cells over the plot square, one bit a cell.
struct LabelBitmap {
  static constexpr int SIDE = 256;
  std::vector<uint8_t> bits;  // empty when not allocated; else SIDE rows of SIDE / 8 bytes
};

// What prepare_curve made of a curve record, kept so that a pass that comes back to the curve
// (the hidden-surface painter changes curve at nearly every record) neither reads the
// colour-level file nor looks for the data file again.
struct PreparedCurve {
  bool prepared = false;
  int result = 0;  // prepare_curve's result: 1 ready, 0 nothing to draw, -1 no data file
  std::array<int16_t, 3> conversions{};
  ReadingOptions options;
  CurveSettings settings;
  bool has_levels = false;
  ColourLevelTable levels;
  std::string path;
};

struct GraphState {
  Renderer& renderer;
  GraphPart graph;  // a copy: the histogram widens its bins in the X record

  // Where the graph stands: its placement as a projection (origin, sizes, rotation).
  Projection projection;

  // Data to normalised points: graph type, the three axis scales, the current curve's
  // coordinate system, angle units, data projection and area fill, and the back planes
  // (`normalise.back`: each -0.5 or 0.5 for surface and two-variable histogram graphs,
  // -0.5, -0.5 and 0 for flat graphs).
  NormaliseContext normalise;

  // Set by the axes, read by the axis titles of the same graph.
  std::array<NumberExtent, 3> number_extent{};

  // The clip of the curve being drawn, as its plot routine was asked.
  ClipMode clip_mode = CLIP_RECT;
  ClipWindow clip_window;

  // Eye diagrams: the data period over the X range, in normalised x units; 0 folds nothing.
  double eye_period = 0;

  // The current curve: its prepared record, open file and block of data. `curve_index` is -1
  // before the first curve is prepared.
  int curve_index = -1;
  CurveData curve;
  std::vector<PreparedCurve> prepared;  // one slot per curve record

  // Messages and the abort poll of the data layer, through the renderer's status box.
  DataServices services;

  // Surface graphs: a curve asked for the globe, so 3-D curves are drawn on the sphere.
  bool globe = false;

  // Column and bar graphs: the number of bar series (1 for stacked bars, else the curve count).
  int bar_series_count = 1;

  // Transfer graphs: the characteristic curve's points, once read.
  std::vector<CurvePoint> characteristic;

  LabelBitmap label_map;
};

// The state for drawing `graph` with the renderer's current projection: axis scales from its
// records, the back planes of its type, the eye period, the services.
GraphState begin_graph_state(Renderer& renderer, const GraphPart& graph);

// Makes curve `index` the current curve (prepare_curve, remembered per curve) and sets the
// normalising context's curve fields from it. prepare_curve's result: 1 when it can be drawn.
int prepare_graph_curve(GraphState& state, int index);

// Sets the normalising context's curve fields (coordinate system, angle units, data projection,
// area fill) from the current curve; prepare_graph_curve does it for the curves it prepares.
void take_curve_into_normalising(GraphState& state);

// True once the user has pressed Esc.
bool graph_aborted(GraphState& state);

// Text drawn in the graph's own frame (numbers, labels, values), through its projection, with the
// renderer's abort poll, errors and progress texts.
TextContext graph_text_context(GraphState& state);
