// The chain of coordinates: a data point becomes a normalised position in the graph's plot cube
// (by graph type and axis type), a normalised position becomes a page point through the object's
// placement, and a page point becomes a screen pixel or a plot-file device position.
//
// Every function here is pure: what it reads is passed in, and the result is returned.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/draw/geometry.h"
#include "core/files/render_request.h"  // ZoomState (p shows at (p - offset) * scale), PixelBox

// The view rectangle in screen pixels, both corners inclusive: the render request's view.
using ViewRect = PixelBox;

// What page_to_screen needs, with its two factors worked out once for the run.
struct ScreenMapping {
  ViewRect view;
  ZoomState zoom;
  double kx = 0.0;  // pixels per page unit along x at zoom 1: view width / 30000
  double ky = 0.0;  // kx / aspect
};

// aspect is the screen's pixel aspect from the video settings; a value that is not a positive
// finite number counts as 1.
ScreenMapping make_screen_mapping(ViewRect view, ZoomState zoom, double aspect);

// Pixel coordinates are clamped to -32767..32767; a non-finite coordinate maps to -32767, and
// the drawing layer never passes one.
inline PixelPoint page_to_screen(const ScreenMapping& m, PagePoint page) {
  // The offset within the view is truncated first, as the pixel grid counts from the view. An
  // offset beyond 70000 pixels clamps the same whatever its size, so it is cut there before
  // the conversion to an integer truncates it.
  constexpr double FAR = 70000.0;
  double dx = (page.x - m.zoom.x_offset) * m.zoom.x_scale * m.kx;
  double dy = (page.y - m.zoom.y_offset) * m.zoom.y_scale * m.ky;
  if (!(dx > -FAR)) dx = -FAR;  // a NaN goes to the low end
  if (!(dy > -FAR)) dy = -FAR;
  return {std::clamp(m.view.x1 + static_cast<int>(std::min(dx, FAR)), -32767, 32767),
          std::clamp(m.view.y1 + static_cast<int>(std::min(dy, FAR)), -32767, 32767)};
}

PagePoint screen_to_page(const ScreenMapping& mapping, PixelPoint pixel);

// The page rectangle that the view rectangle covers (the drawing's page window).
PageRect page_window_of(const ScreenMapping& mapping);

// A plot-file position: truncated toward zero and clamped to -32767..32767.
struct DevicePoint {
  int16_t x;
  int16_t y;
};
namespace transforms_detail {
// Truncated toward zero and clamped; non-finite values take the low end so that no conversion
// of a NaN to an integer ever happens.
inline int clamp_coordinate(double value) {
  if (!(value > -32767.0)) return -32767;
  if (value > 32767.0) return 32767;
  return static_cast<int>(value);
}
}  // namespace transforms_detail

inline DevicePoint page_to_device(const ZoomState& zoom, PagePoint page) {
  return {static_cast<int16_t>(
              transforms_detail::clamp_coordinate((page.x - zoom.x_offset) * zoom.x_scale)),
          static_cast<int16_t>(
              transforms_detail::clamp_coordinate((page.y - zoom.y_offset) * zoom.y_scale))};
}

// The device length of a page length: the larger of its x and y images.
int16_t device_length(const ZoomState& zoom, double page_length);

// ---- 3-D projection -------------------------------------------------------------------------

// An object's placement as the projection uses it. The matrix is stored column by column:
// m0, m1, m2 is the image of the local x axis.
struct Projection {
  double origin_x = 0.0;  // page units
  double origin_y = 0.0;
  double size_x = 1.0;  // page units per normalised unit
  double size_y = 1.0;
  double size_z = 1.0;
  std::array<double, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool rotated = false;               // one of the three view angles is not 0
  double perspective_distance = 0.0;  // page units; 0 for none (the renderer uses 56250)
};

struct Projected {
  PagePoint page;
  double depth;  // the rotated z, larger toward the viewer
};

inline Projected project_3d(const Projection& p, Vec3 point) {
  double sx = p.size_x * point.x;
  double sy = p.size_y * point.y;
  double sz = p.size_z * point.z;
  double x = sx, y = sy, z = sz;
  if (p.rotated) {
    const auto& m = p.matrix;
    x = m[0] * sx + m[3] * sy + m[6] * sz;
    y = m[1] * sx + m[4] * sy + m[7] * sz;
    z = m[2] * sx + m[5] * sy + m[8] * sz;
  }
  if (p.perspective_distance != 0.0 && z != 0.0) {
    double f = 1.0 - z / p.perspective_distance;
    if (f != 0.0) {
      x /= f;
      y /= f;
    }
  }
  // The page's y runs downwards, the object's upwards.
  return {{p.origin_x + x, p.origin_y - y}, z};
}

PixelPoint project_to_screen(const ScreenMapping& mapping, const Projection& projection,
                             Vec3 point);

// ---- Normalising data points ----------------------------------------------------------------

enum AxisType : int {
  AXIS_LINEAR = 0,
  AXIS_LOG = 1,
  AXIS_PROBABILITY = 2,
};

enum CoordinateSystem : int {
  COORDINATES_RECTANGULAR = 0,
  COORDINATES_CYLINDRICAL = 1,
  COORDINATES_SPHERICAL = 2,
};

// The back plane a curve is flattened onto (a curve's data projection).
enum PlaneCode : int {
  PLANE_OFF = 0,
  PLANE_YZ = 1,
  PLANE_XZ = 2,
  PLANE_XY = 3,
};

// What the transforms read of an axis record. Log axes keep log10 of the lowest value in
// `minimum` and the number of decades in `maximum`.
struct AxisScale {
  int axis_type = AXIS_LINEAR;
  double minimum = 0.0;
  double maximum = 1.0;
  double multiplier = 1.0;
  double minor_step = 0.0;
};

// Each of these is -0.5 or 0.5: the plane of the plot cube that faces away from the viewer.
// A flat graph has -0.5, -0.5 and 0.
struct BackPlanes {
  double x = -0.5;
  double y = -0.5;
  double z = 0.0;
};

// The current graph and curve, as the renderer sets them before drawing a curve.
struct NormaliseContext {
  int graph_type = 0;             // the display's graph type code
  std::array<AxisScale, 3> axes;  // X, Y, Z
  int coordinate_system = COORDINATES_RECTANGULAR;
  bool angles_in_degrees = false;
  int data_projection = PLANE_OFF;
  int area_fill = 0;  // 0 off, 1 down, 2 left, 3 right, 4 up, 5 to the value 0
  BackPlanes back;
};

// A percentage's position 0..1 along a normal probability axis.
double probability_position(double percent);

// The point in rectangular coordinates by its coordinate system, times each axis multiplier
// (polar_to_x, polar_to_y and polar_to_z are its three parts).
Vec3 polar_to_rectangular(const NormaliseContext& context, Vec3 point);

double normalise_x(const NormaliseContext& context, Vec3 point);
double normalise_y(const NormaliseContext& context, Vec3 point);
double normalise_z(const NormaliseContext& context, Vec3 point);
Vec3 normalise_point(const NormaliseContext& context, Vec3 point);
// 0.45 times a bare value's fraction along the Z axis by its type.
double normalise_z_value(const NormaliseContext& context, double value);

struct CurvePoint {
  double x;
  double y;
};
// v mapped through a piecewise-linear characteristic curve; 0 for an empty curve.
double characteristic_curve_lookup(std::span<const CurvePoint> curve, double value);

// The point toward which the curve's area fill reaches from p, with the caller's reference
// triples b and c (normalised).
Vec3 point_on_reference_plane(const NormaliseContext& context, Vec3 p, Vec3 b, Vec3 c);

// ---- Row points ------------------------------------------------------------------------------

// How a curve's row becomes a normalised point: the row callbacks of the curve drawing, by
// what the graph type plots. `values` are the row's (x, y, z), `index` its row number.
enum RowPointKind : int {
  ROW_XY,              // x and y
  ROW_XY_ALT,          // the same, for the alternate curve routines
  ROW_XYZ,             // x, y and z
  ROW_X_VS_INDEX,      // x across, the row number down (transfer graph, lower quadrant)
  ROW_INDEX_VS_Y,      // the row number across, y up
  ROW_Y_VS_INDEX_ALT,  // y across to the left, x down (transfer graph, input quadrant)
  ROW_TRANSFER,        // x through the characteristic curve
  ROW_CURVE_TABLE,     // the characteristic curve's own point `index`
};

Vec3 row_point(const NormaliseContext& context, RowPointKind kind, Vec3 values, int index,
               std::span<const CurvePoint> characteristic = {});

// row_point of each of `values` for the kinds that need the values alone (ROW_XY, ROW_XY_ALT and
// ROW_XYZ), into `points`; the two may be the same span.
void value_row_points(const NormaliseContext& context, RowPointKind kind,
                      std::span<const Vec3> values, std::span<Vec3> points);

// The data values of node (i, j) of a two-variable histogram's grid: the bins start at the axis
// minimum and are a minor step apart. (Surface grids take their nodes from the data.)
Vec3 histogram_grid_node(const NormaliseContext& context, int i, int j);

// The depth of a grid node, given its data values: normalised, then projected.
double grid_node_depth(const NormaliseContext& context, const Projection& projection,
                       Vec3 node_values);
