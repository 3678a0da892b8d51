// The chain of coordinates from data to page, screen and plot device.
#include "core/draw/transforms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PAGE_WIDTH = 30000.0;  // page units across the view at zoom 1

// Graph type codes the normalising distinguishes.
constexpr int GRAPH_SURFACE = 1;
// The codes matter only where a graph departs from the plain mapping of an axis onto -0.5..0.5. A
// type not listed here takes the general branches.
constexpr int GRAPH_PARAMETRIC = 2;
constexpr int GRAPH_POLAR = 5;
constexpr int GRAPH_BAR = 7;
constexpr int GRAPH_SMITH = 10;
constexpr int GRAPH_TRANSFER = 11;

}  // namespace

// The negated test also catches a NaN aspect, so ky is not divided by zero or NaN. A view from x 0
// to 600 gives kx = 600 / 30000 = 0.02, and an aspect of 1 gives ky the same value.
ScreenMapping make_screen_mapping(ViewRect view, ZoomState zoom, double aspect) {
  if (!(aspect > 0.0) || !std::isfinite(aspect)) aspect = 1.0;
  ScreenMapping mapping{.view = view, .zoom = zoom};
  mapping.kx = (view.x2 - view.x1) * (1.0 / PAGE_WIDTH);
  mapping.ky = mapping.kx / aspect;
  return mapping;
}

// The inverse of page_to_screen, exact only to within a pixel because that function truncates.
// With kx 0.02, x_scale 2, x_offset 1000 and the view starting at 0, pixel 40 gives 1000 + 40 /
// 0.04 = 2000. Where a factor is zero, the coordinate stays at the zoom offset instead of being
// divided by zero.
PagePoint screen_to_page(const ScreenMapping& m, PixelPoint pixel) {
  double fx = m.zoom.x_scale * m.kx;
  double fy = m.zoom.y_scale * m.ky;
  PagePoint page{m.zoom.x_offset, m.zoom.y_offset};
  if (fx != 0.0) page.x += (pixel.x - m.view.x1) / fx;
  if (fy != 0.0) page.y += (pixel.y - m.view.y1) / fy;
  return page;
}

PageRect page_window_of(const ScreenMapping& mapping) {
  PagePoint a = screen_to_page(mapping, {mapping.view.x1, mapping.view.y1});
  PagePoint b = screen_to_page(mapping, {mapping.view.x2, mapping.view.y2});
  // A negative zoom scale swaps the corners, so each side is picked by size and not by the corner
  // it came from.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int16_t device_length(const ZoomState& zoom, double page_length) {
  // Mapping both the length and zero and subtracting cancels the zoom offset, apart from
  // truncation and clamping. With zero offsets and scales of 0.5 and 0.25, a length of 100 gives
  // 50 and 25, so the result is 50.
  DevicePoint far = page_to_device(zoom, {page_length, page_length});
  DevicePoint zero = page_to_device(zoom, {0.0, 0.0});
  int length = std::max(far.x - zero.x, far.y - zero.y);
  // Each position is already within 16 bits, but their difference can reach 65534, so it is
  // clamped again before the narrowing.
  return static_cast<int16_t>(std::clamp(length, -32767, 32767));
}

// ---- 3-D projection -------------------------------------------------------------------------

PixelPoint project_to_screen(const ScreenMapping& mapping, const Projection& projection,
                             Vec3 point) {
  return page_to_screen(mapping, project_3d(projection, point).page);
}

// ---- Normalising ----------------------------------------------------------------------------

namespace {

// The rows must stay in ascending order of fraction without repeats: probability_position searches
// them in order and divides by the differences between neighbouring fractions.
struct ProbabilityEntry {
  double fraction;
  double deviate;
};

// Cumulative fractions of the normal distribution and their deviates.
constexpr ProbabilityEntry PROBABILITY_TABLE[] = {
    {0.0001, -3.727}, {0.0005, -3.298}, {0.001, -3.098}, {0.002, -2.887}, {0.005, -2.585},
    {0.01, -2.335},   {0.02, -2.063},   {0.05, -1.654},  {0.1, -1.29},    {0.15, -1.044},
    {0.2, -0.849},    {0.25, -0.681},   {0.3, -0.53},    {0.35, -0.39},   {0.4, -0.257},
    {0.45, -0.128},   {0.5, 0.0},       {0.55, 0.128},   {0.6, 0.257},    {0.65, 0.39},
    {0.7, 0.53},      {0.75, 0.681},    {0.8, 0.849},    {0.85, 1.044},   {0.9, 1.29},
    {0.95, 1.654},    {0.98, 2.063},    {0.99, 2.335},   {0.995, 2.585},  {0.998, 2.887},
    {0.999, 3.098},   {0.9995, 3.298},  {0.9999, 3.727},
};

// A value's fraction along an axis by its type.
double axis_fraction(const AxisScale& axis, double value) {
  // The result is not clamped: on linear and log axes a value beyond the axis ends gives a
  // fraction below 0 or above 1.
  switch (axis.axis_type) {
    case AXIS_LINEAR:
      if (axis.maximum == axis.minimum) return 0.0;
      return (value - axis.minimum) / (axis.maximum - axis.minimum);
    case AXIS_LOG:
      // On an axis from 10 over 3 decades, minimum is 1 and maximum is 3, so the value 1000 gives
      // (3 - 1) / 3 = 0.667. Zero, negative and NaN values have no usable logarithm and go to the
      // start of the axis.
      if (!(value > 0.0) || axis.maximum == 0.0) return 0.0;
      return (std::log10(value) - axis.minimum) / axis.maximum;
    case AXIS_PROBABILITY:
      // The axis minimum and maximum play no part here; the table's own range is the whole axis.
      return probability_position(value);
    default:
      return 0.0;
  }
}

double angle_factor(const NormaliseContext& c) { return c.angles_in_degrees ? 0.017453293 : 1.0; }

// The polar graph's own mapping: the radial axis is X in both coordinates.
Vec3 polar_graph_point(const NormaliseContext& c, Vec3 p) {
  // The angle uses only the multiplier of the Y axis, while the X axis supplies the radius its
  // multiplier and its start.
  const AxisScale& radial = c.axes[0];
  const AxisScale& angular = c.axes[1];
  double r = 0.0, theta = 0.0, k = angle_factor(c);
  switch (c.coordinate_system) {
    case COORDINATES_RECTANGULAR:
      r = std::hypot(p.x, p.y);
      theta = r == 0.0 ? 0.0 : std::atan2(p.y, p.x);
      // atan2 already returns radians, so the degree factor must not be applied to it.
      k = 1.0;
      break;
    case COORDINATES_CYLINDRICAL:
    case COORDINATES_SPHERICAL:
      r = p.x;
      theta = p.y;
      break;
    default:
      return p;
  }
  // A point short of the axis start is drawn at the centre: with minimum 10 and multiplier 2,
  // start is 5, so r = 3 is raised to 5 and the radius is 2 * 5 - 10 = 0. When start is 0 nothing
  // is raised, and a negative r lands on the opposite side of the centre.
  double start = radial.multiplier != 0.0 ? radial.minimum / radial.multiplier : radial.minimum;
  if (start > r && start != 0.0) r = start;
  double radius = radial.multiplier * r - radial.minimum;
  double angle = angular.multiplier * k * theta;
  return {std::cos(angle) * radius, std::sin(angle) * radius, p.z};
}

// The normalised position before the flat-graph offsets: e on one axis (0..1 inside).
double polar_fraction(const NormaliseContext& c, double coordinate) {
  // The centre of the graph is 0.5 and the rim is one range away. With an axis from 10 to 30, a
  // coordinate of 10 gives (10 / 20 + 1) * 0.5 = 0.75.
  double range = c.axes[0].maximum - c.axes[0].minimum;
  if (range == 0.0) return 0.5;
  return (coordinate / range + 1.0) * 0.5;
}

// The quadrant offsets of the transfer graph and the parametric graph's square.
double place_fraction(const NormaliseContext& c, double e) {
  // Here 0..1 becomes 0.05..0.5, the upper right quadrant with a gap beside the centre lines;
  // other graphs spread it over -0.5..0.5.
  if (c.graph_type == GRAPH_PARAMETRIC || c.graph_type == GRAPH_TRANSFER) return e * 0.45 + 0.05;
  return e - 0.5;
}

}  // namespace

double probability_position(double percent) {
  double c = 0.01 * percent;
  if (!(c > 0.0001)) return 0.0;  // a NaN lands here too
  if (c >= 0.9999) return 1.0;
  // The search stops at the first interval whose upper end reaches c. Its limit of 30 keeps i + 2
  // on the last of the 33 rows, so in the final interval c lies between the second and third
  // points instead of the first two.
  int i = 0;
  while (i < 30 && PROBABILITY_TABLE[i + 1].fraction < c) ++i;
  // The parabola through three neighbouring table entries, in Lagrange form.
  const auto& a = PROBABILITY_TABLE[i];
  const auto& b = PROBABILITY_TABLE[i + 1];
  const auto& d = PROBABILITY_TABLE[i + 2];
  double z = a.deviate * (c - b.fraction) * (c - d.fraction) /
                 ((a.fraction - b.fraction) * (a.fraction - d.fraction)) +
             b.deviate * (c - a.fraction) * (c - d.fraction) /
                 ((b.fraction - a.fraction) * (b.fraction - d.fraction)) +
             d.deviate * (c - a.fraction) * (c - b.fraction) /
                 ((d.fraction - a.fraction) * (d.fraction - b.fraction));
  // The deviates run from -3.727 to 3.727, and the factor is 1 / 7.454, which brings them to 0..1.
  // For 50 percent the parabola passes through the row {0.5, 0.0}, so the result is 3.727 / 7.454
  // = 0.5.
  return (z + 3.727) * 0.13415615776764153;
}

Vec3 polar_to_rectangular(const NormaliseContext& c, Vec3 p) {
  // polar_graph_point applies the multipliers itself, so its result must not reach the scaling at
  // the end.
  if (c.graph_type == GRAPH_POLAR) return polar_graph_point(c, p);
  double k = angle_factor(c);
  Vec3 q = p;
  if (c.coordinate_system == COORDINATES_CYLINDRICAL) {
    q = {p.x * std::cos(k * p.y), p.x * std::sin(k * p.y), p.z};
  } else if (c.coordinate_system == COORDINATES_SPHERICAL) {
    // The third coordinate is an elevation angle. Only a surface graph shortens x and y by its
    // cosine; other types keep the full radius in the plane.
    double flat = c.graph_type == GRAPH_SURFACE ? std::cos(k * p.z) : 1.0;
    q = {p.x * std::cos(k * p.y) * flat, p.x * std::sin(k * p.y) * flat, p.x * std::sin(k * p.z)};
  }
  return {q.x * c.axes[0].multiplier, q.y * c.axes[1].multiplier, q.z * c.axes[2].multiplier};
}

namespace {

// Each coordinate's normalising after the conversion to rectangular coordinates, which a caller
// wanting more than one works out once.
double normalised_x_of(const NormaliseContext& c, Vec3 r) {
  // The back plane is already a normalised position, so it bypasses both the axis and
  // place_fraction.
  if (c.data_projection == PLANE_YZ) return c.back.x;
  double e;
  if (c.graph_type == GRAPH_POLAR) {
    e = polar_fraction(c, r.x);
  } else if (c.graph_type == GRAPH_SMITH) {
    // This is the real part of (p - 1) / (p + 1) for p = u + iw, moved from -1..1 to 0..1. The
    // point (1, 0) gives 0.5, the centre, and (0, 0) gives 0, the left edge. At (-1, 0) the
    // quotient has no value, and the point is put at the right edge, halfway up.
    double u = r.x, w = r.y;
    double denominator = (u + 1.0) * (u + 1.0) + w * w;
    e = denominator == 0.0 ? 1.0 : ((u * u + w * w - 1.0) / denominator + 1.0) * 0.5;
  } else {
    e = axis_fraction(c.axes[0], r.x);
  }
  return place_fraction(c, e);
}

double normalised_y_of(const NormaliseContext& c, Vec3 r) {
  if (c.data_projection == PLANE_XZ) return c.back.y;
  double e;
  if (c.graph_type == GRAPH_POLAR) {
    e = polar_fraction(c, r.y);
  } else if (c.graph_type == GRAPH_SMITH) {
    // The imaginary part of the same quotient: (0, 1) gives (1 + 2 / 2) * 0.5 = 1, the top of the
    // circle.
    double u = r.x, w = r.y;
    double denominator = (u + 1.0) * (u + 1.0) + w * w;
    e = denominator == 0.0 ? 0.5 : (1.0 + 2.0 * w / denominator) * 0.5;
  } else {
    e = axis_fraction(c.axes[1], r.y);
  }
  // A bar graph runs its Y axis from the top: 0.2 becomes 0.8, which is then placed at 0.3.
  if (c.graph_type == GRAPH_BAR) e = 1.0 - e;
  return place_fraction(c, e);
}

double normalised_z_of(const NormaliseContext& c, Vec3 r) {
  if (c.data_projection == PLANE_XY) return c.back.z;
  return axis_fraction(c.axes[2], r.z) - 0.5;
}

}  // namespace

// The whole point is needed even for one coordinate, since in polar systems x depends on the angle
// as well as the radius.
double normalise_x(const NormaliseContext& c, Vec3 point) {
  return normalised_x_of(c, polar_to_rectangular(c, point));
}

double normalise_y(const NormaliseContext& c, Vec3 point) {
  return normalised_y_of(c, polar_to_rectangular(c, point));
}

double normalise_z(const NormaliseContext& c, Vec3 point) {
  return normalised_z_of(c, polar_to_rectangular(c, point));
}

Vec3 normalise_point(const NormaliseContext& c, Vec3 point) {
  Vec3 r = polar_to_rectangular(c, point);
  return {normalised_x_of(c, r), normalised_y_of(c, r), normalised_z_of(c, r)};
}

double normalise_z_value(const NormaliseContext& c, double value) {
  return 0.45 * axis_fraction(c.axes[2], value);
}

double characteristic_curve_lookup(std::span<const CurvePoint> curve, double value) {
  // The first segment that spans the value wins, whether x rises or falls along it. Between (0, 0)
  // and (10, 20) the value 4 gives 8. A vertical segment gives its second point's y, which avoids
  // a division by zero.
  for (size_t i = 0; i + 1 < curve.size(); ++i) {
    const CurvePoint& a = curve[i];
    const CurvePoint& b = curve[i + 1];
    if (value >= std::min(a.x, b.x) && value <= std::max(a.x, b.x)) {
      if (a.x == b.x) return b.y;
      return a.y + (value - a.x) / (b.x - a.x) * (b.y - a.y);
    }
  }
  if (curve.empty()) return 0.0;
  // Outside the curve, the point nearest in x supplies y without extrapolation, and the earlier
  // one wins a tie. A curve of one point comes straight here.
  size_t nearest = 0;
  for (size_t i = 1; i < curve.size(); ++i) {
    if (std::fabs(curve[i].x - value) < std::fabs(curve[nearest].x - value)) nearest = i;
  }
  return curve[nearest].y;
}

Vec3 point_on_reference_plane(const NormaliseContext& c, Vec3 p, Vec3 b, Vec3 d) {
  // On a surface, fills 2 and 3 reach to a vertical edge of the plot cube at the point's own
  // height, and the others move the point vertically. An unknown code returns p itself, leaving
  // the fill no extent.
  if (c.graph_type == GRAPH_SURFACE) {
    switch (c.area_fill) {
      case 1:
        return {p.x, p.y, b.z};
      case 2:
        return {c.back.x, c.back.y, p.z};
      case 3:
        return {-c.back.x, -c.back.y, p.z};
      case 4:
        return {p.x, p.y, d.z};
      case 5:
        return {p.x, p.y, normalise_z(c, {0.0, 0.0, 0.0})};
      default:
        return p;
    }
  }
  switch (c.area_fill) {
    case 1:
      return {p.x, b.y, 0.0};
    case 2:
      return {b.x, p.y, 0.0};
    case 3:
      return {d.x, p.y, 0.0};
    case 4:
      return {p.x, d.y, 0.0};
    case 5:
      // The level is that of the data value 0. A log axis has no such value, and axis_fraction
      // then gives the start of the axis.
      return {p.x, normalise_y(c, {0.0, 0.0, 0.0}), 0.0};
    default:
      return {p.x, p.y, 0.0};
  }
}

// ---- Row points ------------------------------------------------------------------------------

namespace {

Vec3 flat_point(const NormaliseContext& c, Vec3 v) {
  Vec3 r = polar_to_rectangular(c, v);
  return {normalised_x_of(c, r), normalised_y_of(c, r), 0.0};
}

}  // namespace

void value_row_points(const NormaliseContext& c, RowPointKind kind, std::span<const Vec3> values,
                      std::span<Vec3> points) {
  // The shorter span sets the count, and any further elements of points are left as they were.
  // Each value is copied into the call before its result is stored, which is what lets both spans
  // be the same.
  size_t n = std::min(values.size(), points.size());
  if (kind == ROW_XYZ) {
    for (size_t i = 0; i < n; ++i) points[i] = normalise_point(c, values[i]);
  } else {
    for (size_t i = 0; i < n; ++i) points[i] = flat_point(c, values[i]);
  }
}

Vec3 row_point(const NormaliseContext& c, RowPointKind kind, Vec3 v, int index,
               std::span<const CurvePoint> characteristic) {
  auto i = static_cast<double>(index);
  switch (kind) {
    case ROW_XY:
    case ROW_XY_ALT:
      return flat_point(c, v);
    case ROW_XYZ:
      return normalise_point(c, v);
    case ROW_X_VS_INDEX:
      // On a transfer graph x spans 0.05..0.5, and an index fraction of 0..1 runs down from -0.05
      // to -0.5.
      return {normalise_x(c, v), -(normalise_z_value(c, i) + 0.05), 0.0};
    case ROW_INDEX_VS_Y:
      return {normalise_z_value(c, i) - 0.5, normalise_y(c, v), 0.0};
    case ROW_Y_VS_INDEX_ALT:
      // The row's y is passed as an x so that the X axis scales it; on a transfer graph,
      // subtracting 0.55 moves 0.05..0.5 to -0.5..-0.05.
      return {normalise_x(c, {v.y, 0.0, 0.0}) - 0.55, -0.05 - normalise_z_value(c, v.x), 0.0};
    case ROW_TRANSFER:
      return {normalise_z_value(c, v.x) + 0.05,
              normalise_y(c, {0.0, characteristic_curve_lookup(characteristic, v.y), 0.0}), 0.0};
    case ROW_CURVE_TABLE: {
      // The sign is tested first, because a negative index cast to size_t would become a huge
      // number.
      if (index < 0 || static_cast<size_t>(index) >= characteristic.size()) return {0, 0, 0};
      Vec3 point{characteristic[index].x, characteristic[index].y, 0.0};
      return {normalise_x(c, point) - 0.55, normalise_y(c, point), 0.0};
    }
  }
  return {0.0, 0.0, 0.0};
}

// With a minimum of 10 and a minor step of 5, node 3 lies at 25.
Vec3 histogram_grid_node(const NormaliseContext& c, int i, int j) {
  return {c.axes[0].minor_step * i + c.axes[0].minimum,
          c.axes[1].minor_step * j + c.axes[1].minimum, 0.0};
}

double grid_node_depth(const NormaliseContext& c, const Projection& projection, Vec3 node_values) {
  // The data height is dropped so that depth follows the node's place in the grid and not the
  // surface above it. The parameter is a copy, so the caller's values stay unchanged.
  node_values.z = 0.0;
  return project_3d(projection, normalise_point(c, node_values)).depth;
}
