// Contour labels of topograph graphs: after each chunk of a contour curve is drawn, its value is
// written along the first segment where the label fits inside the plot square without touching a
// label already placed in the graph. The labels of all curves share one occupancy map.
#pragma once

#include <cstdint>

#include "renderer/plots/graph_state.h"

// Allocates the graph's label map (cleared); without it labels are placed without the overlap
// test.
void alloc_label_bitmap(GraphState& state);
void free_label_bitmap(GraphState& state);

// At most one label for rows 0..row_count-1 of the current chunk.
void draw_topograph_label(GraphState& state, int32_t row_count);

// The map's cell of a normalised coordinate (-0.5..0.5 to 0..255).
int label_cell(double u);
