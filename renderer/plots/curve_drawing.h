// Drawing one curve from the rows of the current data chunk: a polyline through the rows'
// points, optionally filled toward a reference plane, coloured segment by segment through the
// curve's colour levels, with plot symbols (and, in surface graphs, anchor lines) at every n-th
// point.
//
// The routine reads no data itself: `points` says how a row becomes a normalised point, `value`
// gives the number a symbol shows, and the store says which rows are complete. A long curve comes
// as several chunks that share one row, so consecutive calls join up.
#pragma once

#include <cstdint>

#include "core/data/curve_data.h"
#include "core/draw/geometry.h"
#include "core/draw/transforms.h"
#include "renderer/plots/graph_state.h"

struct CurvePlot {
  RowPointKind points = ROW_XY_ALT;
  RowValueCallback value = row_z_value;
  ClipMode clip = CLIP_RECT;
  ClipWindow window;
  // The rows come from the transfer graph's characteristic curve, not from the chunk.
  bool characteristic_rows = false;
};

// Draws rows 0..row_count-1 of the chunk (or of the characteristic curve) as the current curve.
void draw_data_curve(GraphState& state, const CurvePlot& plot, int32_t row_count);

// Row `row` as a normalised point by `kind`. The point number of a row runs on through the data
// set, across chunks.
Vec3 curve_row_point(const GraphState& state, RowPointKind kind, int32_t row);

// The transfer graph's output for row `row`: its input (y) through the characteristic curve.
double transfer_output_value(const CurveData& curve, int32_t row);

// Whether a symbol at p is inside what the clip mode shows: the window (bounds included), the
// cube, strictly inside the disc, or the eye's band -0.5 <= y <= 0.5.
bool point_in_plot_domain(Vec3 p, ClipMode mode, const ClipWindow& window);

// The period index of a normalised x in an eye diagram: (x + 0.5) / period toward zero, 0 when
// there is no period to fold by.
int32_t eye_period_index(double x, double period);
