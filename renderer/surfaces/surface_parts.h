// The steps of the surface graph shared between its files: the painter's order over a grid, the
// mesh and the strips of a large grid, the visibility file's writers and painter, and the globe's
// outline.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "renderer/plots/graph_state.h"
#include "renderer/surfaces/visibility_records.h"

// The painter's order over nodes 0..a-2 by 0..b-2: from the corner farthest from the viewer
// (the first of equal depths among (0, 0), (0, b-2), (a-2, 0), (a-2, b-2)) to the opposite one.
struct MeshTraversal {
  int start_i = 0;
  int start_j = 0;
  int end_i = 0;
  int end_j = 0;
  int step_i = 1;
  int step_j = 1;
};
using NodeDepth = std::function<double(int i, int j)>;
MeshTraversal choose_mesh_traversal_order(const NodeDepth& depth_of, int a, int b);

// Paints (or, with a stream, writes as triangles) the grid held in block rows 0..rows-1, row 0
// holding the column coordinates. `skirt_rows` says whether the traversal's last row is an edge
// of the whole grid, so that a strip of a large grid hangs no curtain from a row inside it.
// False only when a write to the visibility file failed.
bool draw_surface_mesh(GraphState& state, std::FILE* stream, int curve, int32_t rows,
                       bool skirt_rows = true);

// A grid larger than one block, strip by strip in the painter's order; the stream stands at the
// set's first row. False on Esc, a failed read, or a failed write (reported).
bool draw_large_surface(GraphState& state, int curve, std::FILE* stream);

// The segments of rows 0..rows-1 of a 3-D curve chunk. False when a write failed.
bool write_visibility_segments(GraphState& state, std::FILE* stream, int curve, int32_t rows);

// Paints the records of a visibility file in file order; a file that cannot be opened paints
// nothing.
void paint_visibility_file(GraphState& state, std::string_view dos_name);

// "Error writing to disk - disk full", standing.
void report_disk_full(GraphState& state);

// The sphere's outline of a globe graph, filled when the first curve asks for an area fill.
void draw_globe_outline(GraphState& state);

// The visible part of a segment between two normalised points on a globe graph.
void draw_globe_segment(GraphState& state, Vec3 p, Vec3 q);

// A grid node's data point and colour value.
Vec3 grid_node_values(const CurveData& curve, int i, int j);
double grid_colour_value(const CurveData& curve, int i, int j);

// The vertex of a projected point with its colour value.
VisVertex vis_vertex(double value, const Projected& p);
