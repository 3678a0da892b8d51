/*
 * Draws outlines in exclusive or, either from screen pixels or from object units that are first
 * projected through object_projection. Line figures run under an XorPen, which puts the graphics
 * state back at the end of its scope, while the crosshair fills one-pixel spans instead. To erase
 * a figure, the caller repeats the call with the same arguments while zoom, placement and layout
 * are unchanged; a difference in any of them can leave remains of both copies on the screen.
 */
#include "editor/view/xor_outlines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/view/view_geometry.h"
#include "platform/graphics.h"

namespace {

constexpr int OUTLINE_COLOUR = 15;

// Saves the write mode and colour, draws in exclusive or, and puts both back.
struct XorPen {
  explicit XorPen(EditorUi& ui) : hidden(ui.console) {
    set_write_mode(WRITE_XOR);
    set_colour(OUTLINE_COLOUR);
    set_line_style(0xFFFF);
  }
  // The body runs before the members are destroyed, so the old pen is back before hidden ends.
  ~XorPen() {
    set_line_style(saved_style);
    set_colour(saved_colour);
    set_write_mode(saved_mode);
  }
  XorPen(const XorPen&) = delete;
  XorPen& operator=(const XorPen&) = delete;

  int saved_mode = current_write_mode();
  int saved_colour = current_colour();
  uint16_t saved_style = current_line_style();
  MouseHidden hidden;
};

// The span must hold at least one point, since back() is read at once; xor_polygon checks this.
void chain(std::span<const PixelPoint> points) {
  // A chain of line_to draws each joint once, so the closed figure's corners are not cancelled.
  move_to(points.back().x, points.back().y);
  for (const PixelPoint& p : points) line_to(p.x, p.y);
}

// The circle's points for the unit radius 0.5, one every 3 degrees; cosine i is sine i + 30.
const std::array<double, 151>& circle_table() {
  // Indices 0 to 120 cover the full turn, and 30 more entries let the cosine of the last point
  // read index 120 + 30 = 150. Entry 0 is 0 and entry 30 is 0.5.
  static const std::array<double, 151> table = [] {
    std::array<double, 151> t{};
    const double pi = 4 * std::atan(1.0);
    for (int i = 0; i < 151; ++i) t[i] = 0.5 * std::sin(i * pi / 60);
    return t;
  }();
  return table;
}

void xor_fill_span(EditorUi& ui, int x1, int y1, int x2, int y2, int colour) {
  xor_fill_rect(ui, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)},
                colour);
}

}  // namespace

void xor_line(EditorUi& ui, PixelPoint from, PixelPoint to) {
  XorPen pen{ui};
  move_to(from.x, from.y);
  line_to(to.x, to.y);
}

void xor_quad(EditorUi& ui, PixelPoint p1, PixelPoint p2, PixelPoint p3, PixelPoint p4) {
  const PixelPoint points[] = {p1, p2, p3, p4};
  xor_polygon(ui, points);
}

void xor_polygon(EditorUi& ui, std::span<const PixelPoint> points) {
  if (points.empty()) return;
  XorPen pen{ui};
  chain(points);
}

void xor_box3d(EditorUi& ui, std::span<const PixelPoint, 8> c) {
  xor_quad(ui, c[0], c[1], c[2], c[3]);
  editor_queue_mouse_buttons(ui);  // a click during a slow drawing is not lost
  // Corner i of one face must stand opposite corner i + 4 of the other, or these edges would run
  // across the box.
  for (int i = 0; i < 4; ++i) xor_line(ui, c[i], c[i + 4]);
  editor_queue_mouse_buttons(ui);
  xor_quad(ui, c[4], c[5], c[6], c[7]);
}

void xor_shape_outline(EditorUi& ui, const OutlineRecord& record) {
  const auto& p = record.points;
  switch (record.shape) {
    case SHAPE_LINE:
      xor_line(ui, p[0], p[1]);
      break;
    case SHAPE_QUAD:
      xor_quad(ui, p[0], p[1], p[2], p[3]);
      break;
    case SHAPE_BOX_3D:
      xor_box3d(ui, std::span<const PixelPoint, 8>(p.data(), 8));
      break;
    case SHAPE_POLYGON:
      // A count outside 0 to 9 is brought within the array; 0 gives an empty span, which
      // xor_polygon ignores. The other shapes use a fixed number of points and do not look at
      // point_count.
      xor_polygon(ui, std::span(p.data(), std::clamp(record.point_count, 0, OUTLINE_POINTS)));
      break;
    default:
      break;
  }
}

void xor_world_rect(Editor& editor, bool legend, double x1, double y1, double x2, double y2) {
  const Projection projection = object_projection(editor, legend);
  auto at = [&](double x, double y) { return project_object_point(editor, projection, {x, y, 0}); };
  // The corners go round the rectangle in order; exchanging two neighbours would draw a crossed
  // figure.
  xor_quad(editor.ui, at(x1, y1), at(x1, y2), at(x2, y2), at(x2, y1));
}

void xor_world_box3d(Editor& editor, Vec3 a, Vec3 b) {
  const Projection projection = object_projection(editor, false);
  auto at = [&](double x, double y, double z) {
    return project_object_point(editor, projection, {x, y, z});
  };
  // The first four corners share a.z and the last four b.z, in the same x and y order, which is
  // the pairing xor_box3d relies on.
  const PixelPoint corners[8] = {at(a.x, a.y, a.z), at(a.x, b.y, a.z), at(b.x, b.y, a.z),
                                 at(b.x, a.y, a.z), at(a.x, a.y, b.z), at(a.x, b.y, b.z),
                                 at(b.x, b.y, b.z), at(b.x, a.y, b.z)};
  xor_box3d(editor.ui, corners);
}

void xor_circle_outline(Editor& editor, double radius) {
  if (radius == 0 || !std::isfinite(radius)) return;
  const auto& table = circle_table();
  // The table is made for radius 0.5, so a radius of 0.25 gives k = 0.5 and halves each entry.
  const double k = radius / 0.5;
  const Projection projection = object_projection(editor, false);
  std::array<PixelPoint, 121> points{};
  for (int i = 0; i <= 120; ++i) {
    points[i] = project_object_point(editor, projection, {k * table[i], k * table[i + 30], 0});
  }
  XorPen pen{editor.ui};
  move_to(points[0].x, points[0].y);
  // Point 120 is a full turn from point 0, so the last segment closes the circle.
  for (int i = 1; i <= 120; ++i) line_to(points[i].x, points[i].y);
}

void xor_arrow_outline(Editor& editor) {
  const ArrowPart& arrow = editor.doc.current.arrow;
  const double head = arrow.head_x;
  const double tail = arrow.tail_x;
  if (arrow.arrow_type == ARROW_STRAIGHT) {
    xor_world_rect(editor, false, head, -0.001, tail, 0.001);
    return;
  }
  const double c = head + 0.01;
  const Projection projection = object_projection(editor, false);
  // Point 0 is the tip, 1 and 6 are the barbs, 2 and 3 one edge of the shaft, 5 and 4 the other.
  // With head at 0 the barbs stand at x = 0.01, 0.0075 to either side.
  const Vec3 shape[] = {{head, 0, 0},      {c, 0.0075, 0}, {c, 0.001, 0},  {tail, 0.001, 0},
                        {tail, -0.001, 0}, {c, -0.001, 0}, {c, -0.0075, 0}};
  std::array<PixelPoint, 7> points{};
  for (int i = 0; i < 7; ++i) points[i] = project_object_point(editor, projection, shape[i]);
  auto touching = [](PixelPoint a, PixelPoint b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
  };
  // The full outline is kept when the shaft's edges are clear of each other at either end, since a
  // projected shaft may be thin at one end only.
  if (!touching(points[2], points[5]) || !touching(points[3], points[4])) {
    xor_polygon(editor.ui, points);
    return;
  }
  // A shaft at most a pixel thick has its two edges on the same or neighbouring pixels, and
  // exclusive or would take away every pixel they share, leaving a dotted line: the head and a
  // single line for the shaft.
  const PixelPoint tip[] = {points[0], points[1], points[6]};
  xor_polygon(editor.ui, tip);
  xor_line(editor.ui, points[2], points[3]);
}

void xor_data_crosshair(Editor& editor, CrosshairMemory& memory, PagePoint page, int number) {
  if (number < 1 || number > 6) return;
  // Numbers 1 and 2 give pair 0, 3 and 4 pair 1, 5 and 6 pair 2.
  const int k = (number - 1) / 2;
  if (number % 2 == 1) {
    memory.first[k] = page;
  } else if (memory.first[k].x == page.x && memory.first[k].y == page.y) {
    // To erase a second cross, the memory must hold the same first point as when it was drawn, or
    // this test may decide differently.
    return;
  }
  EditorUi& ui = editor.ui;
  const ScreenLayout& layout = ui.layout;
  const PixelRect& view = layout.view;
  // The arms grow with the screen: 16 pixels at a width of 640, 32 at 1280.
  const int arm_x = 16 * layout.width / 640;
  const int arm_y = 7 * layout.height / 200;
  const PixelPoint p = editor_page_to_screen(editor, page);
  const int left = std::clamp(p.x - arm_x, view.x1, view.x2);
  const int right = std::clamp(p.x + arm_x, view.x1, view.x2);
  const int top = std::clamp(p.y - arm_y, view.y1, view.y2);
  const int bottom = std::clamp(p.y + arm_y, view.y1, view.y2);
  // A cross on or beyond the top or bottom edge gets no horizontal arm, and an arm clamped to no
  // length is skipped.
  if (p.y > view.y1 && p.y < view.y2 && left != right) {
    xor_fill_span(ui, left, p.y, right, p.y, OUTLINE_COLOUR);
  }
  if (p.x > view.x1 && p.x < view.x2 && top != bottom) {
    xor_fill_span(ui, p.x, top, p.x, bottom, OUTLINE_COLOUR);
  }
  if (ui.colour_ui) return;
  // The View panel shows the whole page, with a smaller cross in colour 10.
  const PixelRect& panel = layout.cursor_inset;
  PixelPoint q = full_page_to_screen(editor, page);
  // Unlike in the view, a point outside the panel is shown at the panel's edge.
  q.x = std::clamp(q.x, panel.x1, panel.x2);
  q.y = std::clamp(q.y, panel.y1, panel.y2);
  const int small_x = 5 * layout.width / 640;
  const int small_y = 2 * layout.height / 200;
  const int l = std::clamp(q.x - small_x, panel.x1, panel.x2);
  const int r = std::clamp(q.x + small_x, panel.x1, panel.x2);
  const int t = std::clamp(q.y - small_y, panel.y1, panel.y2);
  const int b = std::clamp(q.y + small_y, panel.y1, panel.y2);
  xor_fill_span(ui, l, q.y, r, q.y, 10);
  // The vertical arm is drawn in two parts around row q.y, because a single span would invert the
  // crossing pixel a second time and cancel it.
  if (q.y - 1 >= t) xor_fill_span(ui, q.x, t, q.x, q.y - 1, 10);
  if (q.y + 1 <= b) xor_fill_span(ui, q.x, q.y + 1, q.x, b, 10);
}
