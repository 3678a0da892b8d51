// Axis scaling: one pass over every curve's data sets collects the extremes of each axis, then
// each scaled axis is widened to whole steps. Missing values take no part in the extremes.
#include "editor/forms/axis_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/editor_data.h"
#include "core/data/histogram_bins.h"
#include "core/draw/transforms.h"
#include "editor/forms/forms.h"
#include "editor/ui/message.h"

namespace {

// Bar type of column and bar graphs (type_option_1) whose bars stand on one another.
constexpr int16_t BARS_STACKED = 2;
// The sums of stacked bars, one per point.
constexpr size_t STACKED_SUM_LIMIT = ROW_LABEL_LIMIT;

DataServices editor_data_services(Editor& editor) {
  EditorUi& ui = editor.ui;
  return {
      .show_status = [&ui](std::string_view text) { show_message(ui, text); },
      .show_error = [&ui](std::string_view text) { show_error(ui, text); },
      .show_warning = [&ui](std::string_view text) { show_warning(ui, text); },
      .abort_requested = [&ui]() { return poll_abort_key(ui.console) == EV_ESC; },
  };
}

NormaliseContext conversion_context(const GraphPart& graph, const CurveData& curve) {
  NormaliseContext context;
  context.graph_type = graph.header.graph_type;
  for (int a = 0; a < 3; ++a) context.axes[a].multiplier = graph.axes[a].multiplier;
  context.coordinate_system = curve.options.coordinate_system;
  context.angles_in_degrees = curve.options.degrees;
  return context;
}

void extend(AxisExtremes& extremes, int axis, double value) {
  if (!std::isfinite(value)) return;
  extremes.minimum[axis] = std::min(extremes.minimum[axis], value);
  extremes.maximum[axis] = std::max(extremes.maximum[axis], value);
}

void extend_point(AxisExtremes& extremes, Vec3 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  if (!extremes.started) {
    extremes.minimum[0] = extremes.maximum[0] = p.x;
    extremes.minimum[1] = extremes.maximum[1] = p.y;
    extremes.minimum[2] = extremes.maximum[2] = p.z;
    extremes.started = true;
    return;
  }
  extend(extremes, 0, p.x);
  extend(extremes, 1, p.y);
  extend(extremes, 2, p.z);
}

// A polar graph's point as (radius, angle, 0): the radial axis is X, the angle axis is fixed.
Vec3 polar_point(const NormaliseContext& context, Vec3 p) {
  double r = context.coordinate_system == COORD_RECTANGULAR ? std::hypot(p.x, p.y) : p.x;
  return {r * context.axes[0].multiplier, 0.0, 0.0};
}

bool uses_stacked_sums(const GraphPart& graph, const CurveData& curve) {
  return is_bar_column_or_pie(graph.header.graph_type) &&
         graph.header.type_option_1 == BARS_STACKED && !curve.stacked_sums.empty();
}

// Bar and column graphs label their points in column 0: only the value column counts.
bool row_usable(const GraphPart& graph, const CurveData& curve, int32_t i) {
  int16_t type = graph.header.graph_type;
  if (type == GRAPH_BAR || type == GRAPH_COLUMN || type == GRAPH_PIE) {
    return value_present(curve.store.missing, static_cast<uint32_t>(i),
                         static_cast<uint32_t>(y_column(curve)));
  }
  return row_complete(curve.store, i);
}

// Over the `rows` rows of the block in the store, which may be any block of the set.
bool minmax_over_rows(Editor& editor, const GraphPart& graph, const CurveData& curve, int32_t rows,
                      AxisExtremes& extremes) {
  const NormaliseContext context = conversion_context(graph, curve);
  const bool sums = uses_stacked_sums(graph, curve);
  for (int32_t i = 0; i < rows; ++i) {
    if (poll_abort_key(editor.ui.console) == EV_ESC) return false;
    if (!row_usable(graph, curve, i)) continue;
    const size_t point = set_row_of(curve.store, i);  // the sums count points of the set
    double y = sums && point < curve.stacked_sums.size() ? curve.stacked_sums[point]
                                                         : row_y_value(curve, i);
    Vec3 p{row_x_value(curve, i), y, row_z_value(curve, i)};
    if (graph.header.graph_type == GRAPH_POLAR) {
      p = polar_point(context, p);
    } else if (!sums) {
      p = polar_to_rectangular(context, p);
    }
    extend_point(extremes, p);
  }
  if (graph.header.graph_type == GRAPH_PARAMETRIC && rows > 0) {
    // The parametric graph's Z axis counts the points, up to the last one read.
    extremes.minimum[2] = 0;
    extremes.maximum[2] = set_row_of(curve.store, rows - 1);
  }
  return true;
}

// Over the nodes of the grid block in the store: `rows` block rows, row 0 (the column
// coordinates) included.
bool minmax_over_grid(Editor& editor, const GraphPart& graph, const CurveData& curve,
                      int32_t rows_held, AxisExtremes& extremes) {
  const NormaliseContext context = conversion_context(graph, curve);
  const int32_t rows = rows_held - 1;
  const int32_t columns = curve.store.column_count - 1;
  for (int32_t j = 0; j < columns; ++j) {
    if (poll_abort_key(editor.ui.console) == EV_ESC) return false;
    for (int32_t i = 0; i < rows; ++i) {
      if (!point_values_present(curve.store, static_cast<uint32_t>(i), static_cast<uint32_t>(j))) {
        continue;
      }
      Vec3 p{grid_x_value(curve, i, j), grid_y_value(curve, i, j), grid_z_value(curve, i, j)};
      extend_point(extremes, polar_to_rectangular(context, p));
    }
  }
  return true;
}

CurveData editor_curve(const Editor& editor) {
  return {.user = USER_EDITOR, .data_directory = editor.settings.data_directory};
}

// Opens curve c at its first set; false when it cannot be used.
bool open_curve(CurveData& curve, const GraphPart& graph, size_t c, const DataServices& services) {
  if (prepare_curve(curve, graph, c, services) != 1) return false;
  return open_data_file_at_set(curve, curve.options.data_set_index, services);
}

// Each set is counted into fresh bins block by block, without overlap, as the renderer counts
// it, so that a set of any length is counted whole.
double histogram_largest_bin(Editor& editor, const GraphPart& graph, bool first_only,
                             const DataServices& services) {
  double largest = 0;
  std::array<AxisRecord, 3> axes = graph.axes;  // bins widened here stay out of the graph
  for (size_t c = 0; c < graph.curves.size(); ++c) {
    CurveData curve = editor_curve(editor);
    if (!open_curve(curve, graph, c, services)) continue;
    for (bool first = true;; first = false) {
      const std::optional<DataSetShape> set = begin_data_set(curve, first, services);
      if (!set) break;
      HistogramBins bins;
      for (uint32_t k = 0; k < plain_block_count(curve.store); ++k) {
        const uint32_t rows = read_plain_block(*curve.stream, curve.store, k, services);
        if (rows == 0) break;
        bin_values(bins, curve, axes, rows);
      }
      for (uint32_t count : bins.counts) largest = std::max(largest, static_cast<double>(count));
      // A counted set runs to the end of the file: no set can follow it.
      if (first_only || !curve.options.all_data_sets || set->layout != LAYOUT_HEADER ||
          data_abort_requested(services)) {
        break;
      }
    }
    editor.reading_degrees = curve.options.degrees;
    close_data_file(curve);
    free_block_store(curve.store);
    if (first_only) break;
  }
  return largest;
}

// The axes that run half the graph's size: the arms of parametric and transfer graphs and the
// radius of a polar graph.
bool half_length_axis(int16_t graph_type, int axis) {
  return graph_type == GRAPH_PARAMETRIC || graph_type == GRAPH_TRANSFER ||
         (graph_type == GRAPH_POLAR && axis == 0);
}

void scale_axis(int16_t graph_type, int axis, AxisRecord& record, double data_min,
                double data_max) {
  if (half_length_axis(graph_type, axis)) {
    short_axis_limits(record, data_min, data_max);
  } else {
    nice_axis_limits(record, data_min, data_max);
  }
}

void transfer_autoscale(Editor& editor, GraphPart& graph, ScaledAxes scaled,
                        const DataServices& services) {
  AxisExtremes characteristic;
  AxisExtremes signal;
  const double mx = graph.axes[0].multiplier;
  const double my = graph.axes[1].multiplier;
  // The characteristic is held as the renderer holds it, its first set's first block; each
  // signal is read block by block over all its sets.
  auto extend_by_rows = [&](const CurveData& curve, int32_t rows, bool is_characteristic) {
    for (int32_t i = 0; i < rows; ++i) {
      if (!row_complete(curve.store, i)) continue;
      double x = row_x_value(curve, i), y = row_y_value(curve, i);
      if (is_characteristic) {
        extend_point(characteristic, {x * mx, y * my, 0});
      } else {
        // A signal's time runs along Z and its value along the characteristic's input.
        extend_point(signal, {y * my, 0, x * mx});
      }
    }
  };
  for (size_t c = 0; c < graph.curves.size(); ++c) {
    CurveData curve = editor_curve(editor);
    if (c == 0) {
      if (!open_curve(curve, graph, c, services)) continue;
      if (read_current_data_set(curve, curve.options.data_set_index, services)) {
        extend_by_rows(curve, static_cast<int32_t>(xy_block_rows(curve.store, 0)), true);
      }
      editor.reading_degrees = curve.options.degrees;
      close_data_file(curve);
      continue;
    }
    if (prepare_curve(curve, graph, c, services) != 1) continue;
    const CurveBlockHandlers handlers{.xy_block = [&](CurveData& block, uint32_t rows) {
      extend_by_rows(block, static_cast<int32_t>(rows), false);
      return true;
    }};
    const bool read = read_curve_sets(curve, handlers, services);
    editor.reading_degrees = curve.options.degrees;
    if (!read) break;
  }
  double lo[3] = {characteristic.minimum[0], characteristic.minimum[1], signal.minimum[2]};
  double hi[3] = {characteristic.maximum[0], characteristic.maximum[1], signal.maximum[2]};
  if (signal.started) {
    lo[0] = characteristic.started ? std::min(lo[0], signal.minimum[0]) : signal.minimum[0];
    hi[0] = characteristic.started ? std::max(hi[0], signal.maximum[0]) : signal.maximum[0];
  }
  const bool on[3] = {scaled.x, scaled.y, scaled.z};
  for (int a = 0; a < 3; ++a) {
    if (!on[a]) continue;
    settle_extremes(graph.axes[a], lo[a], hi[a]);
    scale_axis(GRAPH_TRANSFER, a, graph.axes[a], lo[a], hi[a]);
  }
}

bool to_be_scaled(const AxisRecord& axis) {
  return axis.autoscale != 0 && axis.axis_type != AXIS_PROBABILITY;
}

}  // namespace

ScaledAxes axes_scaled_by_type(int16_t graph_type) {
  switch (graph_type) {
    case GRAPH_XY:
    case GRAPH_HISTO_1:
    case GRAPH_EYE:
    case GRAPH_TOPOGRAPH:
    case GRAPH_POLAR:  // whose Y is the angle axis, set at once to a full turn
      return {true, true, false};
    case GRAPH_COLUMN:
      return {false, true, false};
    case GRAPH_BAR:
      return {true, false, false};
    case GRAPH_PIE:
    case GRAPH_SMITH:
      return {};
    default:
      return {true, true, true};
  }
}

void settle_extremes(const AxisRecord& axis, double& minimum, double& maximum) {
  if (axis.axis_type == AXIS_LOG && minimum <= 0) minimum = 1.0;
  if (!(minimum < maximum)) maximum = axis.axis_type == AXIS_LINEAR ? minimum + 10 : minimum * 10;
}

void nice_axis_limits(AxisRecord& axis, double data_min, double data_max) {
  if (!std::isfinite(data_min) || !std::isfinite(data_max)) return;
  if (axis.axis_type == AXIS_LINEAR) {
    double r = data_max - data_min;
    if (r < 1e-100) {
      axis.minimum = data_min - 1e-10;
      axis.maximum = data_min + 1e-10;
      axis.major_step = 5e-11;
      axis.minor_step = 1e-11;
      return;
    }
    double s = std::pow(10.0, std::floor(std::log10(r)));
    if (r / s < 2) {
      s *= 0.2;
    } else if (r / s < 5) {
      s *= 0.5;
    }
    axis.minimum = std::floor(data_min / s) * s;
    axis.maximum = std::floor(data_max / s + 0.9999) * s;
    axis.major_step = s;
    axis.minor_step = 0.2 * s;
  } else if (axis.axis_type == AXIS_LOG) {
    double lo = std::min(std::fabs(data_min), std::fabs(data_max));
    double hi = std::max(std::fabs(data_min), std::fabs(data_max));
    if (hi == 0) {
      axis.minimum = -10;
      axis.maximum = 1;
    } else {
      double log_hi = std::log10(hi);
      double h = std::trunc(log_hi) + (log_hi != std::trunc(log_hi) ? 1 : 0);
      if (lo == 0) {
        axis.minimum = h - 3;
        axis.maximum = 3;
      } else {
        double log_lo = std::log10(lo);
        double l = std::trunc(log_lo) - (log_lo != std::trunc(log_lo) ? 1 : 0);
        axis.minimum = l;
        axis.maximum = h - l;
      }
    }
    if (axis.major_step != 0) axis.major_step = 1;
  }
}

void short_axis_limits(AxisRecord& axis, double data_min, double data_max) {
  nice_axis_limits(axis, data_min, data_max);
  if (axis.axis_type != AXIS_LINEAR) return;
  for (int widened = 0; widened < 4; ++widened) {
    double s = axis.major_step;
    if (!(s > 0) || (axis.maximum - axis.minimum) / s <= 5.001) return;
    // The next of 1, 2 and 5 times a power of ten.
    double decade = std::pow(10.0, std::floor(std::log10(s) + 1e-9));
    double mantissa = std::round(s / decade);
    s = (mantissa < 1.5 ? 2 : mantissa < 3.5 ? 5 : 10) * decade;
    axis.minimum = std::floor(data_min / s) * s;
    axis.maximum = std::floor(data_max / s + 0.9999) * s;
    axis.major_step = s;
    axis.minor_step = 0.2 * s;
  }
}

void scale_count_axis(AxisRecord& axis, double largest) {
  double m = largest == 0 ? 1 : largest;
  double s = std::pow(10.0, std::floor(std::log10(m)));
  if (s == 0) s = 1;
  if (s > 1.1 && m / s < 1.5) s *= 0.1;
  axis.minimum = 0;
  axis.maximum = (std::floor(m / s) + 1) * s;
  axis.major_step = s;
  axis.minor_step = std::max(0.1 * s, 1.0);
  if (axis.maximum / axis.minor_step > 150) axis.minor_step *= 5;
  if (axis.maximum / axis.minor_step > 50) axis.minor_step *= 2;
}

namespace {

// A polar graph's angle axis is a full turn in steps of 30 degrees.
constexpr double FULL_TURN_DEGREES = 360;
constexpr double ANGLE_MAJOR_STEP = 30;
constexpr double ANGLE_MINOR_STEP = 5;

// The axes this graph scales: those its type scales and whose own records ask for it. A polar
// graph's angle axis is set here, once and for all.
ScaledAxes axes_to_scale(GraphPart& graph) {
  const int16_t type = graph.header.graph_type;
  ScaledAxes scaled = axes_scaled_by_type(type);
  scaled.x = scaled.x && to_be_scaled(graph.axes[0]);
  scaled.y = scaled.y && to_be_scaled(graph.axes[1]);
  scaled.z = scaled.z && to_be_scaled(graph.axes[2]);
  if (type == GRAPH_POLAR && scaled.y) {
    AxisRecord& angle = graph.axes[1];
    angle.minimum = 0;
    angle.maximum = FULL_TURN_DEGREES;
    angle.major_step = ANGLE_MAJOR_STEP;
    angle.minor_step = ANGLE_MINOR_STEP;
    scaled.y = false;
  }
  return scaled;
}

// Every grid block of the set at the stream's first row, in order.
bool minmax_over_grid_blocks(Editor& editor, const GraphPart& graph, CurveData& curve,
                             AxisExtremes& extremes, const DataServices& services) {
  DataReader& reader = *curve.stream;
  if (!index_large_data_set(reader, curve.store, services)) return false;
  for (uint32_t k = 0; k < curve.store.block_count; ++k) {
    const uint32_t rows = read_grid_block(reader, curve.store, k, services);
    if (rows == 0) return false;
    if (!minmax_over_grid(editor, graph, curve, static_cast<int32_t>(rows), extremes)) return false;
  }
  return true;
}

// One pass over every curve's data sets (only the first curve's first set for a 2-D
// histogram), with the sums of stacked bars carried from curve to curve. Each set is read block
// by block, as the renderer draws it, so that the extremes are those of the whole set, however
// many points it has. False when aborted.
bool collect_extremes(Editor& editor, const GraphPart& graph, const DataServices& services,
                      AxisExtremes& extremes) {
  const int16_t type = graph.header.graph_type;
  std::vector<float> sums;
  if (type == GRAPH_COLUMN || type == GRAPH_BAR) sums.assign(STACKED_SUM_LIMIT, 0.0f);
  bool aborted = false;
  for (size_t c = 0; c < graph.curves.size() && !aborted; ++c) {
    CurveData curve = editor_curve(editor);
    if (prepare_curve(curve, graph, c, services) != 1) continue;
    if (type == GRAPH_HISTO_2) curve.options.all_data_sets = false;
    curve.stacked_sums = std::move(sums);
    const CurveBlockHandlers handlers{
        .xy_block =
            [&](CurveData& block, uint32_t rows) {
              add_to_stacked_sums(block, rows, services);
              return minmax_over_rows(editor, graph, block, static_cast<int32_t>(rows), extremes);
            },
        .grid_set =
            [&](CurveData& set, const DataSetShape&) {
              return minmax_over_grid_blocks(editor, graph, set, extremes, services);
            },
    };
    aborted = !read_curve_sets(curve, handlers, services);
    if (editor.ui.console.abort_requested) aborted = true;
    sums = std::move(curve.stacked_sums);
    editor.reading_degrees = curve.options.degrees;
    if (type == GRAPH_HISTO_2) break;
  }
  return !aborted;
}

// What the graph type asks of the extremes before they are widened to steps.
void shape_extremes_by_type(const GraphPart& graph, AxisExtremes& extremes) {
  const int16_t type = graph.header.graph_type;
  if (type == GRAPH_BAR) {
    std::swap(extremes.minimum[0], extremes.minimum[1]);
    std::swap(extremes.maximum[0], extremes.maximum[1]);
  }
  if (type == GRAPH_POLAR) {
    // The radial axis starts at the centre unless a radius lies below it.
    extremes.minimum[0] = std::min(extremes.minimum[0], 0.0);
  }
  if (type == GRAPH_COLUMN || type == GRAPH_BAR) {
    // Bars grow from the zero line, so a linear value axis takes 0 in: scaled from the smallest
    // value alone, the smallest bar would have no length at all.
    const int value_axis = type == GRAPH_COLUMN ? 1 : 0;
    if (graph.axes[value_axis].axis_type == AXIS_LINEAR) {
      extremes.minimum[value_axis] = std::min(extremes.minimum[value_axis], 0.0);
      extremes.maximum[value_axis] = std::max(extremes.maximum[value_axis], 0.0);
    }
  }
  for (int a = 0; a < 3; ++a)
    settle_extremes(graph.axes[a], extremes.minimum[a], extremes.maximum[a]);
}

// An eye diagram's period (its first graph text) grows to the X range when that is longer.
void widen_eye_period(GraphPart& graph, const AxisExtremes& extremes) {
  double range = extremes.maximum[0] - extremes.minimum[0];
  double period = std::strtod(graph.graph_text_1.c_str(), nullptr);
  if (range > period) {
    char text[40];
    std::snprintf(text, sizeof text, "%G", range);
    graph.graph_text_1 = text;
  }
}

// Widens each scaled axis to whole steps; a histogram's count axis is scaled from its largest
// bin instead of from the data.
void scale_axes(Editor& editor, GraphPart& graph, ScaledAxes scaled, const AxisExtremes& extremes,
                const DataServices& services) {
  const int16_t type = graph.header.graph_type;
  if (scaled.x) scale_axis(type, 0, graph.axes[0], extremes.minimum[0], extremes.maximum[0]);
  if (scaled.y && type != GRAPH_HISTO_1) {
    scale_axis(type, 1, graph.axes[1], extremes.minimum[1], extremes.maximum[1]);
  }
  if (scaled.z && type != GRAPH_HISTO_2) {
    scale_axis(type, 2, graph.axes[2], extremes.minimum[2], extremes.maximum[2]);
  }
  if (type == GRAPH_HISTO_1 && scaled.y) {
    scale_count_axis(graph.axes[1], histogram_largest_bin(editor, graph, false, services));
  } else if (type == GRAPH_HISTO_2 && scaled.z) {
    graph.axes[0].minor_step = graph.axes[0].major_step;
    graph.axes[1].minor_step = graph.axes[1].major_step;
    scale_count_axis(graph.axes[2], histogram_largest_bin(editor, graph, true, services));
  }
}

}  // namespace

int autoscale_axes(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  const int16_t type = graph.header.graph_type;
  const ScaledAxes scaled = axes_to_scale(graph);
  if (!scaled.x && !scaled.y && !scaled.z) return 0;
  show_message(editor.ui, "Scaling axes...");
  const DataServices services = editor_data_services(editor);
  if (type == GRAPH_TRANSFER) {
    transfer_autoscale(editor, graph, scaled, services);
  } else {
    AxisExtremes extremes;
    if (collect_extremes(editor, graph, services, extremes)) {
      shape_extremes_by_type(graph, extremes);
      if (type == GRAPH_EYE && scaled.x) widen_eye_period(graph, extremes);
      scale_axes(editor, graph, scaled, extremes, services);
    }
  }
  show_message(editor.ui, "");
  return 0;
}
