// The three directions each have their own rules; parametric and transfer graphs, whose arms
// meet at the centre, keep their numbers a fixed 0.05 off the arms instead of the number
// distance. A number that stands beside its point is centred on it by the height of its glyphs,
// half of which lie on either side; the cell above the glyphs holds only leading.
#include "renderer/axes/number_placement.h"

#include <algorithm>

namespace {

// One object-unit length as normalised lengths along x, y and z.
struct Scaled {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct Lengths {
  Scaled h;       // the text height
  Scaled middle;  // from the baseline to the middle of the glyphs
  Scaled d;       // the number distance of the axis's own direction
};

// The side of an arm's numbers in the graphs whose arms leave a gap about the centre.
constexpr double ARM_GAP = 0.05;
constexpr double HALF_SQRT2 = 0.707;
constexpr double SQRT2 = 1.414;

bool is_armed(int graph_type) {
  return graph_type == GRAPH_PARAMETRIC || graph_type == GRAPH_TRANSFER;
}

double per_size(double length, double scale, double size) {
  return size != 0 ? length * scale / size : 0.0;
}

Scaled scaled(double length, double scale, const Projection& p) {
  return {per_size(length, scale, p.size_x), per_size(length, scale, p.size_y),
          per_size(length, scale, p.size_z)};
}

Lengths lengths_for(const NumberPlacement& placement, int direction) {
  const Projection& p = placement.projection;
  double s = std::min(p.size_x, p.size_y);
  if (is_three_dimensional(placement.graph_type) || direction == 2) s = std::min(s, p.size_z);
  return {scaled(placement.text_height, s, p), scaled(0.5 * placement.figure_height, s, p),
          scaled(placement.number_distance[direction], s, p)};
}

Vec3 minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool frame_faces_away(const NumberPlacement& placement, const AxisTextFrame& f) {
  return plane_faces_away(placement.projection, f.origin_offset, f.baseline_offset, f.up_offset);
}

// An axis of a 3-D box along x (direction 0) or y (1): the numbers lie in the plane through the
// axis and its side point, beyond the axis, their up vector pointing back toward it. The baseline
// runs along +x, or along -y for an axis along y; it turns when that plane is seen from behind.
PlacedNumbers along_box_floor(const NumberPlacement& placement, Vec3 n, const AxisGeometry& axis,
                              int orientation, int direction) {
  Lengths l = lengths_for(placement, direction);
  bool along_x = direction == 0;
  AxisTextFrame f;
  double& baseline = along_x ? f.baseline_offset.x : f.baseline_offset.y;
  baseline = along_x ? l.h.x : -l.h.y;
  Vec3 e = minus(axis.start, axis.side_point);
  if (orientation == ORIENT_PARALLEL || orientation == ORIENT_SLANTED) {
    // Across the axis on the floor: y for an axis along x, x for one along y.
    double e_across = along_x ? e.y : e.x;
    double h_across = along_x ? l.h.y : l.h.x;
    double d_across = along_x ? l.d.y : l.d.x;
    (along_x ? f.up_offset.y : f.up_offset.x) = e_across * h_across;
    (along_x ? n.y : n.x) -= e_across * (h_across + d_across);
  }
  if (orientation == ORIENT_PERPENDICULAR || orientation == ORIENT_SLANTED) {
    f.up_offset.z = e.z * l.h.z;
    n.z -= e.z * (l.h.z + l.d.z);
  }
  if (frame_faces_away(placement, f)) baseline = -baseline;
  return {f, n};
}

// The three ways a flat graph's number can stand: level (reading to the right), upright (reading
// upward) and slanted at 45 degrees between them. Centred until the caller says otherwise.
AxisTextFrame level_text(const Lengths& l) { return {{0, 0, 0}, {l.h.x, 0, 0}, {0, l.h.y, 0}}; }
AxisTextFrame upright_text(const Lengths& l) { return {{0, 0, 0}, {0, l.h.y, 0}, {-l.h.x, 0, 0}}; }
AxisTextFrame slanted_text(const Lengths& l) {
  return {{0, 0, 0},
          {HALF_SQRT2 * l.h.x, HALF_SQRT2 * l.h.y, 0},
          {-HALF_SQRT2 * l.h.x, HALF_SQRT2 * l.h.y, 0}};
}

PlacedNumbers along_x_flat(const NumberPlacement& placement, Vec3 n, int orientation, int side) {
  Lengths l = lengths_for(placement, 0);
  bool armed = is_armed(placement.graph_type);
  double dy = l.d.y * side;
  AxisTextFrame f;
  if (armed) n.y -= ARM_GAP;
  switch (orientation) {
    case ORIENT_PARALLEL:
      f = level_text(l);
      n.y -= armed ? l.middle.y : side > 0 ? l.h.y + dy : dy;
      break;
    case ORIENT_PERPENDICULAR:
      f = upright_text(l);
      n.x += l.middle.x;
      if (!armed) {
        n.y -= dy;
        f.justify = side;
      }
      break;
    case ORIENT_SLANTED:
      f = slanted_text(l);
      if (armed) {
        n.x += HALF_SQRT2 * l.middle.x;
        n.y -= HALF_SQRT2 * l.middle.y;
      } else if (side > 0) {
        n.x += HALF_SQRT2 * l.h.x;
        n.y -= HALF_SQRT2 * l.h.y + dy;
        f.justify = STRING_JUSTIFY_RIGHT;
      } else {
        n.x -= HALF_SQRT2 * l.h.x;
        n.y -= dy - HALF_SQRT2 * l.h.y;
        f.justify = STRING_JUSTIFY_LEFT;
      }
      break;
    default:
      break;
  }
  return {f, n};
}

PlacedNumbers along_y_flat(const NumberPlacement& placement, Vec3 n, int orientation, int side) {
  Lengths l = lengths_for(placement, 1);
  bool armed = is_armed(placement.graph_type);
  double dx = l.d.x * side;
  AxisTextFrame f;
  if (placement.graph_type == GRAPH_PARAMETRIC) n.x -= ARM_GAP;
  if (placement.graph_type == GRAPH_TRANSFER) n.x += ARM_GAP;
  switch (orientation) {
    case ORIENT_PARALLEL:
      f = upright_text(l);
      n.x += armed ? l.middle.x : side > 0 ? -dx : l.h.x - dx;
      break;
    case ORIENT_PERPENDICULAR:
      f = level_text(l);
      n.y -= l.middle.y;
      if (!armed) {
        n.x -= dx;
        f.justify = side;
      }
      break;
    case ORIENT_SLANTED:
      f = slanted_text(l);
      if (armed) {
        n.x += HALF_SQRT2 * l.middle.x;
        n.y -= HALF_SQRT2 * l.middle.y;
      } else {
        n.x -= dx;
        if (side < 0) n.x += SQRT2 * l.h.x;
        f.justify = side;
      }
      break;
    default:
      break;
  }
  return {f, n};
}

PlacedNumbers along_z(const NumberPlacement& placement, Vec3 n, const AxisGeometry& axis,
                      int orientation, int side) {
  Lengths l = lengths_for(placement, 2);
  Vec3 g = minus(axis.side_point, axis.start);
  AxisTextFrame f;
  switch (orientation) {
    case ORIENT_PARALLEL:
      f.justify = STRING_JUSTIFY_CENTRE;
      f.baseline_offset = {0, 0, -l.h.z};
      f.up_offset = {-g.x * l.h.x, -g.y * l.h.y, 0};
      n.x += g.x * (l.h.x + l.d.x);
      n.y += g.y * (l.h.y + l.d.y);
      if (frame_faces_away(placement, f)) f.baseline_offset.z = -f.baseline_offset.z;
      break;
    case ORIENT_PERPENDICULAR:
    case ORIENT_SLANTED: {
      double k = orientation == ORIENT_SLANTED ? HALF_SQRT2 : 1.0;
      f.justify = orientation == ORIENT_SLANTED ? STRING_JUSTIFY_LEFT : -side;
      f.baseline_offset = {k * g.x * l.h.x, k * g.y * l.h.y, 0};
      f.up_offset = {0, 0, l.h.z};
      n.x += k * g.x * l.d.x;
      n.y += k * g.y * l.d.y;
      n.z -= l.middle.z;
      if (frame_faces_away(placement, f)) {
        f.baseline_offset.x = -f.baseline_offset.x;
        f.baseline_offset.y = -f.baseline_offset.y;
        f.justify = orientation == ORIENT_SLANTED ? STRING_JUSTIFY_RIGHT : -f.justify;
      }
      break;
    }
    default:
      break;
  }
  return {f, n};
}

}  // namespace

PlacedNumbers choose_axis_text_frame(const NumberPlacement& placement, Vec3 number_origin,
                                     const AxisGeometry& axis, int orientation, int side) {
  bool solid = is_three_dimensional(placement.graph_type);
  if (axis.start.x != axis.end.x) {
    return solid ? along_box_floor(placement, number_origin, axis, orientation, 0)
                 : along_x_flat(placement, number_origin, orientation, side);
  }
  if (axis.start.y != axis.end.y) {
    return solid ? along_box_floor(placement, number_origin, axis, orientation, 1)
                 : along_y_flat(placement, number_origin, orientation, side);
  }
  return along_z(placement, number_origin, axis, orientation, side);
}
