// Text blocks, text objects, axis titles on planes, and legends.
#include "core/text/text_block.h"

#include <algorithm>
#include <cmath>

namespace {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
double length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

constexpr int TEXT_DRAW_COLOUR = 7;  // the ESC 1 codes of each line give the cells' colours

// A unit of the line direction d on an object with unequal sizes, so that text drawn along it
// keeps its proportions on the page.
std::optional<Vec3> proportional_direction(const Projection& projection, Vec3 d) {
  double s = std::min({projection.size_x, projection.size_y, projection.size_z});
  double n = length(d);
  // A line without length has no direction, and a size of 0 would divide by zero below.
  if (n == 0.0 || !std::isfinite(n) || projection.size_x == 0.0 || projection.size_y == 0.0 ||
      projection.size_z == 0.0) {
    return std::nullopt;
  }
  // With sizes 2, 1, 1, a line along x gives 0.5 and one along y gives 1: times the object's size,
  // both cover the same length.
  return Vec3{s * d.x / (projection.size_x * n), s * d.y / (projection.size_y * n),
              s * d.z / (projection.size_z * n)};
}

}  // namespace

double measure_line_width(const TextContext& context, std::string_view line, LineWidthRule rule) {
  // The frame starts at x 0, so the x that the walk leaves in its baseline point serves as the
  // width without a subtraction.
  TextFrame frame = upright_text_frame(0.0, 0.0, context.text.text_height);
  walk_marked_up_text(context, line, frame, MEASURE_ONLY,
                      rule == WIDTH_TO_PEN ? FRAME_END_AT_PEN : FRAME_END_AT_LAST_CELL);
  return frame.baseline.x;
}

std::optional<TextBlockLayout> measure_text_block(const TextContext& context, const TextGrid& grid,
                                                  LineWidthRule rule) {
  const double h = context.text.text_height;
  double widest = 0.0;
  int lines = 0;
  for (int i = 0; i < TEXT_GRID_LINES; ++i) {
    TextLineString line = build_text_line_string(grid, i);
    if (line.cell_count == 0) continue;
    // The last line with text sets the count: text in rows 0 and 2 makes 3 lines, so blank rows
    // above or between keep their height and trailing ones take none.
    lines = i + 1;
    widest = std::max(widest, measure_line_width(context, line.text, rule));
  }
  if (widest == 0.0) return std::nullopt;
  // A quarter of a cell of margin on each side: a widest line of 3 at height 1 gives a box from
  // -1.75 to 1.75.
  const double half_width = (widest + 0.5 * h) / 2.0;
  // Half a descent of margin above the first line's cell and below the last line's descenders,
  // which hang a whole descent below its baseline: the box holds every stroke of its text.
  const double half_height = (lines * h + 2.0 * font_descent(context.text)) / 2.0;
  return TextBlockLayout{-half_width, half_width, half_height, -half_height};
}

void draw_text_object(TextContext& context, const PackedText& packed, const TextBoxStyle& style,
                      const TextBoxPainter& paint_box) {
  if (context.poll_abort()) return;
  context.show_status("Drawing text...");
  // The height has to be set before anything is measured, and it stays in force in context.text
  // afterwards.
  set_text_height_points(context.text, TEXT_LAYOUT_POINTS);
  const TextGrid grid = decode_text_grid(packed);
  const auto layout = measure_text_block(context, grid, WIDTH_TO_PEN);
  if (!layout) return;

  // The box is always filled, in colour 0 too.
  const int background = (style.box_style >> 8) & 0xFF;
  // The box goes first because its fill would cover the text. An empty painter leaves the text
  // without a box.
  if (paint_box) {
    paint_box(*layout, style.box_style & 0xFF, style.border_colour,
              static_cast<int16_t>(background * 256 + 1));
  }

  const double h = context.text.text_height;
  const double d = font_descent(context.text);
  for (int i = 0; i < TEXT_GRID_LINES; ++i) {
    TextLineString line = build_text_line_string(grid, i);
    if (line.cell_count == 0) continue;
    const double w = measure_line_width(context, line.text, WIDTH_TO_PEN);
    double x = 0.0;
    switch (grid.justify[static_cast<size_t>(i)]) {
      case TEXT_JUSTIFY_CENTRE:
        x = -w / 2.0;
        break;
      case TEXT_JUSTIFY_LEFT:
        x = layout->text_box_left + 0.25 * h;
        break;
      // Right, and also a stored value that is neither centre nor left; draw_text_block_3d centres
      // such a value instead.
      default:
        x = layout->text_box_right - w - 0.25 * h;
        break;
    }
    // One line at height 1 with descent 0.2 has its box top at 0.7 and its baseline at 0.7 - 1.1 =
    // -0.4. The descenders reach -0.6, half a descent above the bottom at -0.7.
    const double y = layout->text_box_top - ((i + 1) * h + 0.5 * d);
    TextFrame frame = upright_text_frame(x, y, h);
    draw_marked_up_text(context, line.text, frame, TEXT_DRAW_COLOUR);
  }
}

// Centres the block on the middle of a-b, in the plane through c, with c's side counting as up.
// Unlike draw_text_object it uses the height already in context.text, so the caller sets that
// first.
void draw_text_block_3d(const TextContext& context, const PackedText& packed, Vec3 a, Vec3 b,
                        Vec3 c, bool above, const PlaneFacingTest& faces_away) {
  if (context.poll_abort()) return;
  const TextGrid grid = decode_text_grid(packed);
  const auto layout = measure_text_block(context, grid, WIDTH_TO_PEN);
  if (!layout) return;
  const double h = context.text.text_height;
  const double block_width = layout->text_box_right - layout->text_box_left - h;

  const Vec3 half = 0.5 * (b - a);
  const Vec3 centre = a + half;
  const auto along = proportional_direction(context.projection, b - a);
  const auto upward = proportional_direction(context.projection, c - a);
  if (!along || !upward) return;  // no line or no plane to stand on

  const int lines = grid_line_count(grid);
  // With 2 lines at height 1, above puts the baselines at 1 and 0, so the last line stands on a-b;
  // otherwise they lie at -1 and -2, and the block hangs from a-b.
  const double start = above ? lines * h : 0.0;
  for (int i = 0; i < lines; ++i) {
    TextLineString line = build_text_line_string(grid, i);
    if (line.cell_count == 0) continue;
    const double w = measure_line_width(context, line.text, WIDTH_TO_PEN);
    double x0 = 0.0;
    switch (grid.justify[static_cast<size_t>(i)]) {
      case TEXT_JUSTIFY_LEFT:
        x0 = -block_width / 2.0;
        break;
      case TEXT_JUSTIFY_RIGHT:
        x0 = block_width / 2.0 - w;
        break;
      default:
        x0 = -w / 2.0;
        break;
    }
    const double t_up = start - i * h;
    const double t_base = t_up - h;
    // The three points are the start of the baseline, one cell along it and one cell up from the
    // start. Both directions are scaled alike, so a step of h has matching page length in each.
    TextFrame frame{centre + x0 * *along + t_base * *upward,
                    centre + (x0 + h) * *along + t_base * *upward,
                    centre + x0 * *along + t_up * *upward};
    if (faces_away && faces_away(frame)) {
      // Mirrored along the baseline, so that the line reads from the viewer's side.
      const Vec3 unit = (1.0 / h) * (frame.baseline - frame.origin);
      frame.origin = frame.origin - (2.0 * x0) * unit;
      frame.baseline = frame.baseline - (2.0 * (x0 + h)) * unit;
      frame.up = frame.up - (2.0 * x0) * unit;
    }
    draw_marked_up_text(context, line.text, frame, TEXT_DRAW_COLOUR);
  }
}

LegendText build_legend_text_grid(const GraphPart& graph) {
  LegendText legend;
  // A pie gets an empty legend here: no lines, and a grid that has not been set up.
  if (graph.header.graph_type == GRAPH_PIE) return legend;
  legend.grid = cleared_text_grid(TEXT_JUSTIFY_LEFT);
  const int colour = decode_width_colour(graph.header.legend_style).colour;
  const uint8_t sample =
      is_bar_column_or_pie(graph.header.graph_type) ? ESC_FILL_SAMPLE : ESC_LINE_SAMPLE;
  for (size_t j = 0; j < graph.curves.size() && legend.line_count < TEXT_GRID_LINES; ++j) {
    const std::string& description = graph.curves[j].legend_text;
    // A curve without a description takes no row, but the sample keeps the curve's own index: with
    // curves 0 and 2 described, rows 0 and 1 carry 0 and 2.
    if (description.empty()) continue;
    auto& cells = legend.grid.cells[static_cast<size_t>(legend.line_count++)];
    cells[0].character = MARKUP_ESC;
    cells[1].character = sample;
    cells[2].character = static_cast<int16_t>(j);
    // The escape sequence fills the first three cells, so a description is cut at
    // TEXT_GRID_COLUMNS - 3 characters.
    for (size_t k = 0; k < description.size() && k + 3 < TEXT_GRID_COLUMNS; ++k) {
      // The step through uint8_t keeps codes above 127 positive where char is signed: 0xE9 is
      // stored as 233, not -23.
      cells[k + 3] = {static_cast<int16_t>(static_cast<uint8_t>(description[k])),
                      static_cast<int16_t>(colour)};
    }
  }
  if (legend.line_count > 0) {
    legend.packed = encode_text_grid(legend.grid);
    legend.box = {graph.header.legend_box, colour};
  }
  return legend;
}

// The result points into graph.curves and lasts until that vector changes; null means that no
// curve has this index.
const CurveRecord* legend_sample_curve(const GraphPart& graph, int curve) {
  if (curve < 0 || static_cast<size_t>(curve) >= graph.curves.size()) return nullptr;
  return &graph.curves[static_cast<size_t>(curve)];
}

int legend_fill_pattern(int fill_mode, int curve) {
  if (fill_mode == LEGEND_FILL_SOLID_MODE) return SOLID_FILL_PATTERN;
  // Patterns 1 to 6 repeat: curve 5 gives 6 and curve 6 gives 1 again. Adding 6 keeps a negative
  // index in range, so -1 gives 6.
  if (fill_mode == LEGEND_FILL_PATTERN_MODE) return ((curve % 6) + 6) % 6 + 1;
  return 0;
}

LineSampleGeometry line_sample_geometry(const LegendSampleBox& box) {
  const double middle = (box.y1 + box.y2) / 2.0;
  const double width = box.x2 - box.x1;
  // The sample runs past the box to 2.5 widths: a box from 0 to 2 gives ends at 0 and 5, with the
  // third point halfway at 2.5.
  return {{box.x1, middle, 0.0},
          {box.x1 + 2.5 * width, middle, 0.0},
          {box.x1 + 1.25 * width, middle, 0.0}};
}
