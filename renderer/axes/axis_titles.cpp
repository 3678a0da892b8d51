// The axis titles: each beside its axis, beyond the numbers that the axes measured, by the
// axis's location and (in 3-D graphs) the orientation of its numbers.
#include <cmath>

#include "core/console/status_box.h"
#include "core/text/text_block.h"
#include "renderer/axes/axes.h"
#include "renderer/axes/frame_pens.h"
#include "renderer/axes/number_placement.h"
#include "renderer/renderer.h"

namespace {

enum AxisIndex { X_AXIS = 0, Y_AXIS = 1, Z_AXIS = 2 };

// Where a title line lies: origin, baseline point and up point, and whether the block stands on
// the line (grows towards the up point) or hangs from it.
struct TitleLine {
  Vec3 origin;
  Vec3 baseline;
  Vec3 up;
  bool above;
};

struct TitleSpacing {
  double gap;    // between the numbers and the title
  double reach;  // the numbers' span across the axis plus their distance
};

// The numbers' span across an axis is their extent in the two other coordinates.
TitleSpacing spacing(const GraphState& state, int axis) {
  const AxisRecord& record = state.graph.axes[axis];
  const NumberExtent& e = state.number_extent[axis];
  double across = axis == X_AXIS   ? std::hypot(e.y, e.z)
                  : axis == Y_AXIS ? std::hypot(e.x, e.z)
                                   : std::hypot(e.x, e.y);
  return {points_to_page_units(record.label_distance * 0.1),
          across + points_to_page_units(record.number_distance * 0.1)};
}

bool beyond_middle(const AxisRecord& r) {
  return r.location == LOCATION_OFFSET && r.offset_percent < -50;
}

// A flat frame's title position across the plot: outside the near or far edge, clear of the
// numbers; an axis inside the plot area keeps its title at the nearer edge.
double flat_title_position(const AxisRecord& r, const TitleSpacing& s) {
  double off = r.offset_percent;
  switch (r.location) {
    case LOCATION_FAR:
      return 0.5 + s.reach + s.gap;
    case LOCATION_ZERO_CROSSING:
      return -0.5 - s.gap;
    case LOCATION_OFFSET:
      if (off >= 0) return -0.01 * off - 0.5 - s.reach - s.gap;
      if (off >= -50) return -0.5 - s.gap;
      if (off > -100) return 0.5 + s.gap;
      return -0.01 * off - 0.5 + s.reach + s.gap;
    default:
      return -0.5 - s.reach - s.gap;
  }
}

// The distance of a 3-D title from the edge of the box.
double box_title_distance(const AxisRecord& r, const TitleSpacing& s) {
  switch (r.location) {
    case LOCATION_ZERO_CROSSING:
      return s.gap;
    case LOCATION_OFFSET:
      return 0.01 * r.offset_percent + s.reach + s.gap;
    default:
      return s.reach + s.gap;
  }
}

std::optional<double> zero_crossing(const AxisRecord& record) {
  if (record.minimum == record.maximum) return std::nullopt;
  double at = record.minimum / (record.minimum - record.maximum) - 0.5;
  if (!std::isfinite(at)) return std::nullopt;
  return at;
}

bool is_flat_frame(int type) {
  return type == GRAPH_XY || type == GRAPH_HISTO_1 || type == GRAPH_COLUMN || type == GRAPH_BAR ||
         type == GRAPH_EYE || type == GRAPH_TOPOGRAPH;
}

// The position across a box edge and its up vector, in the edge's horizontal coordinate (first)
// and z, for a title of the X or Y axis.
struct BoxTitle {
  double across;
  double z;
  double up_across;
  double up_z;
};

BoxTitle box_title(const AxisRecord& r, double r_distance, double back, double bz,
                   const std::array<AxisRecord, 3>& axes) {
  BoxTitle t;
  switch (r.orientation) {
    case ORIENT_PERPENDICULAR:
      t = {-back, 2 * bz * (0.5 + r_distance), 0, 1};
      break;
    case ORIENT_SLANTED: {
      double k = 0.707 * r_distance + 0.5;
      t = {-2 * back * k, 2 * bz * k, 1.414 * back, 0.707};
      break;
    }
    default:
      t = {-2 * back * (0.5 + r_distance), bz, 2 * back, 0};
      break;
  }
  if (r.location == LOCATION_FAR) t.z -= 2 * bz;
  if (r.location == LOCATION_ZERO_CROSSING) {
    t.z = zero_crossing(axes[Z_AXIS]).value_or(t.z);
    t.across = -2 * back * (0.5 + r_distance);
    t.up_across = 2 * back;
    t.up_z = 0;
  }
  return t;
}

// A point of a title of the X or Y axis: `along` that axis, `across` it in the plane of the
// floor, and z.
Vec3 floor_point(int axis, double along, double across, double z) {
  return axis == X_AXIS ? Vec3{along, across, z} : Vec3{across, along, z};
}

// The title line of the X or Y axis. An X title stands on its line above the plot and hangs from
// it below; a Y title reads upward with its up point to the left, so the rule is the other way.
std::optional<TitleLine> floor_title_line(const GraphState& state, int axis) {
  const std::array<AxisRecord, 3>& a = state.graph.axes;
  const AxisRecord& r = a[axis];
  TitleSpacing s = spacing(state, axis);
  const BackPlanes& b = state.normalise.back;
  int type = state.graph.header.graph_type;
  bool x_axis = axis == X_AXIS;
  if (is_flat_frame(type)) {
    double at = flat_title_position(r, s);
    bool far_side = r.location == LOCATION_FAR || beyond_middle(r);
    return TitleLine{floor_point(axis, -0.5, at, 0), floor_point(axis, 0.5, at, 0),
                     floor_point(axis, -0.5, at + (x_axis ? 1 : -1), 0), far_side == x_axis};
  }
  if (is_three_dimensional(type)) {
    // The X title runs from -bx to bx, the Y title from by to -by: both turn with the view.
    double from = x_axis ? -b.x : b.y;
    BoxTitle t = box_title(r, box_title_distance(r, s), x_axis ? b.y : b.x, b.z, a);
    return TitleLine{floor_point(axis, from, t.across, t.z),
                     floor_point(axis, -from, t.across, t.z),
                     floor_point(axis, from, t.across + t.up_across, t.z + t.up_z), false};
  }
  if (type == GRAPH_PARAMETRIC || type == GRAPH_TRANSFER) {
    // Centred under (or beside) the arms that carry this axis's numbers.
    double from = x_axis && type == GRAPH_TRANSFER ? -0.775 : -0.225;
    double at = -0.5 - s.gap;
    return TitleLine{floor_point(axis, from, at, 0), floor_point(axis, from + 1, at, 0),
                     floor_point(axis, from, at + (x_axis ? 1 : -1), 0), !x_axis};
  }
  return std::nullopt;
}

// One or two titles of the vertical axes of a box, or the two of the T or time arms.
std::vector<TitleLine> z_title_lines(const GraphState& state) {
  const std::array<AxisRecord, 3>& a = state.graph.axes;
  const AxisRecord& r = a[Z_AXIS];
  TitleSpacing s = spacing(state, Z_AXIS);
  const BackPlanes& b = state.normalise.back;
  int type = state.graph.header.graph_type;
  std::vector<TitleLine> lines;
  if (is_three_dimensional(type)) {
    double d = box_title_distance(r, s);
    double x1, y1, x2, y2;
    Vec3 up1, up2;
    if (r.orientation == ORIENT_SLANTED) {
      double t = 0.707 * d + 0.5;
      x1 = 2 * b.x * t, y1 = -2 * b.y * t, up1 = {-1.414 * b.x, 1.414 * b.y, 0};
      x2 = -2 * b.x * t, y2 = 2 * b.y * t, up2 = {1.414 * b.x, -1.414 * b.y, 0};
    } else {
      double t = 0.5 + d;
      x1 = b.x, y1 = -2 * b.y * t, up1 = {0, 2 * b.y, 0};
      x2 = -2 * b.x * t, y2 = b.y, up2 = {2 * b.x, 0, 0};
    }
    if (r.location == LOCATION_ZERO_CROSSING) {
      x1 = zero_crossing(a[X_AXIS]).value_or(x1);
      y1 = -2 * b.y * (0.5 + d);
      up1 = {0, 2 * b.y, 0};
      y2 = zero_crossing(a[Y_AXIS]).value_or(y2);
      x2 = -2 * b.x * (0.5 + d);
      up2 = {2 * b.x, 0, 0};
    }
    lines.push_back({{x1, y1, -0.5}, {x1, y1, 0.5}, {x1 + up1.x, y1 + up1.y, -0.5}, false});
    if (r.location == LOCATION_NEAR) {
      lines.push_back({{x2, y2, -0.5}, {x2, y2, 0.5}, {x2 + up2.x, y2 + up2.y, -0.5}, false});
    }
  } else if (type == GRAPH_PARAMETRIC || type == GRAPH_TRANSFER) {
    bool parametric = type == GRAPH_PARAMETRIC;
    double y = 0.05 - state.number_extent[X_AXIS].y - s.gap;
    double x0 = parametric ? -0.775 : -0.225;
    lines.push_back({{x0, y, 0}, {x0 + 1, y, 0}, {x0, y + 1, 0}, false});
    double x = parametric ? 0.05 - state.number_extent[Y_AXIS].x - s.gap : -0.5 - s.gap;
    lines.push_back({{x, -0.775, 0}, {x, 0.225, 0}, {x - 1, -0.775, 0}, true});
  }
  return lines;
}

void draw_title(GraphState& state, const TextContext& context, int axis, const TitleLine& line) {
  set_text_height_points(state.renderer.text, state.graph.axes[axis].label_size * 0.1);
  const Projection& projection = state.projection;
  draw_text_block_3d(context, state.graph.axis_titles[axis], line.origin, line.baseline, line.up,
                     line.above, [&projection](const TextFrame& f) {
                       return plane_faces_away(projection, f.origin, f.baseline, f.up);
                     });
}

}  // namespace

void draw_axis_titles(GraphState& state) {
  if (graph_aborted(state)) return;
  show_status_message(state.renderer.console, "Drawing axis labels...");
  TextContext context = graph_text_context(state);
  for (int axis : {X_AXIS, Y_AXIS}) {
    if (std::optional<TitleLine> line = floor_title_line(state, axis)) {
      draw_title(state, context, axis, *line);
    }
  }
  for (const TitleLine& z : z_title_lines(state)) draw_title(state, context, Z_AXIS, z);
}
