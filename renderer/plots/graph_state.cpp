// The graph's drawing state: made once per graph, with each curve prepared at most once.
#include "renderer/plots/graph_state.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/console/status_box.h"
#include "renderer/renderer.h"

namespace {

AxisScale scale_of(const AxisRecord& axis) {
  return {.axis_type = axis.axis_type,
          .minimum = axis.minimum,
          .maximum = axis.maximum,
          .multiplier = axis.multiplier,
          .minor_step = axis.minor_step};
}

// Surfaces and two-variable histograms are boxes: their back planes are the faces turned away
// from the viewer, read from the z row of the rotation. Flat graphs lie on z = 0.
BackPlanes back_planes_of(int graph_type, const Projection& projection) {
  if (graph_type != GRAPH_SURFACE && graph_type != GRAPH_HISTO_2) return {};
  const std::array<double, 9>& m = projection.matrix;
  return {.x = m[2] >= 0 ? -0.5 : 0.5, .y = m[5] >= 0 ? -0.5 : 0.5, .z = m[8] >= 0 ? -0.5 : 0.5};
}

// The eye diagram's period as a fraction of the X axis; a period that cannot fold (zero, not a
// number, an empty axis) gives 0.
double eye_period_of(const GraphPart& graph) {
  if (graph.header.graph_type != GRAPH_EYE) return 0;
  double period = std::strtod(graph.graph_text_1.c_str(), nullptr);
  double period_fraction = period / (graph.axes[0].maximum - graph.axes[0].minimum);
  return std::isfinite(period_fraction) ? period_fraction : 0;
}

DataServices renderer_services(Renderer& r) {
  return {.show_status = [&r](std::string_view text) { show_status_message(r.console, text); },
          .show_error = [&r](std::string_view text) { show_renderer_error(r, text); },
          .show_warning = {},
          // The data layer asks at every row it reads.
          .abort_requested = frequent_abort_poll(r)};
}

void keep_prepared(PreparedCurve& slot, const CurveData& curve, int result) {
  slot = {.prepared = true,
          .result = result,
          .conversions = curve.conversions,
          .options = curve.options,
          .settings = curve.settings,
          .has_levels = curve.has_levels,
          .levels = curve.levels,
          .path = curve.path};
}

void restore_prepared(CurveData& curve, const PreparedCurve& slot) {
  curve.conversions = slot.conversions;
  curve.options = slot.options;
  curve.settings = slot.settings;
  curve.has_levels = slot.has_levels;
  curve.levels = slot.levels;
  curve.path = slot.path;
}

}  // namespace

GraphState begin_graph_state(Renderer& renderer, const GraphPart& graph) {
  GraphState state{.renderer = renderer, .graph = graph};
  state.projection = renderer.projection;
  state.normalise.graph_type = graph.header.graph_type;
  for (size_t axis = 0; axis < 3; ++axis) state.normalise.axes[axis] = scale_of(graph.axes[axis]);
  state.normalise.back = back_planes_of(graph.header.graph_type, state.projection);
  state.eye_period = eye_period_of(graph);
  state.services = renderer_services(renderer);
  state.curve.user = USER_RENDERER;
  state.curve.data_directory = renderer.data_directory;
  state.curve.graph_type = graph.header.graph_type;
  state.prepared.resize(graph.curves.size());
  return state;
}

int prepare_graph_curve(GraphState& state, int index) {
  CurveData& curve = state.curve;
  close_data_file(curve);
  state.curve_index = index;
  if (index < 0 || index >= static_cast<int>(state.prepared.size())) return 0;
  PreparedCurve& slot = state.prepared[static_cast<size_t>(index)];
  int result = 0;
  if (slot.prepared) {
    // A missing file was reported the first time; it is not looked for again.
    restore_prepared(curve, slot);
    result = slot.result;
  } else {
    result = prepare_curve(curve, state.graph, static_cast<size_t>(index), state.services);
    keep_prepared(slot, curve, result);
  }
  curve.graph_type = state.graph.header.graph_type;
  take_curve_into_normalising(state);
  return result;
}

void take_curve_into_normalising(GraphState& state) {
  const CurveData& curve = state.curve;
  NormaliseContext& n = state.normalise;
  n.coordinate_system = curve.options.coordinate_system;
  n.angles_in_degrees = curve.options.degrees;
  n.data_projection = curve.settings.data_projection;
  n.area_fill = curve.settings.area_fill;
}

bool graph_aborted(GraphState& state) { return poll_abort_key(state.renderer.console) == EV_ESC; }

TextContext graph_text_context(GraphState& state) {
  return renderer_text_context(state.renderer, state.projection);
}
