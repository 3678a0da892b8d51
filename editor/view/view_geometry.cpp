/*
 * Converts between an object's own units, page units and screen pixels, and builds the rotation
 * matrices. Object points go through object_projection and project_3d to the page, then through
 * the zoom and the view rectangle to pixels; editor_screen_to_page runs the second half backwards.
 * Layout and zoom are read from the editor on each call, so a pixel point kept across a change of
 * either is out of date. A matrix and its angles are stored separately and must be changed
 * together.
 */
#include "editor/view/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PAGE_UNITS_ACROSS = 30000.0;

// Far beyond any screen, yet safe to turn into an int and to draw a line to.
int to_pixel(double value) {
  // NaN compares false with 0 and so ends at 1000000, like positive infinity.
  if (!std::isfinite(value)) return value < 0 ? -1000000 : 1000000;
  return static_cast<int>(std::clamp(std::trunc(value), -1.0e6, 1.0e6));
}

struct Factors {
  double kx;
  double ky;
};

// Pixels per page unit at zoom 1: a rectangle 600 pixels across gives kx = 600 / 30000 = 0.02, and
// an aspect of 1.25 then gives ky = 0.016. An aspect of 0 or less counts as 1.
Factors view_factors(const ScreenLayout& layout, const PixelRect& rect) {
  const double kx = (rect.x2 - rect.x1) / PAGE_UNITS_ACROSS;
  const double aspect = layout.aspect > 0 ? layout.aspect : 1.0;
  return {kx, kx / aspect};
}

bool is_rotated(const ViewAngles& angles) {
  return angles.first != 0 || angles.second != 0 || angles.third != 0;
}

}  // namespace

Matrix3 view_angles_to_matrix(const ViewAngles& angles) {
  // atan(1) is 45 degrees in radians and the factor is 1/45, so k turns degrees into radians.
  const double k = std::atan(1.0) * 0.022222222222222223;
  const double ax = angles.first * k;
  const double ay = angles.second * k;
  const double az = angles.third * k;
  const double cx = std::cos(ax), sx = std::sin(ax);
  const double cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  return {cy * cz,
          sx * sy * cz + cx * sz,
          sx * sz - cx * sy * cz,
          -cy * sz,
          cx * cz - sx * sy * sz,
          cx * sy * sz + sx * cz,
          sy,
          -sx * cy,
          cx * cy};
}

// With matrices stored by columns, the product applies a first and b after it.
Matrix3 multiply_matrix3(const Matrix3& a, const Matrix3& b) {
  Matrix3 out{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      out[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    }
  }
  return out;
}

void reset_view_rotation(Editor& editor, int select_kind) {
  Document& doc = editor.doc;
  constexpr Matrix3 IDENTITY{1, 0, 0, 0, 1, 0, 0, 0, 1};
  doc.view_angles = {};
  doc.current.placement.matrix = IDENTITY;
  doc.current.graph.legend_placement.matrix = IDENTITY;
  doc.legend_angles = {};
  const int type = doc.current.graph.header.graph_type;
  // Both kinds turn the graph's own matrix; the legend keeps the identity set above.
  if ((select_kind == 0 || select_kind == 5) && (type == GRAPH_SURFACE || type == GRAPH_HISTO_2)) {
    doc.view_angles = {-70, 0, -310};
    doc.current.placement.matrix = view_angles_to_matrix(doc.view_angles);
  }
}

PixelPoint snap_to_grid(const Editor& editor, PixelPoint point) {
  const int step = editor.settings.snap_grid_pixels;
  if (editor.settings.snap_grid == 0 || step < 2) return point;
  const PixelRect& view = editor.ui.layout.view;
  // Integer quotients truncate toward zero, so a point left of the corner moves toward it.
  const int qx = (step / 2 + point.x - view.x1) / step;
  const int qy = (step / 2 + point.y - view.y1) / step;
  return {step * qx + view.x1, step * qy + view.y1};
}

PixelPoint editor_page_to_screen(const Editor& editor, PagePoint page) {
  const ScreenLayout& layout = editor.ui.layout;
  const Factors f = view_factors(layout, layout.view);
  const ZoomState& zoom = editor.view.zoom;
  // The zoom offset is the page point shown at the view's top-left pixel, so it is taken off
  // before scaling.
  return {to_pixel((page.x - zoom.x_offset) * zoom.x_scale * f.kx) + layout.view.x1,
          to_pixel((page.y - zoom.y_offset) * zoom.y_scale * f.ky) + layout.view.y1};
}

PixelPoint full_page_to_screen(const Editor& editor, PagePoint page) {
  const ScreenLayout& layout = editor.ui.layout;
  const PixelRect& panel = layout.cursor_inset;
  const Factors f = view_factors(layout, panel);
  return {to_pixel(page.x * f.kx) + panel.x1, to_pixel(page.y * f.ky) + panel.y1};
}

PagePoint editor_screen_to_page(const Editor& editor, PixelPoint pixel) {
  const ScreenLayout& layout = editor.ui.layout;
  const Factors f = view_factors(layout, layout.view);
  // Single precision, as the way back has always been: a round trip may move a point a
  // fraction of a page unit.
  const float kx = static_cast<float>(f.kx);
  const float ky = static_cast<float>(f.ky);
  const ZoomState& zoom = editor.view.zoom;
  PagePoint page{zoom.x_offset, zoom.y_offset};
  // A zero factor or scale leaves this coordinate at the zoom offset instead of dividing by zero.
  if (kx != 0 && zoom.x_scale != 0) page.x += (pixel.x - layout.view.x1) / kx / zoom.x_scale;
  if (ky != 0 && zoom.y_scale != 0) page.y += (pixel.y - layout.view.y1) / ky / zoom.y_scale;
  return page;
}

Projection object_projection(const Editor& editor, bool legend) {
  const Document& doc = editor.doc;
  const PlacementBlock& p = legend ? doc.current.graph.legend_placement : doc.current.placement;
  return {.origin_x = p.origin_x,
          .origin_y = p.origin_y,
          .size_x = p.size_x,
          .size_y = p.size_y,
          .size_z = p.size_z,
          .matrix = p.matrix,
          .rotated = is_rotated(legend ? doc.legend_angles : doc.view_angles),
          .perspective_distance = editor.ui.layout.perspective_distance};
}

PixelPoint project_object_point(const Editor& editor, const Projection& projection, Vec3 point) {
  return editor_page_to_screen(editor, project_3d(projection, point).page);
}
