// Where each axis of a graph runs, by graph type. Positions are normalised: the plot square or
// cube spans -0.5..0.5, and an axis's minimum lies at its start.
#include <cmath>

#include "core/console/status_box.h"
#include "renderer/axes/axes.h"
#include "renderer/axes/frame_pens.h"
#include "renderer/axes/number_placement.h"
#include "renderer/renderer.h"

namespace {

enum AxisIndex { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

// Where the value 0 of an axis lies, from -0.5 at its minimum; nothing when the limits are equal
// or give no finite position.
std::optional<double> zero_crossing(const AxisRecord& record) {
  if (record.minimum == record.maximum) return std::nullopt;
  double at = record.minimum / (record.minimum - record.maximum) - 0.5;
  if (!std::isfinite(at)) return std::nullopt;
  return at;
}

double offset_fraction(const AxisRecord& record) { return record.offset_percent * 0.01; }

// A flat frame's axis position across the plot, by its record's location and the other record's
// limits for a zero crossing.
double flat_axis_position(const AxisRecord& record, const AxisRecord& other) {
  switch (record.location) {
    case LOCATION_FAR:
      return 0.5;
    case LOCATION_OFFSET:
      return -0.5 - offset_fraction(record);
    case LOCATION_ZERO_CROSSING:
      return zero_crossing(other).value_or(-0.5);
    default:
      return -0.5;
  }
}

struct AxisCall {
  int record;
  AxisGeometry axis;
  bool numbers;
};

void draw_numeric(GraphState& state, const AxisCall& call) {
  draw_axis(state, state.graph.axes[call.record], call.axis, call.numbers,
            state.number_extent[call.record]);
}

void draw_flat_frame(GraphState& state) {
  const AxisRecord& x = state.graph.axes[X_AXIS];
  const AxisRecord& y = state.graph.axes[Y_AXIS];
  int type = state.graph.header.graph_type;

  double yx = flat_axis_position(x, y);
  AxisGeometry x_axis{{-0.5, yx, 0}, {0.5, yx, 0}, {-0.5, yx + 1, 0}};
  if (type == GRAPH_COLUMN) {
    draw_category_axis(state, x, x_axis, state.number_extent[X_AXIS]);
  } else {
    draw_numeric(state, {X_AXIS, x_axis, true});
  }

  double xy = flat_axis_position(y, x);
  AxisGeometry y_axis{{xy, -0.5, 0}, {xy, 0.5, 0}, {xy + 1, -0.5, 0}};
  if (type == GRAPH_BAR) {
    draw_category_axis(state, y, y_axis, state.number_extent[Y_AXIS]);
  } else {
    draw_numeric(state, {Y_AXIS, y_axis, true});
  }
}

// The direction of a box axis's ticks across it, in the two coordinates other than its own
// (the first is the horizontal one), by the record's orientation.
struct Across {
  double horizontal;
  double vertical;
};
Across box_direction(int orientation, double back) {
  switch (orientation) {
    case ORIENT_PERPENDICULAR:
      return {0, -1};
    case ORIENT_SLANTED:
      return {-1.414 * back, -0.707};
    default:
      return {-2 * back, 0};
  }
}

// A point of the X (axis 0) or Y (axis 1) axis of a box: `along` it, `across` it on the floor,
// and z.
Vec3 box_floor_point(int axis, double along, double across, double z) {
  return axis == X_AXIS ? Vec3{along, across, z} : Vec3{across, along, z};
}

// The X axis along the front floor edge, or the Y axis along the other one.
void draw_box_floor_axis(GraphState& state, int axis) {
  const std::array<AxisRecord, 3>& a = state.graph.axes;
  const AxisRecord& r = a[axis];
  const BackPlanes& b = state.normalise.back;
  double back = axis == X_AXIS ? b.y : b.x;
  double across = -back, z0 = b.z;
  Across d = box_direction(r.orientation, back);
  if (r.location == LOCATION_FAR) z0 = 0.5;
  if (r.location == LOCATION_OFFSET) {
    across += d.horizontal * offset_fraction(r);
    z0 += d.vertical * offset_fraction(r);
  }
  if (r.location == LOCATION_ZERO_CROSSING) {
    across = zero_crossing(a[axis == X_AXIS ? Y_AXIS : X_AXIS]).value_or(across);
    z0 = zero_crossing(a[Z_AXIS]).value_or(z0);
  }
  draw_numeric(state,
               {axis,
                {box_floor_point(axis, -0.5, across, z0), box_floor_point(axis, 0.5, across, z0),
                 box_floor_point(axis, -0.5, across + d.horizontal, z0 + d.vertical)},
                true});
}

void draw_box(GraphState& state) {
  const std::array<AxisRecord, 3>& a = state.graph.axes;
  const BackPlanes& b = state.normalise.back;
  draw_box_floor_axis(state, X_AXIS);
  draw_box_floor_axis(state, Y_AXIS);
  // Z upright at one or two corners.
  const AxisRecord& z = a[Z_AXIS];
  double x1 = b.x, y1 = -b.y, x2 = -b.x, y2 = b.y;
  Vec3 d1{0, -2 * b.y, 0}, d2{-2 * b.x, 0, 0};
  if (z.orientation == ORIENT_SLANTED) {
    d1 = {1.414 * b.x, -1.414 * b.y, 0};
    d2 = {-1.414 * b.x, 1.414 * b.y, 0};
  }
  if (z.location == LOCATION_NEAR || z.location == LOCATION_OFFSET) {
    double f = offset_fraction(z);
    x1 += d1.x * f;
    y1 += d1.y * f;
    x2 += d2.x * f;
    y2 += d2.y * f;
  }
  if (z.location == LOCATION_ZERO_CROSSING) {
    x1 = zero_crossing(a[X_AXIS]).value_or(x1);
    y1 = zero_crossing(a[Y_AXIS]).value_or(y1);
  }
  draw_numeric(state,
               {Z_AXIS, {{x1, y1, -0.5}, {x1, y1, 0.5}, {x1 + d1.x, y1 + d1.y, -0.5}}, true});
  if (z.location == LOCATION_NEAR) {
    draw_numeric(state,
                 {Z_AXIS, {{x2, y2, -0.5}, {x2, y2, 0.5}, {x2 + d2.x, y2 + d2.y, -0.5}}, true});
  }
}

// The six arms of parametric and transfer graphs. The fifth and sixth draw the Z record with the
// Y and then the X record's orientation, which it keeps for the rest of the graph.
void draw_arms(GraphState& state, const AxisCall (&arms)[6]) {
  std::array<AxisRecord, 3>& a = state.graph.axes;
  for (int i = 0; i < 6; ++i) {
    if (i == 4) a[Z_AXIS].orientation = a[Y_AXIS].orientation;
    if (i == 5) a[Z_AXIS].orientation = a[X_AXIS].orientation;
    draw_numeric(state, arms[i]);
  }
}

constexpr AxisCall PARAMETRIC_ARMS[6] = {
    {X_AXIS, {{0.05, 0.05, 0}, {0.5, 0.05, 0}, {0.05, 0.5, 0}}, true},
    {X_AXIS, {{0.05, -0.05, 0}, {0.5, -0.05, 0}, {0.05, -0.5, 0}}, false},
    {Y_AXIS, {{0.05, 0.05, 0}, {0.05, 0.5, 0}, {0.5, 0.05, 0}}, true},
    {Y_AXIS, {{-0.05, 0.05, 0}, {-0.05, 0.5, 0}, {-0.5, 0.05, 0}}, false},
    {Z_AXIS, {{0.05, -0.05, 0}, {0.05, -0.5, 0}, {0.5, -0.05, 0}}, true},
    {Z_AXIS, {{-0.5, 0.05, 0}, {-0.05, 0.05, 0}, {-0.5, 0.5, 0}}, true},
};

constexpr AxisCall TRANSFER_ARMS[6] = {
    {X_AXIS, {{-0.5, 0.05, 0}, {-0.05, 0.05, 0}, {-0.5, 0.5, 0}}, true},
    {X_AXIS, {{-0.5, -0.5, 0}, {-0.05, -0.5, 0}, {-0.5, -0.05, 0}}, false},
    {Y_AXIS, {{-0.05, 0.05, 0}, {-0.05, 0.5, 0}, {-0.5, 0.05, 0}}, true},
    {Y_AXIS, {{0.05, 0.05, 0}, {0.05, 0.5, 0}, {0.5, 0.05, 0}}, false},
    {Z_AXIS, {{-0.05, -0.05, 0}, {-0.05, -0.5, 0}, {-0.5, -0.05, 0}}, true},
    {Z_AXIS, {{0.05, 0.05, 0}, {0.5, 0.05, 0}, {0.05, 0.5, 0}}, true},
};

}  // namespace

void draw_axes(GraphState& state) {
  if (graph_aborted(state)) return;
  show_status_message(state.renderer.console, "Drawing axes...");
  state.normalise.coordinate_system = COORDINATES_RECTANGULAR;
  state.number_extent = {};
  switch (state.graph.header.graph_type) {
    case GRAPH_XY:
    case GRAPH_HISTO_1:
    case GRAPH_EYE:
    case GRAPH_TOPOGRAPH:
    case GRAPH_COLUMN:
    case GRAPH_BAR:
      draw_flat_frame(state);
      break;
    case GRAPH_SURFACE:
    case GRAPH_HISTO_2:
      draw_box(state);
      break;
    case GRAPH_PARAMETRIC:
      draw_arms(state, PARAMETRIC_ARMS);
      break;
    case GRAPH_TRANSFER:
      draw_arms(state, TRANSFER_ARMS);
      break;
    default:
      break;  // polar, pie and Smith charts draw their own scales
  }
}
