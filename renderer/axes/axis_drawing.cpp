// One axis: its line, its ticks (with the grid's width in the axis colour) and its numbers, or,
// for column and bar graphs, the category labels.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/draw/draw_3d.h"
#include "core/text/number_format.h"
#include "renderer/axes/axes.h"
#include "renderer/axes/axis_marks.h"
#include "renderer/axes/frame_pens.h"
#include "renderer/axes/number_placement.h"
#include "renderer/renderer.h"

namespace {

constexpr double MAJOR_TICK = 0.02;  // of the distance from the axis start to its side point
constexpr double MINOR_TICK = 0.5;   // of a major tick

void begin_axis_pen(GraphState& state) {
  Drawing& d = state.renderer.drawing;
  WidthColour pen = axis_pen(state.graph.header);
  plot_begin(d);
  plot_set_line_width(d, pen.width);
  plot_set_colour(d, pen.colour);
  plot_set_dash(d, DASH_SOLID);
  plot_set_line_cap(d, CAP_BUTT);
}

void stroke_line(GraphState& state, Vec3 from, Vec3 to) {
  Drawing& d = state.renderer.drawing;
  plot_newpath(d);
  move_to_3d(d, state.projection, from);
  line_to_3d(d, state.projection, to);
  plot_stroke(d);
}

// -1 when the numbers stand on the far side of the axis: an axis at the top or right, or offset
// beyond the middle of the plot. On the upright axes of a box location 1 means "one side only",
// so there it does not turn the numbers; category axes are never upright.
int side_of(const AxisRecord& record, const AxisGeometry& axis, bool numeric) {
  bool far = record.location == LOCATION_FAR && (!numeric || axis.start.z == axis.end.z);
  bool beyond_middle = record.location == LOCATION_OFFSET && record.offset_percent < -50;
  return far || beyond_middle ? -1 : 1;
}

// An axis that lies inside the plot area has ticks that cross it.
bool ticks_centred(const AxisRecord& record) {
  return record.location == LOCATION_ZERO_CROSSING ||
         (record.location == LOCATION_OFFSET && record.offset_percent > -100 &&
          record.offset_percent < 0);
}

NumberPlacement number_placement(GraphState& state) {
  const StrokeText& text = state.renderer.text;
  NumberPlacement placement{.graph_type = state.graph.header.graph_type,
                            .text_height = text.text_height,
                            .figure_height = figure_height(text),
                            .projection = state.projection};
  for (size_t k = 0; k < 3; ++k) {
    placement.number_distance[k] = points_to_page_units(state.graph.axes[k].number_distance * 0.1);
  }
  return placement;
}

void raise_extent(NumberExtent& extent, const TextFrame& f, bool with_z) {
  auto span = [](double a, double b, double c) {
    return std::max({a, b, c}) - std::min({a, b, c});
  };
  extent.x = std::max(extent.x, span(f.origin.x, f.baseline.x, f.up.x));
  extent.y = std::max(extent.y, span(f.origin.y, f.baseline.y, f.up.y));
  if (with_z) extent.z = std::max(extent.z, span(f.origin.z, f.baseline.z, f.up.z));
}

// Draws one text at Q in the axis frame and raises the extent by its frame.
void draw_axis_text(const TextContext& context, const AxisTextFrame& frame, Vec3 q,
                    const std::string& text, int colour, NumberExtent& extent, bool with_z) {
  TextFrame f = number_text_frame(frame, q);
  place_text_justified(context, text, f, frame.justify);
  draw_marked_up_text(context, text, f, colour);
  raise_extent(extent, f, with_z);
}

void draw_ticks(GraphState& state, const AxisRecord& record, const AxisGeometry& axis,
                const std::vector<AxisTick>& ticks, int side) {
  Vec3 major = (side * MAJOR_TICK) * (axis.side_point - axis.start);
  Vec3 minor = MINOR_TICK * major;
  bool centred = ticks_centred(record);
  for (const AxisTick& tick : ticks) {
    if (graph_aborted(state)) return;
    Vec3 p = along(axis.start, axis.end, tick.t);
    Vec3 v = tick.major ? major : minor;
    if (centred) {
      stroke_line(state, p - 0.5 * v, p + 0.5 * v);
    } else {
      stroke_line(state, p, p + v);
    }
  }
}

// The number a label starts with, in plain decimal notation; 0 when it starts with none. Hex,
// "inf" and "nan" are no decimal numbers: "0x1A" reads as its leading 0.
double leading_number(std::string_view label) {
  size_t i = label.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  bool negative = label[i] == '-';
  if (label[i] == '-' || label[i] == '+') ++i;
  std::string rest(label.substr(i));
  auto digit = [&](size_t k) {
    return k < rest.size() && std::isdigit(static_cast<unsigned char>(rest[k]));
  };
  if (!digit(0) && !(rest.size() > 1 && rest[0] == '.' && digit(1))) return 0;
  if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return 0;
  double value = std::strtod(rest.c_str(), nullptr);
  return negative ? -value : value;
}

}  // namespace

void draw_axis(GraphState& state, const AxisRecord& record, const AxisGeometry& axis,
               bool draw_numbers, NumberExtent& extent) {
  Drawing& d = state.renderer.drawing;
  begin_axis_pen(state);
  WidthColour pen = axis_pen(state.graph.header);
  if (pen.colour != 0) stroke_line(state, axis.start, axis.end);
  set_text_height_points(state.renderer.text, record.number_size * 0.1);
  plot_set_line_width(d, grid_pen(state.graph.header).width);
  int side = side_of(record, axis, true);

  ScaleMarks marks;
  switch (record.axis_type) {
    case AXIS_LINEAR:
      marks = linear_scale_marks(record);
      break;
    case AXIS_LOG:
      marks = log_scale_marks(record);
      break;
    case AXIS_PROBABILITY:
      marks = probability_scale_marks(record);
      break;
    default:
      return;
  }
  if (pen.colour != 0) draw_ticks(state, record, axis, marks.ticks, side);
  if (!draw_numbers || record.suppression == SUPPRESS_ALL || record.number_colour == 0) return;
  if (marks.numbers.empty()) return;

  // The frame only moves the numbers' origin, so one shift serves every number.
  PlacedNumbers placed =
      choose_axis_text_frame(number_placement(state), axis.start, axis, record.orientation, side);
  Vec3 shift = placed.number_origin - axis.start;
  TextContext context = graph_text_context(state);
  for (const AxisNumber& number : marks.numbers) {
    if (graph_aborted(state)) return;
    Vec3 q = along(axis.start, axis.end, number.t) + shift;
    draw_axis_text(context, placed.frame, q, format_axis_number(number.value, record),
                   record.number_colour, extent, true);
  }
}

std::string category_label_text(const AxisRecord& record, std::string_view label) {
  if (record.number_format != NUMBER_AUTO) return format_axis_number(leading_number(label), record);
  std::string text(number_affix(record.number_prefix));
  text += label;
  text += number_affix(record.number_suffix);
  return text;
}

void draw_category_axis(GraphState& state, const AxisRecord& record, const AxisGeometry& axis,
                        NumberExtent& extent) {
  begin_axis_pen(state);
  if (axis_pen(state.graph.header).colour != 0) {
    stroke_line(state, {axis.start.x, axis.start.y, 0}, {axis.end.x, axis.end.y, 0});
  }
  if (record.suppression == SUPPRESS_ALL || record.number_colour == 0) return;
  set_text_height_points(state.renderer.text, record.number_size * 0.1);
  int side = side_of(record, axis, false);
  PlacedNumbers placed =
      choose_axis_text_frame(number_placement(state), axis.start, axis, record.orientation, side);
  Vec3 n = placed.number_origin;
  Vec3 v{axis.end.x - axis.start.x, axis.end.y - axis.start.y, 0};

  int rows = std::max(state.curve.store.rows_per_block, 0);
  const std::vector<std::string>& labels = state.curve.labels.labels;
  int first = record.suppression == SUPPRESS_FIRST ? 1 : 0;
  int last = record.suppression == SUPPRESS_LAST ? rows - 1 : rows;
  bool bars = state.graph.header.graph_type == GRAPH_BAR;
  TextContext context = graph_text_context(state);
  for (int i = first; i < last; ++i) {
    if (graph_aborted(state)) return;
    if (i == 0 && record.location == LOCATION_ZERO_CROSSING) continue;
    // Bars list their first row at the top of the axis.
    double t = bars ? (rows - i - 0.5) / rows : (i + 0.5) / rows;
    Vec3 q{n.x + t * v.x, n.y + t * v.y, 0};
    // Rows beyond the labels kept have an empty label.
    std::string label = static_cast<size_t>(i) < labels.size() ? labels[i] : std::string();
    std::string text = category_label_text(record, label);
    AxisTextFrame frame = placed.frame;
    frame.origin_offset.z = frame.baseline_offset.z = frame.up_offset.z = 0;
    draw_axis_text(context, frame, q, text, record.number_colour, extent, false);
  }
}
