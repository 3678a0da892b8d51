// 3-D paths and markers through the projection and the drawing layer.
#include "core/draw/draw_3d.h"

namespace {

Vec3 midpoint(Vec3 a, Vec3 b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5}; }

// Starting at the middle of the first side makes every corner an interior vertex.
void begin_closed_path(Drawing& drawing, const Projection& projection, Vec3 p1, Vec3 p2) {
  // Cap and join stay set in the drawing after the call, so they also govern the caller's stroke.
  plot_set_line_cap(drawing, CAP_SQUARE);
  plot_set_line_join(drawing, JOIN_MITRE);
  plot_newpath(drawing);
  move_to_3d(drawing, projection, midpoint(p1, p2));
}

}  // namespace

void quad_path_3d(Drawing& drawing, const Projection& projection, Vec3 p1, Vec3 p2, Vec3 p3,
                  Vec3 p4) {
  begin_closed_path(drawing, projection, p1, p2);
  // Ending at p1 leaves the closing line to run from p1 to the midpoint, completing the first
  // side. For p1 = (0, 0, 0) and p2 = (1, 0, 0) the path starts and closes at (0.5, 0, 0).
  for (Vec3 corner : {p2, p3, p4, p1}) line_to_3d(drawing, projection, corner);
  plot_closepath(drawing);
}

void triangle_path_3d(Drawing& drawing, const Projection& projection, Vec3 p1, Vec3 p2, Vec3 p3) {
  begin_closed_path(drawing, projection, p1, p2);
  for (Vec3 corner : {p2, p3, p1}) line_to_3d(drawing, projection, corner);
  plot_closepath(drawing);
}

void draw_marker_3d(Drawing& drawing, const Projection& projection, Vec3 point, double radius,
                    bool filled) {
  PagePoint centre = project_3d(projection, point).page;
  // The window test needs page units, whereas the drawing calls below take the radius in object
  // units.
  double reach = OBJECT_TO_PAGE * radius;
  const PageRect& w = drawing.page_window;
  // Strict comparisons keep a marker whose square just touches the window's border.
  if (centre.x + reach < w.x_min || centre.x - reach > w.x_max || centre.y + reach < w.y_min ||
      centre.y - reach > w.y_max) {
    return;
  }
  if (filled) {
    plot_disc(drawing, centre, radius);
    return;
  }
  circle_path(drawing, centre, radius);
  // The fill comes before the stroke, so that it cannot cover the inner half of the outline.
  fill_path_in_colour(drawing, 0);
  plot_stroke(drawing);
}
