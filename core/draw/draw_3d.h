// Small 3-D drawing primitives: paths and markers given in normalised plot-cube points, projected
// through the object's placement and drawn with the drawing layer.
#pragma once

#include "core/draw/drawing.h"
#include "core/draw/transforms.h"

inline void move_to_3d(Drawing& drawing, const Projection& projection, Vec3 point) {
  plot_moveto(drawing, project_3d(projection, point).page);
}
inline void line_to_3d(Drawing& drawing, const Projection& projection, Vec3 point) {
  plot_lineto(drawing, project_3d(projection, point).page);
}

// A closed path round the quadrilateral, begun at the middle of p1-p2 so that every corner is an
// interior vertex and is mitred when stroked with join 0. Sets cap 2 and join 0. The caller
// strokes or fills it.
void quad_path_3d(Drawing& drawing, const Projection& projection, Vec3 p1, Vec3 p2, Vec3 p3,
                  Vec3 p4);
void triangle_path_3d(Drawing& drawing, const Projection& projection, Vec3 p1, Vec3 p2, Vec3 p3);

// A round marker of radius r (object units), drawn only when its square meets the page window.
// An open marker hides what lies below it with colour 0 and is outlined in the pen's colour.
void draw_marker_3d(Drawing& drawing, const Projection& projection, Vec3 point, double radius,
                    bool filled);
