// Segment clippers: rectangle, disc and box.
#include "core/draw/clipping.h"

#include <algorithm>
#include <cmath>

namespace {

// The end that lies further toward low (or high) values of a coordinate. Ties pick `to`.
PagePoint& lower_end_x(Segment& s) { return s.to.x <= s.from.x ? s.to : s.from; }
PagePoint& upper_end_x(Segment& s) { return s.to.x >= s.from.x ? s.to : s.from; }
PagePoint& lower_end_y(Segment& s) { return s.to.y <= s.from.y ? s.to : s.from; }
PagePoint& upper_end_y(Segment& s) { return s.to.y >= s.from.y ? s.to : s.from; }

// Moves `end` onto the vertical line x along the segment as it stands.
void cut_at_x(Segment& s, PagePoint& end, double x) {
  // `end` is one of the ends of `s`, so y must be worked out before it is overwritten. Callers cut
  // only when the ends lie on different sides of the line, which keeps the divisor nonzero.
  double y = s.from.y + (s.to.y - s.from.y) / (s.to.x - s.from.x) * (x - s.from.x);
  end = {x, y};
}

void cut_at_y(Segment& s, PagePoint& end, double y) {
  double x = s.from.x + (s.to.x - s.from.x) / (s.to.y - s.from.y) * (y - s.from.y);
  end = {x, y};
}

bool y_range_outside(const Segment& s, const PageRect& w) {
  return std::min(s.from.y, s.to.y) > w.y_max || std::max(s.from.y, s.to.y) < w.y_min;
}

double coordinate(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Moves `end` to s = value on the axis, interpolating the other two along the segment.
void cut_slab_end(const Segment3& s, Vec3& end, int axis, double value) {
  double s0 = coordinate(s.from, axis), s1 = coordinate(s.to, axis);
  double t = (value - s0) / (s1 - s0);
  // The whole point is built before `end` is assigned, because `end` refers into `s`.
  Vec3 cut{s.from.x + t * (s.to.x - s.from.x), s.from.y + t * (s.to.y - s.from.y),
           s.from.z + t * (s.to.z - s.from.z)};
  // The cut coordinate is set exactly, so that interpolation rounding cannot leave it just outside
  // the slab.
  if (axis == 0) cut.x = value;
  if (axis == 1) cut.y = value;
  if (axis == 2) cut.z = value;
  end = cut;
}

}  // namespace

std::optional<Segment> clip_segment_to_rect(Segment s, const PageRect& w) {
  // These four tests drop segments wholly beyond one border; equality passes, so a touching
  // segment stays. They also ensure that a later x cut finds ends with different x.
  if (std::max(s.from.x, s.to.x) < w.x_min) return std::nullopt;
  if (std::max(s.from.y, s.to.y) < w.y_min) return std::nullopt;
  if (std::min(s.from.x, s.to.x) > w.x_max) return std::nullopt;
  if (std::min(s.from.y, s.to.y) > w.y_max) return std::nullopt;

  if (std::min(s.from.x, s.to.x) < w.x_min) {
    cut_at_x(s, lower_end_x(s), w.x_min);
    // The x cut can move the remainder out of the y range. In a 0..10 window, (-10, 5) to (2, 17)
    // passes the first tests, but its cut end is (0, 15), so all that is left lies above 10.
    if (y_range_outside(s, w)) return std::nullopt;
  }
  if (std::max(s.from.x, s.to.x) > w.x_max) {
    cut_at_x(s, upper_end_x(s), w.x_max);
    if (y_range_outside(s, w)) return std::nullopt;
  }
  // The segment lies within the x range now, so a cut along it stays there.
  if (std::min(s.from.y, s.to.y) < w.y_min) cut_at_y(s, lower_end_y(s), w.y_min);
  if (std::max(s.from.y, s.to.y) > w.y_max) cut_at_y(s, upper_end_y(s), w.y_max);
  return s;
}

std::optional<Segment> clip_segment_to_circle(Segment s, double r) {
  double a = std::hypot(s.from.x, s.from.y);
  double b = std::hypot(s.to.x, s.to.y);
  // A disc is convex, so two ends inside mean that the whole segment is inside.
  if (a <= r && b <= r) return s;

  // Points on the segment are from + t * (dx, dy). Setting their distance to r gives g t² + 2 dd t
  // + a² - r² = 0, with roots (-dd ± sqrt(h)) / g. For (-10, 0) to (10, 0) and r = 5, g = 400, dd
  // = -200 and h = 10000, so t is 0.25 and 0.75.
  double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
  double dd = s.from.x * dx + s.from.y * dy;
  double g = dx * dx + dy * dy;
  double h = dd * dd - g * (a * a - r * r);
  if (a <= r) {  // only the far end is outside; rounding may make h slightly negative
    // Starting inside, the segment leaves at the larger root; the mirrored case below enters at
    // the smaller one.
    double t = (std::sqrt(std::fabs(h)) - dd) / g;
    s.to = {s.from.x + t * dx, s.from.y + t * dy};
    return s;
  }
  if (b <= r) {
    double t = (-dd - std::sqrt(std::fabs(h))) / g;
    s.from = {s.from.x + t * dx, s.from.y + t * dy};
    return s;
  }
  // A negative h means that the line misses the disc, and g is 0 for a single point outside it.
  // Both must go before the root and the division.
  if (h < 0.0 || g == 0.0) return std::nullopt;
  double enter = (-dd - std::sqrt(h)) / g;
  double leave = (std::sqrt(h) - dd) / g;
  // With both ends outside, the crossing lies wholly before, within or after the segment, so
  // testing `enter` settles `leave` too.
  if (enter < 0.0 || enter > 1.0) return std::nullopt;
  // Both new ends are measured from the old start, which the next line overwrites.
  PagePoint start = s.from;
  s.from = {start.x + enter * dx, start.y + enter * dy};
  s.to = {start.x + leave * dx, start.y + leave * dy};
  return s;
}

std::optional<Segment3> clip_segment_to_slab(Segment3 s, int axis, double lo, double hi) {
  double s0 = coordinate(s.from, axis), s1 = coordinate(s.to, axis);
  if (lo > std::min(s0, s1)) {
    if (lo > std::max(s0, s1)) return std::nullopt;
    cut_slab_end(s, s1 <= s0 ? s.to : s.from, axis, lo);
  }
  // Read again because the cut at `lo` may have moved an end. The bounds must satisfy lo <= hi.
  s0 = coordinate(s.from, axis);
  s1 = coordinate(s.to, axis);
  if (std::max(s0, s1) > hi) {
    if (std::min(s0, s1) > hi) return std::nullopt;
    cut_slab_end(s, s1 >= s0 ? s.to : s.from, axis, hi);
  }
  return s;
}

std::optional<Segment3> clip_segment_to_box(Segment3 s, Vec3 low, Vec3 high) {
  // Each slab receives the segment already shortened by the one before, and the first empty result
  // ends the work.
  auto x = clip_segment_to_slab(s, 0, low.x, high.x);
  if (!x) return std::nullopt;
  auto y = clip_segment_to_slab(*x, 1, low.y, high.y);
  if (!y) return std::nullopt;
  return clip_segment_to_slab(*y, 2, low.z, high.z);
}
