// Scale and bias for MVSCALE.PGM.
#include "helpers/scale/scale_math.h"

void scale_rows(std::vector<std::vector<double>>& rows, const ScaleBias& s) {
  // A negative variable would become a huge index in the cast, so the size test leaves such rows
  // unchanged.
  for (std::vector<double>& row : rows)
    if (static_cast<size_t>(s.variable) < row.size())
      row[static_cast<size_t>(s.variable)] = scale_value(s, row[static_cast<size_t>(s.variable)]);
}

void scale_grid(Grid& grid, const ScaleBias& s) {
  // X and Y are changed once per coordinate; only Z visits every node.
  if (s.variable == 0) {
    for (double& x : grid.x) x = scale_value(s, x);
  } else if (s.variable == 1) {
    for (double& y : grid.y) y = scale_value(s, y);
  } else {
    for (std::vector<double>& row : grid.z)
      for (double& z : row) z = scale_value(s, z);
  }
}
