// Plot symbols: the fifteen markers a curve's points can carry, drawn at a normalised point of
// the graph through its projection, so that they turn with a rotated graph and reach the plot
// file like every other drawing. The size is the current curve's `symbol_size`; the colour and
// line width are the caller's.
#pragma once

#include "core/draw/geometry.h"
#include "renderer/plots/graph_state.h"

enum PlotSymbol : int16_t {
  SYMBOL_OPEN_CIRCLE = 1,
  SYMBOL_OPEN_DIAMOND = 2,
  SYMBOL_OPEN_SQUARE = 3,
  SYMBOL_OPEN_TRIANGLE_UP = 4,
  SYMBOL_OPEN_TRIANGLE_DOWN = 5,
  SYMBOL_FILLED_CIRCLE = 6,
  SYMBOL_FILLED_DIAMOND = 7,
  SYMBOL_FILLED_SQUARE = 8,
  SYMBOL_FILLED_TRIANGLE_UP = 9,
  SYMBOL_FILLED_TRIANGLE_DOWN = 10,
  SYMBOL_CROSS = 11,
  SYMBOL_PLUS = 12,
  SYMBOL_VERTICAL_BAR = 13,    // an error bar from the row's columns
  SYMBOL_HORIZONTAL_BAR = 14,  // likewise
  SYMBOL_DOT_WITH_VALUE = 15,
};

// No data row: a legend sample draws the error bars as fixed glyphs.
inline constexpr int32_t NO_DATA_ROW = -1;

// Draws `symbol` at p; numbers outside 1..15 draw nothing. Sets a solid dash, cap 2 and join 0
// first. `value` is the number that symbol 15 writes.
void draw_plot_symbol(GraphState& state, int32_t row, int symbol, Vec3 p, double value);

// The error bar of a data row (symbols 13 and 14): only in X-Y graphs, for a row of the block,
// when the block has at least four columns.
void draw_error_bar(GraphState& state, int32_t row);
