// The map is 256 rows of 32 bytes, a cell per bit with the most significant bit first, so that a
// label's box costs one byte test per 8 columns and row.
#include "renderer/plots/topograph_labels.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/draw/clipping.h"
#include "core/text/number_format.h"
#include "renderer/plots/curve_drawing.h"
#include "renderer/renderer.h"

namespace {

constexpr int ROW_BYTES = LabelBitmap::SIDE / 8;

// From bit b to the end of its byte, and from the start of the byte to bit b.
constexpr uint8_t FROM_BIT[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr uint8_t TO_BIT[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

struct CellBox {
  int c0;
  int r0;
  int c1;
  int r1;
};

uint8_t& map_byte(LabelBitmap& map, int row, int byte) {
  return map.bits[static_cast<size_t>(row) * ROW_BYTES + static_cast<size_t>(byte)];
}

bool box_free(LabelBitmap& map, const CellBox& box) {
  int b0 = box.c0 / 8;
  int b1 = box.c1 / 8;
  for (int r = box.r0; r <= box.r1; ++r) {
    if (map_byte(map, r, b0) & FROM_BIT[box.c0 % 8]) return false;
    for (int b = b0 + 1; b < b1; ++b) {
      if (map_byte(map, r, b) != 0) return false;
    }
    if (map_byte(map, r, b1) & TO_BIT[box.c1 % 8]) return false;
  }
  return true;
}

void mark_box(LabelBitmap& map, const CellBox& box) {
  int b0 = box.c0 / 8;
  int b1 = box.c1 / 8;
  for (int r = box.r0; r <= box.r1; ++r) {
    if (b0 == b1) {
      map_byte(map, r, b0) |= FROM_BIT[box.c0 % 8] & TO_BIT[box.c1 % 8];
      continue;
    }
    map_byte(map, r, b0) |= FROM_BIT[box.c0 % 8];
    for (int b = b0 + 1; b < b1; ++b) map_byte(map, r, b) = 0xFF;
    map_byte(map, r, b1) |= TO_BIT[box.c1 % 8];
  }
}

bool in_square(double x, double y) { return std::fabs(x) <= 0.5 && std::fabs(y) <= 0.5; }

// The label's frame for the segment a-b: rotated along it, with its origin half a text height
// below it, before centring. h is the text height and s the smaller placement size, so that the
// label keeps its proportions on a graph that is not square.
TextFrame label_frame(const Projection& projection, Vec3 m, double ux, double uy, double h) {
  double s = std::min(projection.size_x, projection.size_y);
  double fx = s / projection.size_x;
  double fy = s / projection.size_y;
  double half = h / 2;
  return {{m.x + fx * half * uy, m.y - fy * half * ux, 0},
          {m.x + fx * (h * ux + half * uy), m.y + fy * (h * uy - half * ux), 0},
          {m.x - fx * half * uy, m.y + fy * half * ux, 0}};
}

}  // namespace

int label_cell(double u) {
  double cell = std::trunc((u + 0.5) * 255);
  return static_cast<int>(std::clamp(cell, 0.0, 255.0));
}

void alloc_label_bitmap(GraphState& state) {
  state.label_map.bits.clear();
  if (graph_aborted(state)) return;
  state.label_map.bits.assign(static_cast<size_t>(LabelBitmap::SIDE) * ROW_BYTES, 0);
}

void free_label_bitmap(GraphState& state) {
  state.label_map.bits.clear();
  state.label_map.bits.shrink_to_fit();
}

void draw_topograph_label(GraphState& state, int32_t row_count) {
  const CurveData& curve = state.curve;
  if (graph_aborted(state) || curve.settings.symbol_size == 0) return;
  Renderer& r = state.renderer;
  // No pen setting of the contour line carries over into its label.
  plot_begin(r.drawing);
  const AxisRecord& z_axis = state.graph.axes[2];
  set_text_height_points(r.text, z_axis.number_size / 10.0);
  double h = r.text.text_height;
  TextContext context = graph_text_context(state);
  const NormaliseContext& n = state.normalise;
  row_count = std::min<int32_t>(row_count, curve.store.rows_per_block);

  for (int32_t i = 0; i + 1 < row_count; ++i) {
    if (graph_aborted(state)) return;
    if (!row_complete(curve.store, i) || !row_complete(curve.store, i + 1)) continue;
    Vec3 v0{row_x_value(curve, i), row_y_value(curve, i), row_z_value(curve, i)};
    Vec3 v1{row_x_value(curve, i + 1), row_y_value(curve, i + 1), row_z_value(curve, i + 1)};
    std::string text = format_axis_number(v0.z, z_axis);
    std::optional<Segment> cut = clip_segment_to_rect(
        {{normalise_x(n, v0), normalise_y(n, v0)}, {normalise_x(n, v1), normalise_y(n, v1)}},
        {-0.5, -0.5, 0.5, 0.5});
    if (!cut) continue;
    PagePoint a = cut->from;
    PagePoint b = cut->to;
    // Labels never read right to left.
    if (b.x < a.x) std::swap(a, b);
    double length = std::hypot(b.x - a.x, b.y - a.y);
    double ux = length > 0 ? (b.x - a.x) / length : 1.0;
    double uy = length > 0 ? (b.y - a.y) / length : 0.0;
    Vec3 middle{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    TextFrame frame = label_frame(state.projection, middle, ux, uy, h);
    place_text_justified(context, text, frame, STRING_JUSTIFY_CENTRE);

    TextFrame measured = frame;
    draw_marked_up_text(context, text, measured, MEASURE_ONLY);
    Vec3 o = frame.origin;
    Vec3 e = measured.baseline;
    Vec3 up{frame.up.x - o.x, frame.up.y - o.y, 0};
    Vec3 corners[4] = {o, e, {e.x + up.x, e.y + up.y, 0}, {o.x + up.x, o.y + up.y, 0}};
    bool fits = std::all_of(std::begin(corners), std::end(corners),
                            [](Vec3 c) { return in_square(c.x, c.y); });
    if (!fits) continue;

    if (!state.label_map.bits.empty()) {
      double x_lo = corners[0].x, x_hi = corners[0].x, y_lo = corners[0].y, y_hi = corners[0].y;
      for (const Vec3& c : corners) {
        x_lo = std::min(x_lo, c.x);
        x_hi = std::max(x_hi, c.x);
        y_lo = std::min(y_lo, c.y);
        y_hi = std::max(y_hi, c.y);
      }
      CellBox box{label_cell(x_lo), label_cell(y_lo), label_cell(x_hi), label_cell(y_hi)};
      if (!box_free(state.label_map, box)) continue;
      mark_box(state.label_map, box);
    }
    if (curve.settings.secondary_colour == curve.settings.primary_colour) {
      // The line would run through the text: blank its place first.
      fill_text_background_box(context, text, frame, 0.05 * h);
      // The box stays as the path; the glyphs must not stroke it.
      plot_newpath(r.drawing);
    }
    draw_marked_up_text(context, text, frame, z_axis.number_colour);
    return;
  }
}
