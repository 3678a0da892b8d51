// Coordinates are normalised plot-cube units with y upwards; a symbol's size s is in the same
// units, except that the round markers take it as a radius in object units.
#include "renderer/plots/symbols.h"

#include <cstdio>
#include <string>

#include "core/draw/draw_3d.h"
#include "renderer/renderer.h"

namespace {

// How a closed symbol is painted: an open one covers what lies below it with colour 0, a filled
// one is filled in the pen's colour; both keep the outline in the pen's colour.
// The saved pen brings the caller's colour back for the outline.
void finish_closed(Drawing& d, bool filled) {
  plot_gsave(d);
  if (!filled) plot_set_colour(d, 0);
  plot_fill(d);
  plot_grestore(d);
  plot_stroke(d);
}

struct SymbolPath {
  Drawing& d;
  const Projection& projection;
  double z;
  void move(double x, double y) const { move_to_3d(d, projection, {x, y, z}); }
  void line(double x, double y) const { line_to_3d(d, projection, {x, y, z}); }
};

void diamond(const SymbolPath& path, Vec3 p, double s, bool filled) {
  plot_newpath(path.d);
  path.move(p.x, p.y + s);
  path.line(p.x + 0.7 * s, p.y);
  path.line(p.x, p.y - s);
  path.line(p.x - 0.7 * s, p.y);
  path.line(p.x, p.y + s);
  finish_closed(path.d, filled);
}

void square(GraphState& state, Vec3 p, double s, bool filled) {
  quad_path_3d(state.renderer.drawing, state.projection, {p.x - s, p.y - s, p.z},
               {p.x + s, p.y - s, p.z}, {p.x + s, p.y + s, p.z}, {p.x - s, p.y + s, p.z});
  finish_closed(state.renderer.drawing, filled);
}

// Apex up for direction 1, down for -1.
void triangle(GraphState& state, Vec3 p, double s, double direction, bool filled) {
  double base = p.y - 0.5 * s * direction;
  triangle_path_3d(state.renderer.drawing, state.projection, {p.x - 0.87 * s, base, p.z},
                   {p.x + 0.87 * s, base, p.z}, {p.x, p.y + s * direction, p.z});
  finish_closed(state.renderer.drawing, filled);
}

void fixed_error_bar(GraphState& state, const SymbolPath& path, Vec3 p, double s, bool vertical) {
  plot_newpath(path.d);
  if (vertical) {
    path.move(p.x - s, p.y + s);
    path.line(p.x + s, p.y + s);
    path.move(p.x, p.y + s);
    path.line(p.x, p.y - s);
    path.move(p.x - s, p.y - s);
    path.line(p.x + s, p.y - s);
  } else {
    path.move(p.x - s, p.y + s);
    path.line(p.x - s, p.y - s);
    path.move(p.x - s, p.y);
    path.line(p.x + s, p.y);
    path.move(p.x + s, p.y + s);
    path.line(p.x + s, p.y - s);
  }
  plot_stroke(path.d);
  draw_marker_3d(path.d, state.projection, p, s * 0.5, false);
}

// The value above the dot, one character cell 2 s wide and high, on a blanked background.
void value_text(GraphState& state, Vec3 p, double s, double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.4G", value);
  TextContext context = graph_text_context(state);
  TextFrame frame{
      {p.x, p.y + 1.5 * s, p.z}, {p.x + 2 * s, p.y + 1.5 * s, p.z}, {p.x, p.y + 3.5 * s, p.z}};
  place_text_justified(context, text, frame, STRING_JUSTIFY_CENTRE);
  fill_text_background_box(context, text, frame, 0.25 * s);
  // The box stays as the path; the glyphs must not stroke it.
  plot_newpath(state.renderer.drawing);
  draw_marked_up_text(context, text, frame, state.renderer.drawing.path.pen.colour);
}

}  // namespace

void draw_plot_symbol(GraphState& state, int32_t row, int symbol, Vec3 p, double value) {
  Drawing& d = state.renderer.drawing;
  plot_set_dash(d, DASH_SOLID);
  plot_set_line_cap(d, CAP_SQUARE);
  plot_set_line_join(d, JOIN_MITRE);
  double s = state.curve.settings.symbol_size;
  SymbolPath path{d, state.projection, p.z};
  switch (symbol) {
    case SYMBOL_OPEN_CIRCLE:
      draw_marker_3d(d, state.projection, p, s, false);
      break;
    case SYMBOL_OPEN_DIAMOND:
    case SYMBOL_FILLED_DIAMOND:
      diamond(path, p, s, symbol == SYMBOL_FILLED_DIAMOND);
      break;
    case SYMBOL_OPEN_SQUARE:
    case SYMBOL_FILLED_SQUARE:
      square(state, p, s, symbol == SYMBOL_FILLED_SQUARE);
      break;
    case SYMBOL_OPEN_TRIANGLE_UP:
    case SYMBOL_FILLED_TRIANGLE_UP:
      triangle(state, p, s, 1, symbol == SYMBOL_FILLED_TRIANGLE_UP);
      break;
    case SYMBOL_OPEN_TRIANGLE_DOWN:
    case SYMBOL_FILLED_TRIANGLE_DOWN:
      triangle(state, p, s, -1, symbol == SYMBOL_FILLED_TRIANGLE_DOWN);
      break;
    case SYMBOL_FILLED_CIRCLE:
      draw_marker_3d(d, state.projection, p, s, true);
      break;
    case SYMBOL_CROSS:
      plot_newpath(d);
      path.move(p.x - s, p.y - s);
      path.line(p.x + s, p.y + s);
      path.move(p.x - s, p.y + s);
      path.line(p.x + s, p.y - s);
      plot_stroke(d);
      break;
    case SYMBOL_PLUS:
      plot_newpath(d);
      path.move(p.x - s, p.y);
      path.line(p.x + s, p.y);
      path.move(p.x, p.y + s);
      path.line(p.x, p.y - s);
      plot_stroke(d);
      break;
    case SYMBOL_VERTICAL_BAR:
    case SYMBOL_HORIZONTAL_BAR:
      if (row == NO_DATA_ROW) {
        fixed_error_bar(state, path, p, s, symbol == SYMBOL_VERTICAL_BAR);
      } else {
        draw_error_bar(state, row);
      }
      break;
    case SYMBOL_DOT_WITH_VALUE:
      draw_marker_3d(d, state.projection, p, s, true);
      value_text(state, p, s, value);
      break;
    default:
      break;
  }
}

void draw_error_bar(GraphState& state, int32_t row) {
  const CurveData& curve = state.curve;
  const DataBlockStore& store = curve.store;
  if (state.graph.header.graph_type != GRAPH_XY || row < 0 || row >= store.rows_per_block ||
      store.column_count < 4) {
    return;
  }
  // The bar's ends go through the same axis conversions as the curve's points.
  bool horizontal = curve.settings.symbol_type == SYMBOL_HORIZONTAL_BAR;
  double c[4];
  for (int k = 0; k < 4; ++k) {
    bool on_x = horizontal ? k < 3 : k == 0;
    c[k] = apply_data_conversion(USER_RENDERER, curve.conversions[on_x ? 0 : 1],
                                 store_cell(store, row, k));
  }
  const NormaliseContext& n = state.normalise;
  auto x_of = [&n](double x, double y) { return normalise_x(n, {x, y, 0}); };
  auto y_of = [&n](double x, double y) { return normalise_y(n, {x, y, 0}); };
  double s = curve.settings.symbol_size;
  Drawing& d = state.renderer.drawing;
  SymbolPath path{d, state.projection, n.back.z};
  Vec3 centre{};
  plot_newpath(d);
  if (horizontal) {
    // The row is (low x, x, high x, y).
    centre = {x_of(c[1], c[3]), y_of(c[1], c[3]), n.back.z};
    double low = x_of(c[0], c[3]);
    double high = x_of(c[2], c[3]);
    path.move(low, centre.y + s);
    path.line(low, centre.y - s);
    path.move(low, centre.y);
    path.line(high, centre.y);
    path.move(high, centre.y + s);
    path.line(high, centre.y - s);
  } else {
    // The row is (x, low y, y, high y).
    centre = {x_of(c[0], c[2]), y_of(c[0], c[2]), n.back.z};
    double low = y_of(c[0], c[1]);
    double high = y_of(c[0], c[3]);
    path.move(centre.x - s, high);
    path.line(centre.x + s, high);
    path.move(centre.x, high);
    path.line(centre.x, low);
    path.move(centre.x - s, low);
    path.line(centre.x + s, low);
  }
  plot_stroke(d);
  draw_plot_symbol(state, NO_DATA_ROW, SYMBOL_OPEN_CIRCLE, centre, 0);
}
