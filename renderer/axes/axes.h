// A graph's frame: the plot-area fill, the grid, the axes with their ticks and numbers, and the
// axis titles. The graph drivers call these in the order their graph type draws its frame; the
// titles always come after the axes, whose numbers they keep clear of.
//
// Everything is drawn in the graph's normalised coordinates (-0.5..0.5 on each axis, z = 0 for a
// flat graph) through the graph's projection, with the pens of its header words.
#pragma once

#include <string>
#include <string_view>

#include "core/draw/geometry.h"
#include "core/draw/transforms.h"
#include "renderer/plots/graph_state.h"

// The axes of the graph by its type: a flat frame, a 3-D box, the arms of a parametric or
// transfer graph, or none (polar, pie, Smith). Resets and then raises `state.number_extent`.
void draw_axes(GraphState& state);

// The X, Y and Z titles beside their axes, beyond the numbers the axes drew.
void draw_axis_titles(GraphState& state);

// Fills the plot area in the background colour and outlines it with the plot-frame pen: the
// square, the three back planes, the quadrants, or the chart's circles.
void fill_plot_area(GraphState& state);

// The grid lines at the inner major values, on the plot square or the three back planes.
void draw_graph_grid(GraphState& state);

// True when the plane through p0, p1, p2 (in that turning order) is seen from behind through the
// projection: text laid on it would read mirrored.
bool plane_faces_away(const Projection& projection, Vec3 p0, Vec3 p1, Vec3 p2);

// ---- One axis ---------------------------------------------------------------------------------

// Where an axis runs: its minimum at `start`, its maximum at `end`. Ticks point from the axis
// towards `side_point`; numbers stand on the other side.
struct AxisGeometry {
  Vec3 start;
  Vec3 end;
  Vec3 side_point;
};

// The line, the ticks and (when `draw_numbers`) the numbers of a linear, log or probability axis,
// raising `extent` by the numbers' spans.
void draw_axis(GraphState& state, const AxisRecord& record, const AxisGeometry& axis,
               bool draw_numbers, NumberExtent& extent);

// The category axis of column (X) and bar (Y) graphs: the line and one label per row of the data
// set read last, in the middle of its row's slot.
void draw_category_axis(GraphState& state, const AxisRecord& record, const AxisGeometry& axis,
                        NumberExtent& extent);

// The text of a category label: with number format 0 the label between the record's prefix and
// suffix; otherwise the plain decimal number the label starts with (0 when it starts with none)
// in the record's format.
std::string category_label_text(const AxisRecord& record, std::string_view label);

// One grid plane: the values of an axis of `axis_type` run from A to B, each line crosses the
// plane by C - A.
void draw_grid_plane(GraphState& state, int axis_type, Vec3 a, Vec3 b, Vec3 c, double minimum,
                     double maximum, double major_step);
