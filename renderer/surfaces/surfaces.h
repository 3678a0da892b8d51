// Three-dimensional graphs: the surface graph's driver with its hidden-surface pipeline (surface
// meshes painted back to front, or every segment and triangle handed to the depth sorter and
// painted in its order), the two-variable histogram's boxes, and curves on a globe.
//
// The graph drivers call these; everything they need comes in the graph's drawing state.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/data/histogram_bins.h"
#include "renderer/plots/graph_state.h"

// The driver of surface graphs: axes, grid and titles under the surfaces, then the curves,
// directly or through the depth sorter.
void draw_surface_graph(GraphState& state);

// A grid set of the current curve as a mesh, in any graph: one block read whole, or a large grid
// strip by strip. With a stream its triangles go to the visibility file instead. False when the
// pass must end (reported).
bool draw_grid_set(GraphState& state, int curve, std::FILE* stream);

// The bins of a two-variable histogram as boxes on the X-Y plane, far ones first.
void draw_histogram_2d(GraphState& state, const HistogramBins& bins);

// Rows 0..rows-1 of the current chunk as a curve on the globe, hidden where it passes behind the
// sphere; the dispatch calls it in place of draw_data_curve when the graph is in globe mode.
void draw_globe_curve(GraphState& state, int32_t rows, ClipMode clip);
