// The numerical work of MVSCALE.PGM: (v + bias before) * scale + bias after, on one variable of
// a curve's rows or of a grid.
#pragma once

#include "helpers/common/helper_frame.h"

struct ScaleBias {
  int variable = 0;  // 0 X, 1 Y, 2 Z
  double bias_before = 0;
  double scale = 1;
  double bias_after = 0;
};

inline double scale_value(const ScaleBias& s, double v) {
  return (v + s.bias_before) * s.scale + s.bias_after;
}

// A curve's rows: the variable's column, where the rows have one (missing cells stay missing).
void scale_rows(std::vector<std::vector<double>>& rows, const ScaleBias& s);
// A grid: X its row coordinates, Y its column coordinates, Z its nodes.
void scale_grid(Grid& grid, const ScaleBias& s);
