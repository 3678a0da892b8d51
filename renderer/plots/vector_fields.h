// Vector fields: a curve whose symbol is a vector line or a vector arrow draws each complete row
// as a point with a direction, every vector the same length on the page, coloured by its
// magnitude through the curve's colour levels.
#pragma once

#include <cstdint>

#include "renderer/plots/graph_state.h"

// X-Y graphs: rows of x, y, u, v, each vector cut to the plot square.
void draw_vector_field_2d(GraphState& state, int32_t row_count);

// Surface graphs: rows of x, y, z, u, v, w; a vector whose base lies outside the cube is left
// out, one whose tip leaves it is drawn whole.
void draw_vector_field_3d(GraphState& state, int32_t row_count);
