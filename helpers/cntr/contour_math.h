// Level lines over a grid, for MVCNTR.PGM (contours of z) and MVXSECTN.PGM (where a plane
// meets the surface). Pure functions.
#pragma once

#include <vector>

#include "helpers/common/helper_frame.h"

struct Point3 {
  double x;
  double y;
  double z;
};
using Polyline = std::vector<Point3>;  // a closed line repeats its first point at the end

// `count` levels strictly inside the range, evenly spaced: the range cut into count + 1 equal
// parts. A single level lies midway.
std::vector<double> contour_levels(double minimum, double maximum, int count);

// The lines where `field` (one value per grid node, as grid.z) equals `level`, each joined
// from its cell segments into one polyline. Along an edge x, y and the grid's own z are
// interpolated. Cells with a missing corner (in the field or in z) are left out, and so is a
// line that shrinks to one point.
std::vector<Polyline> level_lines(const Grid& grid, const std::vector<std::vector<double>>& field,
                                  double level);

// The smallest and largest z present; nothing is {0, 0} with `found` false.
struct ZRange {
  double minimum = 0;
  double maximum = 0;
  bool found = false;
};
ZRange z_range(const Grid& grid);
