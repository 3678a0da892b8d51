// Circles and arcs as paths of 3-degree chords: the polar, Smith and pie charts and the round
// plot areas are drawn with them, so that their outlines meet where they should.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/draw/draw_3d.h"
#include "renderer/charts/charts.h"

namespace {

// sin(i x 3 degrees) for i = 0..150, 0 to 450 degrees: the cosine of entry i is entry i + 30.
constexpr int ARC_TABLE_SIZE = 151;
constexpr int QUARTER_TURN_STEPS = 30;
constexpr double STEPS_PER_RADIAN = 19.09859317;  // 60 / pi
constexpr double FULL_TURN = 6.283185;

const std::array<double, ARC_TABLE_SIZE>& unit_sines() {
  static const std::array<double, ARC_TABLE_SIZE> table = [] {
    std::array<double, ARC_TABLE_SIZE> sines{};
    const double pi = 4.0 * std::atan(1.0);
    for (int i = 0; i < ARC_TABLE_SIZE; ++i) sines[static_cast<size_t>(i)] = std::sin(i * pi / 60);
    return sines;
  }();
  return table;
}

// The table index of an angle: the first 3-degree point past it.
int arc_step(double angle) { return static_cast<int>(angle * STEPS_PER_RADIAN + 1.0); }

}  // namespace

void draw_arc_3d(Drawing& drawing, const Projection& projection, Vec3 centre, double radius,
                 double a0, double a1) {
  if (radius == 0.0 || !std::isfinite(radius) || !std::isfinite(a0) || !std::isfinite(a1)) return;
  const std::array<double, ARC_TABLE_SIZE>& sines = unit_sines();
  plot_newpath(drawing);
  move_to_3d(drawing, projection,
             {centre.x + radius * std::sin(a0), centre.y + radius * std::cos(a0), centre.z});
  // Angles outside 0..2 pi are the caller's mistake; the table bounds still hold.
  int first = std::max(arc_step(a0), 0);
  int end = std::min(arc_step(a1), ARC_TABLE_SIZE - QUARTER_TURN_STEPS);
  for (int i = first; i < end; ++i) {
    line_to_3d(drawing, projection,
               {centre.x + radius * sines[static_cast<size_t>(i)],
                centre.y + radius * sines[static_cast<size_t>(i) + QUARTER_TURN_STEPS], centre.z});
  }
  line_to_3d(drawing, projection,
             {centre.x + radius * std::sin(a1), centre.y + radius * std::cos(a1), centre.z});
}

void draw_circle_at_origin(Drawing& drawing, const Projection& projection, double radius) {
  draw_arc_3d(drawing, projection, {0.0, 0.0, 0.0}, radius, 0.0, FULL_TURN);
}
