// The line and the fill are built as pieces of path. The piece length is counted here, in the
// points this routine added, and not read back from the screen path: the screen path restarts
// itself every 150 points, and a piece must be stroked in the plot file exactly when its points
// were stroked on the screen, in the same colour.
#include "renderer/plots/curve_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/console/status_box.h"
#include "core/draw/clipping.h"
#include "core/draw/draw_3d.h"
#include "renderer/plots/colour_map.h"
#include "renderer/plots/symbols.h"
#include "renderer/renderer.h"

namespace {

// A fill piece is closed at this many outline points, so that with its two base points it stays
// inside the screen path's 150.
constexpr int FILL_PIECE_POINTS = 147;

struct CurveWalk {
  GraphState& state;
  Drawing& d;
  const CurvePlot& plot;
  const DataBlockStore& store;
  std::vector<Vec3> points;  // every row's normalised point, worked out once for the block
  int piece = 0;             // points of the piece being built; 0 when the path is empty

  void move(Vec3 p) {
    move_to_3d(d, state.projection, p);
    piece = 1;
  }
  void line(Vec3 p) {
    line_to_3d(d, state.projection, p);
    if (piece > 0) ++piece;
  }
  void stroke() {
    plot_stroke(d);
    piece = 0;
  }
  // A lone moveto is dropped; anything longer is stroked.
  void end_line_piece() {
    if (piece > 1) {
      plot_stroke(d);
    } else {
      plot_newpath(d);
    }
    piece = 0;
  }
};

bool row_valid(const CurveWalk& walk, int32_t row) { return row_complete(walk.store, row); }

bool same_point(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The value that colours a row: spherical data carry it in x.
double colour_value(const GraphState& state, int32_t row) {
  const CurveData& curve = state.curve;
  return curve.options.coordinate_system == COORD_SPHERICAL ? row_x_value(curve, row)
                                                            : row_z_value(curve, row);
}

struct Clipped {
  bool visible;
  Vec3 a;
  Vec3 b;
};

bool inside(Vec3 p, const ClipWindow& w) {
  return p.x >= w.xlo && p.x <= w.xhi && p.y >= w.ylo && p.y <= w.yhi;
}

Clipped clip_to_window(Vec3 a, Vec3 b, const ClipWindow& w) {
  // Most segments of a curve lie wholly inside: nothing to cut.
  if (inside(a, w) && inside(b, w)) return {true, a, b};
  std::optional<Segment> s =
      clip_segment_to_rect({{a.x, a.y}, {b.x, b.y}}, {w.xlo, w.ylo, w.xhi, w.yhi});
  if (!s) return {false, a, b};
  return {true, {s->from.x, s->from.y, a.z}, {s->to.x, s->to.y, b.z}};
}

Clipped clip_by_mode(ClipMode mode, Vec3 a, Vec3 b, const ClipWindow& w) {
  switch (mode) {
    case CLIP_RECT:
    case CLIP_EYE:
      return clip_to_window(a, b, w);
    case CLIP_BOX: {
      std::optional<Segment3> s = clip_segment_to_box({a, b}, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
      if (!s) return {false, a, b};
      return {true, s->from, s->to};
    }
    case CLIP_DISC: {
      std::optional<Segment> s = clip_segment_to_circle({{a.x, a.y}, {b.x, b.y}}, 0.5);
      if (!s) return {false, a, b};
      return {true, {s->from.x, s->from.y, a.z}, {s->to.x, s->to.y, b.z}};
    }
    case CLIP_NONE:
    default:
      return {true, a, b};
  }
}

Vec3 row_point_of(const CurveWalk& walk, int32_t row) {
  return walk.points[static_cast<size_t>(row)];
}

// The points of rows 0..row_count-1 as curve_row_point gives them; the kinds that need only the
// row's values are normalised in one pass. Rows that do not draw get a point all the same: a
// test per row would cost more than the point.
std::vector<Vec3> block_points(const GraphState& state, RowPointKind kind, int32_t row_count) {
  std::vector<Vec3> points(static_cast<size_t>(row_count));
  if (kind != ROW_XY && kind != ROW_XY_ALT && kind != ROW_XYZ) {
    for (int32_t i = 0; i < row_count; ++i) {
      points[static_cast<size_t>(i)] = curve_row_point(state, kind, i);
    }
    return points;
  }
  const CurveData& curve = state.curve;
  for (int32_t i = 0; i < row_count; ++i) {
    points[static_cast<size_t>(i)] = {row_x_value(curve, i), row_y_value(curve, i),
                                      kind == ROW_XYZ ? row_z_value(curve, i) : 0.0};
  }
  value_row_points(state.normalise, kind, points, points);
  return points;
}

int32_t first_valid_row(const CurveWalk& walk, int32_t row_count) {
  for (int32_t i = 0; i < row_count; ++i) {
    if (row_valid(walk, i)) return i;
  }
  return -1;
}

bool aborted(GraphState& state) { return graph_aborted(state); }

// Rows between two polls of the keyboard. Every drawing operation polls as well and keeps the
// answer, so a row that drew something has been polled already; this bounds the rows that draw
// nothing (outside the window, missing) between two looks at the keyboard.
constexpr int32_t ROWS_PER_POLL = 64;

bool row_aborted(CurveWalk& walk, int32_t row) {
  if (walk.d.abort_seen) return true;
  return row % ROWS_PER_POLL == 0 && aborted(walk.state);
}

// ---- The line alone -------------------------------------------------------------------------

void draw_line(CurveWalk& walk, int32_t first, int32_t row_count) {
  GraphState& state = walk.state;
  Drawing& d = walk.d;
  const CurveSettings& settings = state.curve.settings;
  const ClipWindow& window = walk.plot.window;
  bool eye = walk.plot.clip == CLIP_EYE;
  bool banded = state.curve.has_levels;
  double period = state.eye_period;

  Vec3 p = row_point_of(walk, first);
  int32_t prev = first;
  plot_set_colour(d, settings.primary_colour);
  int32_t k = 0;
  if (eye) {
    k = eye_period_index(p.x, period);
    p.x -= k * period;
  }
  plot_newpath(d);
  walk.move(p);

  for (int32_t i = first + 1; i < row_count; ++i) {
    if (row_aborted(walk, i)) return;
    if (!row_valid(walk, i)) continue;
    Vec3 q = row_point_of(walk, i);
    int colour = 0;
    if (banded) {
      colour =
          colour_for_value(state.curve, 0.5 * (colour_value(state, prev) + colour_value(state, i)));
    }
    Clipped c{};
    int32_t k2 = 0;
    if (eye) {
      k2 = eye_period_index(q.x, period);
      if (k2 != k) {
        // The segment crosses into the next period: first its part in p's period.
        Clipped old = clip_to_window(p, {q.x - k * period, q.y, q.z}, window);
        if (old.visible) {
          if (old.a.y != p.y || walk.piece == 0) {
            walk.end_line_piece();
            walk.move(old.a);
          }
          walk.line(old.b);
        }
        walk.end_line_piece();
        p.x -= (k2 - k) * period;
      }
      q.x -= k2 * period;
      c = clip_to_window(p, q, window);
    } else if (walk.plot.clip == CLIP_RECT && inside(q, window) && inside(p, window)) {
      c = {true, p, q};  // the usual segment: nothing to cut
    } else {
      c = clip_by_mode(walk.plot.clip, p, q, window);
    }
    if (banded) {
      if (walk.piece > 1 && colour != d.path.pen.colour) {
        // The colour run ends at p.
        walk.stroke();
        plot_newpath(d);
        walk.move(p);
      }
      plot_set_colour(d, colour);
    }
    if (!c.visible) {
      walk.end_line_piece();
      walk.move(q);
    } else {
      if (!same_point(c.a, p) || walk.piece == 0) {
        walk.end_line_piece();
        walk.move(c.a);
      }
      if (same_point(c.b, q)) {
        walk.line(q);
      } else {
        walk.line(c.b);
        walk.stroke();
        walk.move(q);
      }
    }
    p = q;
    k = k2;
    prev = i;
  }
  walk.end_line_piece();
}

// ---- The filled curve ----------------------------------------------------------------------

struct FillPiece {
  Vec3 first_base;  // F: the base point of the piece's first point
};

Vec3 base_of(const CurveWalk& walk, Vec3 p) {
  const ClipWindow& w = walk.plot.window;
  double back_z = walk.state.normalise.back.z;
  return point_on_reference_plane(walk.state.normalise, p, {w.xlo, w.ylo, back_z},
                                  {w.xhi, w.yhi, -back_z});
}

// Fills the piece down to its base and strokes its outline; the pen ends in the fill colour
// unless `last` (then in the line colour).
void close_piece(CurveWalk& walk, const FillPiece& piece, Vec3 last_base, bool last = false) {
  Drawing& d = walk.d;
  const CurveSettings& settings = walk.state.curve.settings;
  int outline = walk.piece;
  plot_gsave(d);
  walk.line(last_base);
  walk.line(piece.first_base);
  plot_fill(d);
  plot_grestore(d);
  walk.piece = outline;
  plot_set_colour(d, settings.primary_colour);
  walk.stroke();
  if (!last) plot_set_colour(d, settings.secondary_colour);
}

void end_fill_piece(CurveWalk& walk, const FillPiece& piece, Vec3 last, bool final = false) {
  if (walk.piece == 1 || walk.piece == 0) {
    plot_newpath(walk.d);
    walk.piece = 0;
    if (final) plot_set_colour(walk.d, walk.state.curve.settings.primary_colour);
  } else {
    close_piece(walk, piece, base_of(walk, last), final);
  }
}

void draw_filled(CurveWalk& walk, int32_t first, int32_t row_count) {
  GraphState& state = walk.state;
  Drawing& d = walk.d;
  const CurveSettings& settings = state.curve.settings;
  bool banded = state.curve.has_levels;
  bool surface = state.graph.header.graph_type == GRAPH_SURFACE;
  // The fill has no period folding, so an eye diagram's fill is not clipped.
  ClipMode clip = walk.plot.clip == CLIP_EYE ? CLIP_NONE : walk.plot.clip;

  Vec3 p = row_point_of(walk, first);
  int32_t prev = first;
  plot_set_colour(d, settings.secondary_colour);
  plot_newpath(d);
  FillPiece piece{base_of(walk, p)};
  Vec3 last = p;  // T: the last point appended to the outline
  walk.move(p);

  for (int32_t i = first + 1; i < row_count; ++i) {
    if (row_aborted(walk, i)) return;
    if (!row_valid(walk, i)) continue;
    if (walk.piece >= FILL_PIECE_POINTS) {
      close_piece(walk, piece, base_of(walk, last));
      piece.first_base = base_of(walk, last);
      walk.move(last);
    }
    Vec3 q = row_point_of(walk, i);
    if (banded) {
      plot_set_colour(d, colour_for_value(state.curve, 0.5 * (colour_value(state, prev) +
                                                              colour_value(state, i))));
    }
    Clipped c = clip_by_mode(clip, p, q, walk.plot.window);
    if (!c.visible) {
      end_fill_piece(walk, piece, last);
      piece.first_base = base_of(walk, q);
      walk.move(q);
      last = q;
    } else {
      if (!same_point(c.a, p) || walk.piece == 0) {
        end_fill_piece(walk, piece, last);
        piece.first_base = base_of(walk, c.a);
        walk.move(c.a);
        last = c.a;
      }
      if (same_point(c.b, q)) {
        last = q;
        walk.line(q);
        if (surface) {
          // Every segment of a 3-D curve is a piece of its own, filled in its own colour.
          close_piece(walk, piece, base_of(walk, q));
          piece.first_base = base_of(walk, q);
          walk.move(q);
        }
      } else {
        walk.line(c.b);
        close_piece(walk, piece, base_of(walk, c.b));
        piece.first_base = base_of(walk, q);
        walk.move(q);
        last = q;
      }
    }
    p = q;
    prev = i;
  }
  end_fill_piece(walk, piece, last, true);
}

// ---- Symbols and anchor lines --------------------------------------------------------------

void draw_symbols(CurveWalk& walk, int32_t row_count) {
  GraphState& state = walk.state;
  Drawing& d = walk.d;
  const CurveSettings& settings = state.curve.settings;
  if (settings.symbol_spacing == 0) return;
  if (settings.symbol_type == 0 && settings.anchor_line == 0) return;
  bool surface = state.graph.header.graph_type == GRAPH_SURFACE;
  bool eye = walk.plot.clip == CLIP_EYE;
  // A negative spacing in a record marks every point, as 1 does.
  int32_t spacing = settings.symbol_spacing > 0 ? settings.symbol_spacing : 1;
  plot_set_dash(d, DASH_SOLID);
  int32_t count = 0;
  for (int32_t i = 0; i < row_count; ++i) {
    if (row_aborted(walk, i)) return;
    if (!row_valid(walk, i)) continue;
    bool marked = count % spacing == 0;
    ++count;
    if (!marked) continue;
    Vec3 p = row_point_of(walk, i);
    if (!point_in_plot_domain(p, walk.plot.clip, walk.plot.window)) continue;
    if (eye) p.x -= eye_period_index(p.x, state.eye_period) * state.eye_period;
    if (surface && settings.anchor_line != PLANE_OFF) {
      Vec3 foot = p;
      const BackPlanes& back = state.normalise.back;
      if (settings.anchor_line == PLANE_YZ) foot.x = back.x;
      if (settings.anchor_line == PLANE_XZ) foot.y = back.y;
      if (settings.anchor_line == PLANE_XY) foot.z = back.z;
      plot_set_colour(d, settings.secondary_colour);
      plot_newpath(d);
      move_to_3d(d, state.projection, p);
      line_to_3d(d, state.projection, foot);
      plot_stroke(d);
    }
    int colour = state.curve.has_levels ? colour_for_value(state.curve, colour_value(state, i))
                                        : settings.primary_colour;
    plot_set_colour(d, colour);
    double value = walk.plot.value != nullptr ? walk.plot.value(state.curve, i) : 0.0;
    draw_plot_symbol(state, i, settings.symbol_type, p, value);
  }
}

}  // namespace

int32_t eye_period_index(double x, double period) {
  if (!(period > 0) || !std::isfinite(period)) return 0;
  double q = std::trunc((x + 0.5) / period);
  if (!std::isfinite(q)) return 0;
  constexpr double LIMIT = std::numeric_limits<int32_t>::max();
  if (q > LIMIT) return std::numeric_limits<int32_t>::max();
  if (q < -LIMIT) return -std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(q);
}

Vec3 curve_row_point(const GraphState& state, RowPointKind kind, int32_t row) {
  const CurveData& curve = state.curve;
  if (kind == ROW_CURVE_TABLE)
    return row_point(state.normalise, kind, {}, row, state.characteristic);
  Vec3 values{row_x_value(curve, row), row_y_value(curve, row), 0.0};
  if (kind == ROW_XYZ) values.z = row_z_value(curve, row);
  bool numbered = kind == ROW_X_VS_INDEX || kind == ROW_INDEX_VS_Y;
  int number = numbered ? static_cast<int>(point_number_value(curve, row)) : row;
  return row_point(state.normalise, kind, values, number, state.characteristic);
}

double transfer_output_value(const CurveData& curve, int32_t row) {
  const DataBlockStore& store = curve.characteristic.store;
  uint32_t count = characteristic_point_count(curve);
  std::vector<CurvePoint> points;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    auto r = static_cast<int32_t>(i);
    points.push_back({store_cell(store, r, 0), store_cell(store, r, 1)});
  }
  return characteristic_curve_lookup(points, row_y_value(curve, row));
}

bool point_in_plot_domain(Vec3 p, ClipMode mode, const ClipWindow& w) {
  switch (mode) {
    case CLIP_RECT:
      return p.x >= w.xlo && p.x <= w.xhi && p.y >= w.ylo && p.y <= w.yhi;
    case CLIP_BOX:
      return std::fabs(p.x) <= 0.5 && std::fabs(p.y) <= 0.5 && std::fabs(p.z) <= 0.5;
    case CLIP_DISC:
      return p.x * p.x + p.y * p.y < 0.25;
    case CLIP_EYE:
      return p.y >= -0.5 && p.y <= 0.5;
    case CLIP_NONE:
    default:
      return true;
  }
}

void draw_data_curve(GraphState& state, const CurvePlot& plot, int32_t row_count) {
  if (row_count < 1 || aborted(state)) return;
  Renderer& r = state.renderer;
  Drawing& d = r.drawing;
  state.clip_mode = plot.clip;
  state.clip_window = plot.window;
  const CurveData& curve = state.curve;
  const DataBlockStore& store = plot.characteristic_rows ? curve.characteristic.store : curve.store;
  row_count = std::min<int32_t>(row_count, store.rows_per_block);
  CurveWalk walk{state, d, plot, store, block_points(state, plot.points, row_count)};
  // The chunks after a set's first find the text standing already.
  if (plot.characteristic_rows || curve.store.block_first_row == 0) {
    show_status_message(r.console, "Drawing curve...");
  }
  plot_begin(d);
  plot_set_line_width(d, curve.settings.curve_line_width);
  if (curve.settings.curve_line_texture != 0) {
    plot_set_dash(d, curve.settings.curve_line_texture);
    plot_set_line_join(d, JOIN_ROUND);
    int32_t first = first_valid_row(walk, row_count);
    if (first < 0) return;
    if (curve.settings.area_fill == 0) {
      draw_line(walk, first, row_count);
    } else {
      draw_filled(walk, first, row_count);
    }
    if (aborted(state)) return;
  }
  draw_symbols(walk, row_count);
}
