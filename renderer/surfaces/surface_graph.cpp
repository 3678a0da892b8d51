// The surface graph's driver and its hidden-surface pipeline. A single surface, or 3-D curves
// alone, are drawn directly (meshes in the painter's order). Objects that may hide one another
// are written with their depths to the visibility file, put in painting order by the depth
// sorter, and painted from its file.
#include <cmath>
#include <string>
#include <vector>

#include "core/console/status_box.h"
#include "platform/dos_files.h"
#include "platform/programs.h"
#include "renderer/axes/axes.h"
#include "renderer/plots/colour_map.h"
#include "renderer/plots/curve_drawing.h"
#include "renderer/plots/graph_types.h"
#include "renderer/renderer.h"
#include "renderer/surfaces/surface_parts.h"
#include "renderer/surfaces/surfaces.h"

namespace {

constexpr std::string_view VISIBILITY_FILE = "TRNGLZE1.MV";
constexpr std::string_view SORTER_SCRATCH_FILE = "TRNGLZE2.MV";
constexpr std::string_view SORTED_FILE = "TRNGLZE3.MV";
constexpr std::string_view SORTER = "MVPSORT.PGM";

// What the curves of a surface graph hold, as far as the choice of drawing path cares.
enum HeldObjects {
  HELD_NOTHING,
  HELD_ONE_SURFACE,
  HELD_CURVES_ONLY,
};

struct SurfacePlan {
  bool globe = false;
  bool sorted = false;
};

bool hidden_line_removal(const GraphState& state) { return state.graph.header.type_option_1 != 0; }

int curve_count(const GraphState& state) { return static_cast<int>(state.graph.curves.size()); }

// What the prepared curve's file holds from its first set on: whether that set is read as a
// grid (its "Data format:" comment decides, as when it is drawn), and how many sets there are,
// counted up to `limit`.
struct CurveSets {
  bool grid = false;
  int sets = 0;
};

CurveSets look_at_curve_sets(const GraphState& state, int limit) {
  const ReadingOptions& o = state.curve.options;
  std::optional<DataReader> reader = open_data_reader(state.curve.path, state.services);
  if (!reader) return {};
  if (o.data_set_index > 0 && !skip_data_sets(*reader, o.data_set_index, state.services)) return {};
  CurveSets found;
  bool surface = o.surface_layout;
  while (found.sets < limit) {
    CommentKeywords keywords{.examine = true,
                             .layout_fixed = o.trajectory,
                             .units_fixed = o.units_given,
                             .surface_layout = surface,
                             .degrees = o.degrees};
    DataSetShape shape = scan_data_layout(*reader, &keywords, state.services);
    if (shape.layout == LAYOUT_ERROR) break;
    surface = keywords.surface_layout;
    if (found.sets == 0) found.grid = surface && shape.rows >= 3 && shape.columns >= 3;
    ++found.sets;
    // A counted set runs to the end of the file.
    if (shape.layout != LAYOUT_HEADER || !skip_data_set(*reader, shape.rows, state.services)) break;
  }
  return found;
}

SurfacePlan plan_surface_graph(GraphState& state) {
  SurfacePlan plan;
  bool hidden = hidden_line_removal(state);
  bool complex = hidden && state.graph.complex_visibility != 0;
  // Whether a second set follows matters only for a first surface with every set drawn.
  std::vector<CurveSets> held(state.graph.curves.size());
  for (int i = 0; i < curve_count(state); ++i) {
    if (prepare_graph_curve(state, i) != 1) continue;
    const ReadingOptions& o = state.curve.options;
    if (o.globe) plan.globe = true;
    CurveSets& sets = held[static_cast<size_t>(i)];
    sets = look_at_curve_sets(state, complex && o.all_data_sets ? 2 : 1);
    if (hidden && sets.grid && o.coordinate_system != COORD_RECTANGULAR) plan.sorted = true;
  }
  if (!complex) return plan;
  HeldObjects objects = HELD_NOTHING;
  for (int i = 0; i < curve_count(state) && !plan.sorted; ++i) {
    const CurveSets& sets = held[static_cast<size_t>(i)];
    if (sets.sets == 0) continue;
    if (!sets.grid) {
      if (objects == HELD_ONE_SURFACE) plan.sorted = true;
      objects = HELD_CURVES_ONLY;
    } else if (objects != HELD_NOTHING) {
      plan.sorted = true;
    } else {
      objects = HELD_ONE_SURFACE;
      if (sets.sets > 1) plan.sorted = true;
    }
  }
  return plan;
}

void remove_if_present(std::string_view name) {
  if (dos_file_exists(name)) dos_remove(name);
}

void remove_visibility_files() {
  remove_if_present(VISIBILITY_FILE);
  remove_if_present(SORTER_SCRATCH_FILE);
  remove_if_present(SORTED_FILE);
}

DataPassHandlers surface_handlers(std::FILE* stream) {
  DataPassHandlers handlers;
  if (stream != nullptr) {
    handlers.xy_chunk = [stream](GraphState& s, int curve, int32_t rows) {
      if (write_visibility_segments(s, stream, curve, rows)) return true;
      report_disk_full(s);
      return false;
    };
  }
  handlers.grid_set = [stream](GraphState& s, int curve, const DataSetShape&) {
    return draw_grid_set(s, curve, stream);
  };
  return handlers;
}

enum SorterResult {
  SORTER_RAN = 0,
  SORTER_STOPPED = 27,  // Esc, the sorter could not be started, or it left nothing to paint
};

SorterResult run_depth_sorter(GraphState& state) {
  Renderer& r = state.renderer;
  // A sorted file left from an earlier run must never be painted for this one.
  remove_if_present(SORTED_FILE);
  {
    DosFile stream = open_file_or_return_to_editor(r, VISIBILITY_FILE, "wb", true);
    draw_curves_data_pass(state, 0, curve_count(state) - 1, surface_handlers(stream.get()));
    bool written = write_vis_end(stream.get());
    written = std::fflush(stream.get()) == 0 && written;
    // A full disk was reported where the write failed. The file ends where it could, so the
    // sorter is not given it: its error would stand in place of the disk's.
    if (!written) {
      if (!r.console.status.error_standing) report_disk_full(state);
      stream.reset();
      remove_if_present(VISIBILITY_FILE);
      return SORTER_STOPPED;
    }
  }
  if (graph_aborted(state)) {
    remove_if_present(VISIBILITY_FILE);
    return SORTER_STOPPED;
  }
  SpawnResult run = dos_spawn(SORTER, {std::string(SORTER), std::string(VISIBILITY_FILE),
                                       std::string(SORTER_SCRATCH_FILE), std::string(SORTED_FILE)});
  if (run.error != DOS_OK) {
    show_renderer_error(r, "Error invoking MVPSORT.PGM");
    return SORTER_STOPPED;
  }
  // A sorter that ran and left no sorted file has nothing to paint, and that is not news.
  return dos_file_exists(SORTED_FILE) ? SORTER_RAN : SORTER_STOPPED;
}

void draw_surface_layers(GraphState& state, const SurfacePlan& plan) {
  if (plan.globe) {
    state.projection.size_y = state.projection.size_x;
    state.projection.size_z = state.projection.size_x;
    draw_globe_outline(state);
    return;
  }
  fill_plot_area(state);
  draw_graph_grid(state);
  draw_axes(state);
  draw_axis_titles(state);
}

// ---- Painting the sorted file -----------------------------------------------------------------

// The pen of a record's curve. The curve was prepared once in the graph, so coming back to it
// reads neither its colour levels nor looks for its file. False for an index the graph lacks.
bool take_curve_pen(GraphState& state, int16_t curve, int16_t& previous) {
  if (curve < 0 || curve >= curve_count(state)) return false;
  if (curve == previous) return true;
  previous = curve;
  prepare_graph_curve(state, curve);
  Drawing& d = state.renderer.drawing;
  const CurveSettings& s = state.curve.settings;
  plot_set_line_width(d, s.curve_line_width);
  plot_set_colour(d, s.primary_colour);
  plot_set_dash(d, s.curve_line_texture);
  return true;
}

PagePoint page_of(const VisVertex& v) { return {v.x, v.y}; }

void paint_segment(GraphState& state, const VisRecord& record) {
  Drawing& d = state.renderer.drawing;
  const VisVertex& a = record.vertex[0];
  const VisVertex& b = record.vertex[1];
  if (state.curve.has_levels) {
    draw_value_banded_segment(d, state.curve, a.value, page_of(a), b.value, page_of(b));
    return;
  }
  plot_set_colour(d, state.curve.settings.primary_colour);
  plot_newpath(d);
  plot_moveto(d, page_of(a));
  plot_lineto(d, page_of(b));
  plot_stroke(d);
}

void triangle_path(Drawing& d, const VisRecord& record) {
  plot_newpath(d);
  plot_moveto(d, page_of(record.vertex[0]));
  plot_lineto(d, page_of(record.vertex[1]));
  plot_lineto(d, page_of(record.vertex[2]));
  plot_closepath(d);
}

// Each side of the edge mask: stroked in `colour`, or banded by value when `colour` is negative.
void draw_triangle_sides(GraphState& state, const VisRecord& record, int colour) {
  Drawing& d = state.renderer.drawing;
  if (colour >= 0) plot_set_colour(d, colour);
  for (size_t k = 0; k < 3; ++k) {
    if ((record.edge_mask & (1 << k)) == 0) continue;
    const VisVertex& p = record.vertex[k];
    const VisVertex& q = record.vertex[(k + 1) % 3];
    if (colour < 0) {
      draw_value_banded_segment(d, state.curve, p.value, page_of(p), q.value, page_of(q));
    } else {
      plot_newpath(d);
      plot_moveto(d, page_of(p));
      plot_lineto(d, page_of(q));
      plot_stroke(d);
    }
  }
}

void paint_triangle(GraphState& state, const VisRecord& record) {
  Drawing& d = state.renderer.drawing;
  const CurveSettings& s = state.curve.settings;
  const std::array<VisVertex, 3>& v = record.vertex;
  triangle_path(d, record);
  if (state.curve.has_levels && s.area_fill == 0) {
    fill_path_in_colour(d, 0);
    draw_triangle_sides(state, record, -1);
  } else if (state.curve.has_levels) {
    fill_value_banded_triangle(d, state.curve, v[0].value, page_of(v[0]), v[1].value, page_of(v[1]),
                               v[2].value, page_of(v[2]));
    draw_triangle_sides(state, record, s.primary_colour);
  } else if (s.area_fill == 0) {
    fill_path_in_colour(d, 0);
    draw_triangle_sides(state, record,
                        record.back_side != 0 ? s.secondary_colour : s.primary_colour);
  } else {
    fill_path_in_colour(d, s.secondary_colour);
    draw_triangle_sides(state, record, s.primary_colour);
  }
}

}  // namespace

bool draw_grid_set(GraphState& state, int curve, std::FILE* stream) {
  CurveData& data = state.curve;
  if (data.store.block_count > 1) return draw_large_surface(state, curve, stream);
  uint32_t rows = read_grid_block(*data.stream, data.store, 0, state.services);
  if (rows == 0) return false;
  if (!draw_surface_mesh(state, stream, curve, static_cast<int32_t>(rows))) {
    report_disk_full(state);
    return false;
  }
  return true;
}

void report_disk_full(GraphState& state) {
  show_renderer_error(state.renderer, "Error writing to disk - disk full");
}

bool write_visibility_segments(GraphState& state, std::FILE* stream, int curve, int32_t rows) {
  if (graph_aborted(state)) return true;
  show_status_message(state.renderer.console, "Performing visibility calculations...");
  const CurveData& data = state.curve;
  bool spherical = data.options.coordinate_system == COORD_SPHERICAL;
  auto vertex_of = [&](int32_t row) {
    Projected p = project_3d(state.projection, curve_row_point(state, ROW_XYZ, row));
    return vis_vertex(spherical ? row_x_value(data, row) : row_z_value(data, row), p);
  };
  int32_t row = 0;
  while (row < rows && !row_complete(data.store, row)) ++row;
  if (row >= rows) return true;
  VisVertex p = vertex_of(row);
  for (++row; row < rows; ++row) {
    if (graph_aborted(state)) return true;
    if (!row_complete(data.store, row)) continue;
    VisVertex q = vertex_of(row);
    if (!write_vis_record(stream, make_vis_segment(p, q, static_cast<int16_t>(curve)))) {
      return false;
    }
    p = q;
  }
  return true;
}

void paint_visibility_file(GraphState& state, std::string_view dos_name) {
  if (graph_aborted(state)) return;
  DosFile file = dos_open(dos_name, "rb");
  if (file == nullptr) return;
  show_status_message(state.renderer.console, "Drawing surface...");
  Drawing& d = state.renderer.drawing;
  plot_begin(d);
  plot_set_line_cap(d, CAP_ROUND);
  plot_set_line_join(d, JOIN_ROUND);
  int16_t previous = -1;
  VisRecord record;
  while (!graph_aborted(state)) {
    const VisReadResult read = read_vis_record(file.get(), record);
    if (read == VIS_READ_UNKNOWN) continue;  // a word of no record kind stands for nothing
    if (read != VIS_READ_RECORD) break;
    if (!take_curve_pen(state, record.curve, previous)) continue;
    if (record.kind == VIS_SEGMENT) {
      paint_segment(state, record);
    } else {
      paint_triangle(state, record);
    }
  }
}

void draw_surface_graph(GraphState& state) {
  if (graph_aborted(state)) return;
  SurfacePlan plan = plan_surface_graph(state);
  state.globe = plan.globe;
  draw_surface_layers(state, plan);
  if (graph_aborted(state)) return;
  if (plan.sorted) {
    if (run_depth_sorter(state) == SORTER_RAN) {
      show_status_message(state.renderer.console, "Drawing graph...");
      paint_visibility_file(state, SORTED_FILE);
    }
    remove_visibility_files();
  } else {
    draw_curves_data_pass(state, 0, curve_count(state) - 1, surface_handlers(nullptr));
  }
  state.globe = false;
}
