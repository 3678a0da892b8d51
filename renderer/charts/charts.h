// The charts: column and bar graphs, the outline of a one-variable histogram, the pie, the polar
// chart and the Smith chart, with the circle and arc paths that the last three share.
//
// Everything is drawn in the graph's normalised coordinates (-0.5..0.5 on x and y; the disc of a
// polar, Smith or pie chart has radius 0.5 about the origin) through the graph state's projection.
// Each routine takes the current curve's colours, width, texture, symbol and fill from the graph
// state, as the curve's preparation left them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/histogram_bins.h"
#include "core/draw/drawing.h"
#include "core/draw/transforms.h"
#include "core/text/text_markup.h"
#include "renderer/plots/graph_state.h"

struct Renderer;

// How the bars of a row stand beside one another (column and bar graphs' first type word).
enum BarType : int16_t {
  BAR_ADJACENT = 0,
  BAR_OVERLAP = 1,
  BAR_STACKED = 2,
};

// How bars and pie slices are filled (the second type word of bar, column and pie graphs).
enum FillMode : int16_t {
  FILL_BLANK = 0,
  FILL_PATTERN = 1,
  FILL_SOLID = 2,
};

// What fills a bar or a slice. "Pattern" gives curve or slice i the hatching (i mod 6) + 1.
enum FillPattern : int16_t {
  PATTERN_NONE = 0,     // cleared to colour 0 and outlined
  PATTERN_RISING = 1,   // diagonals rising to the right
  PATTERN_FALLING = 2,  // diagonals falling to the right
  PATTERN_CROSS = 3,    // both diagonals
  PATTERN_GRID = 4,     // vertical and horizontal lines
  PATTERN_VERTICAL = 5,
  PATTERN_HORIZONTAL = 6,
  PATTERN_SOLID = 99,
};

// ---- Bars and columns -------------------------------------------------------------------------

// A bar's rectangle in normalised units on the plane z = 0; the corners come in either order.
struct BarRect {
  double x0;
  double y0;
  double x1;
  double y1;
};

// The distance between hatch lines in normalised units of the shorter side: bars of a graph, and
// the smaller samples of a legend.
inline constexpr double BAR_HATCH_SPACING = 0.025;
inline constexpr double LEGEND_HATCH_SPACING = 1.0 / 120.0;

// One bar: outlined solid in the edge colour, filled by the pattern in the fill colour. The pen's
// width is the caller's. The hatching keeps its page spacing on a frame wider than it is tall.
void draw_pattern_bar(Drawing& drawing, const Projection& projection, const BarRect& bar,
                      int pattern, int edge_colour, int fill_colour, double hatch_spacing);

// Curve `curve_index`'s bars for block rows 0..rows-1 of the current curve. The category count is
// the length of `state.curve.stacked_sums`, which the bar driver makes one entry a row of the
// first curve; the series count is `state.bar_series_count`. For stacked bars the sums already
// hold this curve's values.
void draw_bars(GraphState& state, int curve_index, uint32_t rows);

// A legend's fill sample for curve `curve` of a column, bar or pie graph, in the renderer's
// current projection (the legend's frame).
void draw_bar_legend_sample(Renderer& renderer, const GraphPart& graph, int curve,
                            const LegendSampleBox& box);

// ---- One-variable histogram -------------------------------------------------------------------

// The counts as a stepped outline over the bins of the X axis (`state.graph.axes[0]`: minimum,
// maximum and bin width `minor_step`), filled by the curve's area fill, with symbols on the tops.
void draw_histogram(GraphState& state, const HistogramBins& bins);

// ---- Pie --------------------------------------------------------------------------------------

// The pie of the graph's first curve: one slice a row, labelled, the listed slices pulled out.
void draw_pie_chart(GraphState& state);

// A slice's percentage with `precision` decimals (0..32): "25.0%" beside a slice whose label
// stands outside, "(25.0%)" under a label inside it.
std::string pie_percentage_text(double percent, int precision, bool labels_outside);

// Which rows the separated-slices list names (1-based numbers and ranges, "1,3,5-7"): one flag a
// row. Blanks are ignored; numbers beyond the rows are ignored, range ends beyond them clamped.
std::vector<bool> parse_separated_slices(std::string_view list, int row_count);

// ---- Polar and Smith charts -------------------------------------------------------------------

// The data pass over every curve of the graph, as the graph drivers run it: the charts draw their
// curves under their grids through it.
using CurvesPass = std::function<void(GraphState& state)>;

// The plot area, the curves, the circles of the radial (X) axis and the spokes of the angular
// (Y, degrees) axis with their numbers and minor ticks.
void draw_polar_chart(GraphState& state, const CurvesPass& draw_curves);

// The radial grid alone: circles from the outside in, numbered along 0 and 90 degrees.
void draw_polar_circles(GraphState& state);

// The plot area, the curves, the grid of constant resistance and reactance, the rim with its
// angle scale, and the resistance and reactance labels.
void draw_smith_chart(GraphState& state, const CurvesPass& draw_curves);

// ---- Circles and arcs -------------------------------------------------------------------------

// Builds an arc about `centre` as the current path (a new path): angles in radians from the +y
// direction clockwise, 0 <= a0 <= a1 <= 2 pi, through the 3-degree points strictly between the
// exact ends. A radius of 0, or a radius or angle that is no number, builds nothing. The caller
// strokes or fills it.
void draw_arc_3d(Drawing& drawing, const Projection& projection, Vec3 centre, double radius,
                 double a0, double a1);

// A full circle about the origin of the plane z = 0.
void draw_circle_at_origin(Drawing& drawing, const Projection& projection, double radius);
