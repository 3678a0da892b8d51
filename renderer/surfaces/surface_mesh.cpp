// Surface meshes: a grid painted cell by cell from the far corner to the near one, so that near
// cells cover far ones, with the skirt hung from its two near edges; or, when the graph goes
// through the depth sorter, every cell written as two triangles.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/draw/draw_3d.h"
#include "renderer/plots/colour_map.h"
#include "renderer/renderer.h"
#include "renderer/surfaces/surface_parts.h"

namespace {

enum SkirtFill : int {
  SKIRT_DOWN = 1,
  SKIRT_UP = 4,
  SKIRT_TO_ZERO = 5,
};

// The skirt path is cut into runs that leave room for the two feet and the closing point.
constexpr int SKIRT_RUN_POINTS = PATH_MAX_POINTS - 3;

// A projected grid node: its page point and depth, and the value that colours it.
struct MeshNode {
  bool present = false;
  Vec3 point{};  // normalised
  Projected projected{};
  double value = 0;
};

struct MeshContext {
  GraphState& state;
  Drawing& d;
  std::FILE* stream;
  int16_t curve;
  bool hidden;
  bool banded;  // a colour map is loaded
};

bool column_coordinate_present(const DataBlockStore& store, int j) {
  return value_present(store.missing, 0, static_cast<uint32_t>(j + 1));
}

bool row_coordinate_present(const DataBlockStore& store, int i) {
  return value_present(store.missing, static_cast<uint32_t>(i + 1), 0);
}

MeshNode mesh_node(const GraphState& state, int i, int j) {
  const CurveData& curve = state.curve;
  MeshNode node;
  node.present = value_present(curve.store.missing, static_cast<uint32_t>(i + 1),
                               static_cast<uint32_t>(j + 1));
  if (!node.present) return node;
  node.point = normalise_point(state.normalise, grid_node_values(curve, i, j));
  node.projected = project_3d(state.projection, node.point);
  node.value = grid_colour_value(curve, i, j);
  node.present = std::isfinite(node.projected.page.x) && std::isfinite(node.projected.page.y);
  return node;
}

// The orientation of a quadrilateral's projection: the sign of the cross product of its two
// diagonals, p0-p3 and p1-p2.
bool orientation(PagePoint p0, PagePoint p1, PagePoint p2, PagePoint p3) {
  return (p3.y - p0.y) * (p1.x - p2.x) < (p1.y - p2.y) * (p3.x - p0.x);
}

bool reference_orientation(const GraphState& state) {
  double bx = state.normalise.back.x;
  double by = state.normalise.back.y;
  auto page = [&state](double x, double y) { return project_3d(state.projection, {x, y, 0}).page; };
  return orientation(page(bx, by), page(bx, -by), page(-bx, by), page(-bx, -by));
}

void quad_path(Drawing& d, PagePoint a, PagePoint b, PagePoint c, PagePoint e) {
  plot_newpath(d);
  plot_moveto(d, a);
  plot_lineto(d, b);
  plot_lineto(d, c);
  plot_lineto(d, e);
  plot_closepath(d);
}

void stroke_in(Drawing& d, int colour) {
  plot_set_colour(d, colour);
  plot_stroke(d);
}

// Cell corners a = (i0, j0), b = (i0, j1), c = (i1, j0), e = (i1, j1); its path runs b, a, c, e
// and its diagonal b-c is never drawn.
void paint_cell(MeshContext& m, const MeshNode& a, const MeshNode& b, const MeshNode& c,
                const MeshNode& e, bool back_side) {
  Drawing& d = m.d;
  const CurveSettings& s = m.state.curve.settings;
  const CurveData& curve = m.state.curve;
  PagePoint pa = a.projected.page, pb = b.projected.page, pc = c.projected.page,
            pe = e.projected.page;
  quad_path(d, pb, pa, pc, pe);
  if (m.banded && s.area_fill == 0) {
    if (m.hidden) fill_path_in_colour(d, 0);
    draw_value_banded_segment(d, curve, b.value, pb, a.value, pa);
    draw_value_banded_segment(d, curve, a.value, pa, c.value, pc);
    draw_value_banded_segment(d, curve, c.value, pc, e.value, pe);
    draw_value_banded_segment(d, curve, e.value, pe, b.value, pb);
  } else if (m.banded) {
    fill_value_banded_triangle(d, curve, b.value, pb, a.value, pa, c.value, pc);
    fill_value_banded_triangle(d, curve, c.value, pc, e.value, pe, b.value, pb);
    quad_path(d, pb, pa, pc, pe);
    stroke_in(d, s.primary_colour);
  } else if (s.area_fill == 0) {
    if (m.hidden) fill_path_in_colour(d, 0);
    bool second = back_side && s.secondary_colour != s.primary_colour;
    stroke_in(d, second ? s.secondary_colour : s.primary_colour);
  } else {
    fill_path_in_colour(d, s.secondary_colour);
    stroke_in(d, s.primary_colour == s.secondary_colour ? 0 : s.primary_colour);
  }
}

bool write_triangle(MeshContext& m, const MeshNode& v0, const MeshNode& v1, const MeshNode& v2,
                    bool back_side) {
  VisRecord record =
      make_vis_triangle(vis_vertex(v0.value, v0.projected), vis_vertex(v1.value, v1.projected),
                        vis_vertex(v2.value, v2.projected), m.curve, back_side ? 1 : 0);
  return write_vis_record(m.stream, record);
}

// ---- Skirts -----------------------------------------------------------------------------------

// The colour value at a foot of the skirt: where the reference plane lies on the Z axis.
double foot_value(const GraphState& state, int fill) {
  const AxisScale& z = state.normalise.axes[2];
  switch (z.axis_type) {
    case AXIS_LOG:
      return std::pow(10.0, fill == SKIRT_UP ? z.minimum + z.maximum : z.minimum);
    case AXIS_PROBABILITY:
      return fill == SKIRT_UP ? 0.9999 : 0.0001;
    default:
      return fill == SKIRT_DOWN ? z.minimum : fill == SKIRT_UP ? z.maximum : 0.0;
  }
}

struct SkirtNode {
  MeshNode top;
  MeshNode foot;
  bool corner = false;  // the walk turns here
};

MeshNode foot_of(const GraphState& state, const MeshNode& top, double value) {
  MeshNode foot = top;
  foot.point =
      point_on_reference_plane(state.normalise, top.point, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
  foot.projected = project_3d(state.projection, foot.point);
  foot.value = value;
  return foot;
}

// The walk along the near edges: the end row from the start column to the end column, then the
// end column back to the start row. Without `rows_edge` only the end column is walked.
std::vector<SkirtNode> skirt_walk(const GraphState& state, const MeshTraversal& t, bool rows_edge) {
  std::vector<SkirtNode> walk;
  double value = foot_value(state, state.curve.settings.area_fill);
  const DataBlockStore& store = state.curve.store;
  auto add = [&](int i, int j, bool corner) {
    if (!row_coordinate_present(store, i) || !column_coordinate_present(store, j)) return;
    MeshNode top = mesh_node(state, i, j);
    if (!top.present) return;
    walk.push_back({top, foot_of(state, top, value), corner});
  };
  if (rows_edge) {
    for (int j = t.start_j; j != t.end_j; j += t.step_j) add(t.end_i, j, false);
  }
  add(t.end_i, t.end_j, rows_edge);
  for (int i = t.end_i - t.step_i; i != t.start_i - t.step_i; i -= t.step_i) add(i, t.end_j, false);
  return walk;
}

void paint_skirt_run(MeshContext& m, const std::vector<SkirtNode>& walk, size_t first,
                     size_t last) {
  Drawing& d = m.d;
  const CurveSettings& s = m.state.curve.settings;
  plot_newpath(d);
  plot_moveto(d, walk[first].top.projected.page);
  for (size_t k = first + 1; k <= last; ++k) plot_lineto(d, walk[k].top.projected.page);
  plot_lineto(d, walk[last].foot.projected.page);
  plot_lineto(d, walk[first].foot.projected.page);
  plot_closepath(d);
  fill_path_in_colour(d, s.secondary_colour);
  stroke_in(d, s.primary_colour == s.secondary_colour ? 0 : s.primary_colour);
}

// One piece of curtain between consecutive nodes p and q, as the banded painter or the
// visibility file has it: the triangles (foot p, p, q) and (q, foot q, foot p).
bool skirt_piece(MeshContext& m, const SkirtNode& p, const SkirtNode& q) {
  if (m.stream != nullptr) {
    return write_triangle(m, p.foot, p.top, q.top, false) &&
           write_triangle(m, q.top, q.foot, p.foot, false);
  }
  Drawing& d = m.d;
  const CurveData& curve = m.state.curve;
  auto page = [](const MeshNode& n) { return n.projected.page; };
  fill_value_banded_triangle(d, curve, p.foot.value, page(p.foot), p.top.value, page(p.top),
                             q.top.value, page(q.top));
  fill_value_banded_triangle(d, curve, q.top.value, page(q.top), q.foot.value, page(q.foot),
                             p.foot.value, page(p.foot));
  plot_set_colour(d, curve.settings.primary_colour);
  for (const SkirtNode* n : {&p, &q}) {
    plot_newpath(d);
    plot_moveto(d, page(n->top));
    plot_lineto(d, page(n->foot));
    plot_stroke(d);
  }
  return true;
}

bool draw_skirt(MeshContext& m, const MeshTraversal& t, bool rows_edge) {
  std::vector<SkirtNode> walk = skirt_walk(m.state, t, rows_edge);
  if (walk.size() < 2) return true;
  if (m.stream != nullptr || m.banded) {
    for (size_t k = 1; k < walk.size(); ++k) {
      if (graph_aborted(m.state)) return true;
      if (!skirt_piece(m, walk[k - 1], walk[k])) return false;
    }
    return true;
  }
  size_t first = 0;
  for (size_t k = 1; k < walk.size(); ++k) {
    bool ends = walk[k].corner || k + 1 == walk.size() ||
                static_cast<int>(k - first + 1) >= SKIRT_RUN_POINTS;
    if (!ends) continue;
    paint_skirt_run(m, walk, first, k);
    first = k;
  }
  return true;
}

bool has_skirt(int area_fill) {
  return area_fill == SKIRT_DOWN || area_fill == SKIRT_UP || area_fill == SKIRT_TO_ZERO;
}

// Moves the ends of a range inward past the indices whose coordinate is missing. False when the
// range is left with a single index.
bool trim_range(int& start, int& end, int step, const std::function<bool(int)>& present) {
  while (start != end && !present(start)) start += step;
  while (end != start && !present(end)) end -= step;
  return start != end;
}

}  // namespace

Vec3 grid_node_values(const CurveData& curve, int i, int j) {
  return {grid_x_value(curve, i, j), grid_y_value(curve, i, j), grid_z_value(curve, i, j)};
}

double grid_colour_value(const CurveData& curve, int i, int j) {
  return curve.options.coordinate_system == COORD_SPHERICAL ? grid_x_value(curve, i, j)
                                                            : grid_z_value(curve, i, j);
}

VisVertex vis_vertex(double value, const Projected& p) {
  return {static_cast<float>(value), static_cast<float>(p.page.x), static_cast<float>(p.page.y),
          static_cast<float>(p.depth)};
}

MeshTraversal choose_mesh_traversal_order(const NodeDepth& depth_of, int a, int b) {
  const std::array<std::array<int, 2>, 4> corners{{{0, 0}, {0, b - 2}, {a - 2, 0}, {a - 2, b - 2}}};
  size_t far = 0;
  double far_depth = depth_of(corners[0][0], corners[0][1]);
  for (size_t k = 1; k < corners.size(); ++k) {
    double depth = depth_of(corners[k][0], corners[k][1]);
    if (depth < far_depth) {
      far = k;
      far_depth = depth;
    }
  }
  MeshTraversal t;
  t.start_i = corners[far][0];
  t.start_j = corners[far][1];
  t.end_i = t.start_i == 0 ? a - 2 : 0;
  t.end_j = t.start_j == 0 ? b - 2 : 0;
  t.step_i = t.start_i == 0 ? 1 : -1;
  t.step_j = t.start_j == 0 ? 1 : -1;
  return t;
}

bool draw_surface_mesh(GraphState& state, std::FILE* stream, int curve, int32_t rows,
                       bool skirt_rows) {
  const CurveSettings& s = state.curve.settings;
  bool hidden = state.graph.header.type_option_1 != 0;
  if (graph_aborted(state) || (s.curve_line_texture == 0 && !hidden)) return true;
  const DataBlockStore& store = state.curve.store;
  int32_t columns = store.column_count;
  if (rows < 3 || columns < 3) return true;
  Drawing& d = state.renderer.drawing;
  MeshContext m{state, d, stream, static_cast<int16_t>(curve), hidden, state.curve.has_levels};
  if (stream == nullptr) {
    plot_begin(d);
    plot_set_line_width(d, s.curve_line_width);
    plot_set_dash(d, s.curve_line_texture);
    plot_set_line_join(d, JOIN_ROUND);
    show_status_message(state.renderer.console, "Drawing surface...");
  } else {
    show_status_message(state.renderer.console, "Performing visibility calculations...");
  }

  MeshTraversal t = choose_mesh_traversal_order(
      [&state](int i, int j) {
        return grid_node_depth(state.normalise, state.projection,
                               grid_node_values(state.curve, i, j));
      },
      rows, columns);
  if (!trim_range(t.start_j, t.end_j, t.step_j,
                  [&store](int j) { return column_coordinate_present(store, j); }) ||
      !trim_range(t.start_i, t.end_i, t.step_i,
                  [&store](int i) { return row_coordinate_present(store, i); })) {
    return true;
  }

  bool reference = reference_orientation(state);
  // Nodes of the row before and of the current row, along the traversal's columns.
  std::vector<MeshNode> before;
  std::vector<MeshNode> current;
  auto project_row = [&](int i, std::vector<MeshNode>& nodes) {
    nodes.clear();
    for (int j = t.start_j; j != t.end_j + t.step_j; j += t.step_j) {
      nodes.push_back(column_coordinate_present(store, j) ? mesh_node(state, i, j) : MeshNode{});
    }
  };
  bool have_before = false;
  for (int i = t.start_i; i != t.end_i + t.step_i; i += t.step_i) {
    if (graph_aborted(state)) return true;
    if (!row_coordinate_present(store, i)) continue;
    project_row(i, current);
    if (have_before) {
      const MeshNode* left_a = nullptr;
      const MeshNode* left_c = nullptr;
      for (size_t k = 0; k < current.size(); ++k) {
        // A column whose coordinate is missing is bridged, as a missing row is.
        bool column_present =
            column_coordinate_present(store, t.start_j + static_cast<int>(k) * t.step_j);
        if (!column_present) continue;
        const MeshNode& b = before[k];
        const MeshNode& e = current[k];
        if (left_a != nullptr && left_a->present && b.present && left_c->present && e.present) {
          const MeshNode& a = *left_a;
          const MeshNode& c = *left_c;
          bool back_side = orientation(a.projected.page, b.projected.page, c.projected.page,
                                       e.projected.page) != reference;
          if (stream != nullptr) {
            if (!write_triangle(m, b, a, c, back_side) || !write_triangle(m, c, e, b, back_side)) {
              return false;
            }
          } else {
            paint_cell(m, a, b, c, e, back_side);
          }
        }
        left_a = &b;
        left_c = &e;
      }
    }
    std::swap(before, current);
    have_before = true;
  }
  if (has_skirt(s.area_fill)) return draw_skirt(m, t, skirt_rows);
  return true;
}

bool draw_large_surface(GraphState& state, int curve, std::FILE* stream) {
  CurveData& data = state.curve;
  DataReader& reader = *data.stream;
  DataBlockStore& store = data.store;
  if (!index_large_data_set(reader, store, state.services)) return false;
  uint32_t first_rows = read_grid_block(reader, store, 0, state.services);
  if (first_rows < 3) return false;
  // The strips run the way the rows of the first block do, found from that block's own rows.
  MeshTraversal order = choose_mesh_traversal_order(
      [&state](int i, int j) {
        return grid_node_depth(state.normalise, state.projection,
                               grid_node_values(state.curve, i, j));
      },
      static_cast<int>(first_rows), store.column_count);
  bool ascending = order.start_i == 0;
  uint32_t strips = store.block_count;
  for (uint32_t k = 0; k < strips; ++k) {
    if (graph_aborted(state)) return false;
    uint32_t strip = ascending ? k : strips - 1 - k;
    uint32_t rows =
        strip == 0 && k == 0 ? first_rows : read_grid_block(reader, store, strip, state.services);
    if (rows == 0) return false;
    bool last_painted = k + 1 == strips;
    if (!draw_surface_mesh(state, stream, curve, static_cast<int32_t>(rows), last_painted)) {
      report_disk_full(state);
      return false;
    }
  }
  return true;
}
