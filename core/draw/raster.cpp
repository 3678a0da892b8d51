// Scan conversion of the drawing layer's paths: dashed Bresenham lines, mitred and round-pen
// wide lines, even-odd fill and discs, all clipped to the view.
//
// Lines are walked in closed form: the pixel at step k of a Bresenham line is known without
// walking the steps before it, so a line is cut to the view before its first pixel and a long
// line far outside costs nothing. Pixels are written into the surface bytes directly.
#include "core/draw/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <utility>

#include "core/draw/clipping.h"
#include "core/draw/drawing.h"

namespace {

// ---- Bresenham in closed form ----------------------------------------------------------------

// The ordinary integer Bresenham walk from a to b: `major` steps along the longer axis, the
// error term starting at major / 2. After k steps the minor axis has moved
// ceil((k * minor - e0) / major) times.
struct LineWalk {
  int64_t x0, y0;
  int sx, sy;  // -1, 0 or 1
  int64_t major, minor;
  bool x_major;
  int64_t e0;
};

LineWalk make_walk(PixelPoint a, PixelPoint b) {
  int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  LineWalk w{};
  w.x0 = a.x;
  w.y0 = a.y;
  w.sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  w.sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  w.x_major = std::llabs(dx) >= std::llabs(dy);
  w.major = std::max(std::llabs(dx), std::llabs(dy));
  w.minor = std::min(std::llabs(dx), std::llabs(dy));
  w.e0 = w.major / 2;
  return w;
}

int64_t minor_moves(const LineWalk& w, int64_t k) {
  if (w.major == 0) return 0;
  return (k * w.minor - w.e0 + w.major - 1) / w.major;
}

// The first step at which the minor axis has moved t times; past the end when it never does.
int64_t first_step_with_moves(const LineWalk& w, int64_t t) {
  if (t <= 0) return 0;
  if (w.minor == 0) return w.major + 1;
  return ((t - 1) * w.major + w.e0) / w.minor + 1;
}

PixelPoint walk_point(const LineWalk& w, int64_t k) {
  int64_t m = minor_moves(w, k);
  if (w.x_major) return {static_cast<int>(w.x0 + w.sx * k), static_cast<int>(w.y0 + w.sy * m)};
  return {static_cast<int>(w.x0 + w.sx * m), static_cast<int>(w.y0 + w.sy * k)};
}

// Steps k in [first, last] where the coordinate start + s * k lies in lo..hi.
bool steps_in_range(int64_t start, int s, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  if (s == 0) return start >= lo && start <= hi;
  if (s > 0) {
    first = std::max(first, lo - start);
    last = std::min(last, hi - start);
  } else {
    first = std::max(first, start - hi);
    last = std::min(last, start - lo);
  }
  return first <= last;
}

// The steps of the walk whose pixels lie in the view; false when none do.
bool visible_steps(const LineWalk& w, const ViewRect& v, int64_t& first, int64_t& last) {
  first = 0;
  last = w.major;
  int64_t major_start = w.x_major ? w.x0 : w.y0;
  int major_sign = w.x_major ? w.sx : w.sy;
  int64_t major_lo = w.x_major ? v.x1 : v.y1, major_hi = w.x_major ? v.x2 : v.y2;
  if (!steps_in_range(major_start, major_sign, major_lo, major_hi, first, last)) return false;

  int64_t minor_start = w.x_major ? w.y0 : w.x0;
  int minor_sign = w.x_major ? w.sy : w.sx;
  int64_t minor_lo = w.x_major ? v.y1 : v.x1, minor_hi = w.x_major ? v.y2 : v.x2;
  // The minor coordinate moves monotonically by minor_moves(k); turn the view's band into a
  // band of move counts.
  int64_t t_lo, t_hi;
  if (minor_sign >= 0) {
    t_lo = minor_lo - minor_start;
    t_hi = minor_hi - minor_start;
  } else {
    t_lo = minor_start - minor_hi;
    t_hi = minor_start - minor_lo;
  }
  if (minor_sign == 0) return t_lo <= 0 && t_hi >= 0 && first <= last;
  first = std::max(first, first_step_with_moves(w, t_lo));
  last = std::min(last, first_step_with_moves(w, t_hi + 1) - 1);
  return first <= last;
}

// A position in the dash cycle, taken modulo its length: the round pen's phase offsets can reach
// well beyond one cycle either way.
int wrap_phase(int64_t position, int cycle) {
  // Mostly the position has gone past the cycle's end once at most, and a division is slow.
  if (position >= 0 && position < 2 * int64_t{cycle}) {
    return static_cast<int>(position < cycle ? position : position - cycle);
  }
  int64_t p = position % cycle;
  return static_cast<int>(p < 0 ? p + cycle : p);
}

// The dash pattern has 16 bits, each `pixels_per_bit` pixels long; all bits set draws solid.
constexpr int DASH_PATTERN_BITS = 16;
constexpr uint16_t SOLID_MASK = 0xFFFF;

// The pixels in one cycle of the pattern.
int dash_cycle(int pixels_per_bit) { return DASH_PATTERN_BITS * pixels_per_bit; }

// The position a stroke or fill starts at. It may come from a cycle of another length: at or
// past this cycle's end it starts over, and a negative one has the cycle added.
int entry_phase(int phase, int cycle) {
  if (phase >= cycle) return 0;
  if (phase < 0) phase += cycle;
  return phase < 0 ? wrap_phase(phase, cycle) : phase;
}

struct LinePen {
  uint16_t mask;
  int pixels_per_bit;
  uint8_t pixel;
};

// Draws the visible steps of the walk; returns the dash position of its last step.
int draw_walk(Raster& r, const LineWalk& w, const LinePen& pen, int phase, bool inside_view) {
  int cycle = dash_cycle(pen.pixels_per_bit);
  int end_phase = wrap_phase(int64_t{phase} + w.major, cycle);
  if (pen.mask == 0) return end_phase;
  int64_t first = 0, last = w.major;
  PixelPoint start{static_cast<int>(w.x0), static_cast<int>(w.y0)};
  int64_t error = w.e0;
  if (!inside_view) {
    if (!visible_steps(w, r.view, first, last)) return end_phase;
    start = walk_point(w, first);
    error = w.e0 - first * w.minor + minor_moves(w, first) * w.major;
  }
  const int stride = r.surface.stride;
  uint8_t* pixel = r.surface.pixels + static_cast<ptrdiff_t>(start.y) * stride + start.x;
  ptrdiff_t major_step = w.x_major ? w.sx : w.sy * stride;
  ptrdiff_t minor_step = w.x_major ? w.sy * stride : w.sx;
  int64_t count = last - first + 1;

  if (pen.mask == SOLID_MASK) {
    for (int64_t i = 0; i < count; ++i) {
      *pixel = pen.pixel;
      pixel += major_step;
      error -= w.minor;
      if (error < 0) {
        error += w.major;
        pixel += minor_step;
      }
    }
    return end_phase;
  }
  int position = wrap_phase(int64_t{phase} + first, cycle);
  for (int64_t i = 0; i < count; ++i) {
    if ((pen.mask >> (position / pen.pixels_per_bit)) & 1u) *pixel = pen.pixel;
    if (++position == cycle) position = 0;
    pixel += major_step;
    error -= w.minor;
    if (error < 0) {
      error += w.major;
      pixel += minor_step;
    }
  }
  return end_phase;
}

int line_dashed(Raster& r, PixelPoint a, PixelPoint b, const LinePen& pen, int phase) {
  const ViewRect& v = r.view;
  int end_phase;
  // A line whose box misses the view costs nothing but its length in the pattern.
  if (std::max(a.x, b.x) < v.x1 || std::min(a.x, b.x) > v.x2 || std::max(a.y, b.y) < v.y1 ||
      std::min(a.y, b.y) > v.y2) {
    int64_t length = std::max(std::llabs(int64_t{b.x} - a.x), std::llabs(int64_t{b.y} - a.y));
    end_phase = wrap_phase(int64_t{phase} + length, dash_cycle(pen.pixels_per_bit));
  } else {
    bool inside = std::min(a.x, b.x) >= v.x1 && std::max(a.x, b.x) <= v.x2 &&
                  std::min(a.y, b.y) >= v.y1 && std::max(a.y, b.y) <= v.y2;
    end_phase = draw_walk(r, make_walk(a, b), pen, phase, inside);
  }
  return end_phase;
}

LinePen line_pen(const Raster& r, const Pen& pen) {
  return {static_cast<uint16_t>(pen.dash_mask), r.pixels_per_dash_bit,
          r.surface.pixel_of_colour[pen.colour & 15]};
}

void mark_drawn(Raster& r) {
  if (r.surface.frame != nullptr) r.surface.frame->fetch_add(1, std::memory_order_release);
}

// ---- Screen images of page lengths ------------------------------------------------------------

// The pixel offset of a page vector: screen image of v minus screen image of (0, 0), worked
// out unclamped so that a far view origin does not bend it.
PixelPoint screen_delta(const ScreenMapping& m, PagePoint v) {
  double fx = m.zoom.x_scale * m.kx, fy = m.zoom.y_scale * m.ky;
  double dx = std::trunc((v.x - m.zoom.x_offset) * fx) - std::trunc(-m.zoom.x_offset * fx);
  double dy = std::trunc((v.y - m.zoom.y_offset) * fy) - std::trunc(-m.zoom.y_offset * fy);
  constexpr double LIMIT = 65534.0;  // the widest span clamped pixel coordinates can have
  return {static_cast<int>(std::clamp(dx, -LIMIT, LIMIT)),
          static_cast<int>(std::clamp(dy, -LIMIT, LIMIT))};
}

PixelPoint offset(PixelPoint p, PixelPoint d) { return {p.x + d.x, p.y + d.y}; }

PixelPoint screen_of(const Drawing& d, PagePoint p) { return page_to_screen(d.mapping, p); }

PagePoint page_of(const PathPoint& p) { return {p.page_x, p.page_y}; }

PixelPoint pixel_of(const PathPoint& p) { return {p.screen_x, p.screen_y}; }

bool inside_window(PagePoint p, const PageRect& w) {
  return p.x >= w.x_min && p.x <= w.x_max && p.y >= w.y_min && p.y <= w.y_max;
}

bool box_meets_window(PagePoint p, PagePoint q, const PageRect& w) {
  return std::max(p.x, q.x) >= w.x_min && std::min(p.x, q.x) <= w.x_max &&
         std::max(p.y, q.y) >= w.y_min && std::min(p.y, q.y) <= w.y_max;
}

// Whether the box round the pixels meets the view: the shape they span may show.
bool corners_meet_view(std::initializer_list<PixelPoint> corners, const ViewRect& v) {
  auto [x_low, x_high] = std::minmax(corners, [](PixelPoint l, PixelPoint r) { return l.x < r.x; });
  auto [y_low, y_high] = std::minmax(corners, [](PixelPoint l, PixelPoint r) { return l.y < r.y; });
  return x_high.x >= v.x1 && x_low.x <= v.x2 && y_high.y >= v.y1 && y_low.y <= v.y2;
}

// ---- Quadrilateral fill -----------------------------------------------------------------------

// The points of a Bresenham line with each diagonal step split in two (x first, then y), so that
// lines drawn from successive points leave no gaps.
struct EdgeWalker {
  LineWalk walk;
  int64_t step = 0;
  bool half = false;  // the x move of a diagonal step is done, the y move is next
  PixelPoint point;
};

EdgeWalker make_edge_walker(PixelPoint a, PixelPoint b) {
  return {.walk = make_walk(a, b), .point = a};
}

bool edge_done(const EdgeWalker& e) { return e.step >= e.walk.major && !e.half; }

void edge_advance(EdgeWalker& e) {
  if (e.half) {
    e.point = walk_point(e.walk, e.step);
    e.half = false;
    return;
  }
  PixelPoint next = walk_point(e.walk, e.step + 1);
  ++e.step;
  if (next.x != e.point.x && next.y != e.point.y) {
    e.point.x = next.x;
    e.half = true;
  } else {
    e.point = next;
  }
}

// Lines from the start edge a0-b0 to the end edge a1-b1, each starting at the phase held on
// entry; a list that runs out goes on along b0-b1 (or b1-b0) until both have run out.
// The corners come as pixels: a chain converts each mitre point once for the two quadrilaterals
// that share it.
void fill_quadrilateral(Drawing& d, PixelPoint sa0, PixelPoint sa1, PixelPoint sb1,
                        PixelPoint sb0) {
  Raster& r = d.raster;
  LinePen pen = line_pen(r, d.path.pen);
  int entry_phase = d.path.dash_phase;
  EdgeWalker first = make_edge_walker(sa0, sb0);
  EdgeWalker second = make_edge_walker(sa1, sb1);
  bool first_on_base = false, second_on_base = false;
  for (;;) {
    d.path.dash_phase = line_dashed(r, first.point, second.point, pen, entry_phase);
    bool first_out = first_on_base || edge_done(first);
    bool second_out = second_on_base || edge_done(second);
    if (first_out && second_out) break;
    if (!first_on_base && edge_done(first)) {
      first = make_edge_walker(sb0, sb1);
      first_on_base = true;
    }
    if (!second_on_base && edge_done(second)) {
      second = make_edge_walker(sb1, sb0);
      second_on_base = true;
    }
    if (!edge_done(first)) edge_advance(first);
    if (!edge_done(second)) edge_advance(second);
  }
}

// ---- Mitred chain -----------------------------------------------------------------------------

struct EdgePair {
  PagePoint a;
  PagePoint b;
};

// The two corners at the end P of a segment leaving P toward `toward`: A on the side
// h (dy, -dx) / L, B opposite; a square cap moves both back by h along the segment.
EdgePair end_corners(PagePoint p, PagePoint toward, double h, int cap) {
  double dx = toward.x - p.x, dy = toward.y - p.y;
  double length = std::sqrt(dx * dx + dy * dy);
  double ux = 1.0, uy = 0.0;
  if (length != 0.0) {
    ux = dx / length;
    uy = dy / length;
  }
  double ex = h * ux, ey = h * uy;
  if (cap == CAP_SQUARE) {
    return {{p.x - ex + ey, p.y - ey - ex}, {p.x - ex - ey, p.y - ey + ex}};
  }
  return {{p.x + ey, p.y - ex}, {p.x - ey, p.y + ex}};
}

// The unit normal of a segment on its A side, (dy, -dx) / L; none for a segment of no length.
struct SideNormal {
  double x = 0.0;
  double y = 0.0;
  bool defined = false;
};

SideNormal side_normal(PagePoint from, PagePoint to) {
  double dx = to.x - from.x, dy = to.y - from.y, length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0) return {};
  return {dy / length, -dx / length, true};
}

PagePoint along_normal(PagePoint q, SideNormal n, double h) {
  return {q.x + h * n.x, q.y + h * n.y};
}

// A mitre longer than this many half-widths (a turn sharper than about 11.5 degrees) is
// bevelled instead: unbounded spikes at the sharp turns of a noisy curve would cross the page.
constexpr double MITRE_LIMIT = 10.0;

// Where the band of P -> Q ends and the band of Q -> R begins, on the A and B sides.
struct Joint {
  PagePoint end_a;
  PagePoint end_b;
  PagePoint next_a;
  PagePoint next_b;
  bool bevel;
};

PagePoint mirrored(PagePoint m, PagePoint q) { return {2 * q.x - m.x, 2 * q.y - m.y}; }

Joint symmetric_joint(PagePoint q, PagePoint end_a, PagePoint next_a, bool bevel) {
  return {end_a, mirrored(end_a, q), next_a, mirrored(next_a, q), bevel};
}

// The joint at Q of P -> Q -> R, whose A-side normals are n1 and n2: the mitre point is where the
// two bands' A-side edges meet, Q + h (n1 + n2) / (1 + n1 . n2), at h sqrt(2 / (1 + n1 . n2))
// from Q. A segment of no length takes the other one's edge; two give (Q.x, Q.y - h).
Joint mitre_joint(PagePoint q, SideNormal n1, SideNormal n2, double h) {
  if (!n1.defined && !n2.defined) {
    PagePoint m{q.x, q.y - h};
    return symmetric_joint(q, m, m, false);
  }
  if (!n1.defined) n1 = n2;
  if (!n2.defined) n2 = n1;
  double c = 1.0 + n1.x * n2.x + n1.y * n2.y;
  if (c < 2.0 / (MITRE_LIMIT * MITRE_LIMIT)) {
    return symmetric_joint(q, along_normal(q, n1, h), along_normal(q, n2, h), true);
  }
  PagePoint m{q.x + h * (n1.x + n2.x) / c, q.y + h * (n1.y + n2.y) / c};
  return symmetric_joint(q, m, m, false);
}

void stroke_mitred(Drawing& d, int first, int count) {
  const Pen& pen = d.path.pen;
  const auto& pts = d.path.points;
  double h = pen.line_width * 0.5;
  PagePoint p0 = page_of(pts[first]), p1 = page_of(pts[first + 1]);
  EdgePair start = end_corners(p0, p1, h, pen.line_cap);
  PixelPoint a = screen_of(d, start.a), b = screen_of(d, start.b);
  SideNormal normal = side_normal(p0, p1);
  for (int i = first; i + 1 < first + count; ++i) {
    if (drawing_aborted(d)) return;
    PagePoint p = page_of(pts[i]), q = page_of(pts[i + 1]);
    Joint joint;
    if (i + 2 < first + count) {
      SideNormal next_normal = side_normal(q, page_of(pts[i + 2]));
      joint = mitre_joint(q, normal, next_normal, h);
      normal = next_normal;
    } else {
      // B side first: the end is computed looking back from Q.
      EdgePair end = end_corners(q, p, h, pen.line_cap);
      joint = {end.b, end.a, end.b, end.a, false};
    }
    PixelPoint end_a = screen_of(d, joint.end_a), end_b = screen_of(d, joint.end_b);
    PixelPoint next_a = end_a, next_b = end_b;
    if (joint.bevel) {
      next_a = screen_of(d, joint.next_a);
      next_b = screen_of(d, joint.next_b);
    }
    // The band reaches up to its corners, so a segment just outside the window may still show.
    if (box_meets_window(p, q, d.page_window) ||
        corners_meet_view({a, b, end_a, end_b, next_a, next_b}, d.raster.view)) {
      fill_quadrilateral(d, a, end_a, end_b, b);
      if (joint.bevel) {
        // Both wedges between the two segments' ends; the inner one lies under the band.
        PixelPoint sq = screen_of(d, q);
        fill_quadrilateral(d, sq, end_a, next_a, sq);
        fill_quadrilateral(d, sq, end_b, next_b, sq);
      }
    }
    a = next_a;
    b = next_b;
  }
}

// ---- Round pen -------------------------------------------------------------------------------

void build_pen(Raster& r, const ScreenMapping& m, float width) {
  PixelPoint down = screen_delta(m, {0.0, width}), across = screen_delta(m, {width, 0.0});
  double r1 = std::hypot(down.x, down.y), r2 = std::hypot(across.x, across.y);
  int n = static_cast<int>((r1 + r2) * 2.25 + 1.0);
  if (n % 2 != 0) ++n;
  double h = width * 0.5;
  r.pen.resize(n);
  for (int i = 0; i < n; ++i) {
    double angle = i * 2.0 * std::numbers::pi / n;
    r.pen[i] = screen_delta(m, {std::sin(angle) * h, std::cos(angle) * h});
  }
  r.pen_is_dot =
      std::all_of(r.pen.begin(), r.pen.end(), [](PixelPoint o) { return o.x == 0 && o.y == 0; });
  r.pen_width = width;
}

int pen_index(int64_t i, int n) { return static_cast<int>(((i % n) + n) % n); }

// The pairs of a round pen whose lines may meet the view, as a range first..last of 0..count-1.
// The lines' offsets across the segment fall steadily from one side of the pen to the other,
// so a pen much wider than the view is searched rather than walked; a margin of a few pixels
// covers the rounding of the pen's points. Small pens are walked whole.
template <typename OffsetOf>
std::pair<int, int> pairs_that_may_show(int count, OffsetOf offset_of, double near_side,
                                        double far_side) {
  constexpr int SEARCHED_FROM = 128;
  constexpr double MARGIN = 4.0;
  if (count < SEARCHED_FROM) return {0, count - 1};
  bool falling = offset_of(0) > offset_of(count - 1);
  // The first pair at or past the near (or far) edge, along the direction the offsets move.
  auto first_reaching = [&](auto reached) {
    int low = 0, high = count;
    while (low < high) {
      int middle = low + (high - low) / 2;
      if (reached(offset_of(middle)))
        high = middle;
      else
        low = middle + 1;
    }
    return low;
  };
  if (falling) {
    int first = first_reaching([&](double o) { return o <= far_side + MARGIN; });
    int past = first_reaching([&](double o) { return o < near_side - MARGIN; });
    return {first, past - 1};
  }
  int first = first_reaching([&](double o) { return o >= near_side - MARGIN; });
  int past = first_reaching([&](double o) { return o > far_side + MARGIN; });
  return {first, past - 1};
}

// The segment's centre line on the screen, and how far along it the part shown starts.
struct CentreLine {
  PixelPoint from;
  PixelPoint to;
  int64_t skipped = 0;  // pixels cut off at the start, which the pattern is carried past
};

// The centre line cut to the window grown by the pen, so that its screen images stay true;
// nothing when none of the capsule can show.
std::optional<CentreLine> centre_line_in_window(const Drawing& d, PagePoint p, PagePoint q,
                                                CentreLine whole) {
  if (inside_window(p, d.page_window) && inside_window(q, d.page_window)) return whole;
  double h = std::fabs(d.path.pen.line_width * 0.5);
  PageRect grown{d.page_window.x_min - h, d.page_window.y_min - h, d.page_window.x_max + h,
                 d.page_window.y_max + h};
  auto visible = clip_segment_to_rect({p, q}, grown);
  if (!visible) return std::nullopt;
  PixelPoint cut = screen_delta(d.mapping, {visible->from.x - p.x, visible->from.y - p.y});
  return CentreLine{screen_of(d, visible->from), screen_of(d, visible->to),
                    std::max(std::abs(cut.x), std::abs(cut.y))};
}

// The pen point that pairs start at: the one facing back along the segment's direction. A pen
// under a pixel is all one point, and where it starts does not matter.
int64_t first_pen_point(const Raster& r, PagePoint p, PagePoint q, int n) {
  if (r.pen_is_dot || (p.x == q.x && p.y == q.y)) return 0;
  return static_cast<int64_t>(-n * std::atan2(q.y - p.y, q.x - p.x) / (2 * std::numbers::pi));
}

// Offsets across the centre line, from its start: where a parallel line stands.
struct AcrossLine {
  PixelPoint origin;
  double ux = 1.0;  // a dot: its chords run along x
  double uy = 0.0;

  AcrossLine(PixelPoint from, PixelPoint to) : origin(from) {
    double dx = to.x - from.x, dy = to.y - from.y, length = std::sqrt(dx * dx + dy * dy);
    if (length != 0.0) {
      ux = dx / length;
      uy = dy / length;
    }
  }
  double operator()(double x, double y) const { return (y - origin.y) * ux - (x - origin.x) * uy; }
  double operator()(PixelPoint a) const { return (*this)(a.x, a.y); }
};

// The band of offsets the view's corners span, with a little to spare.
struct OffsetBand {
  double near_side;
  double far_side;
};

OffsetBand view_band(const AcrossLine& across, const ViewRect& v) {
  constexpr double SLACK = 2.0;
  const double corners[4] = {across(v.x1, v.y1), across(v.x2, v.y1), across(v.x1, v.y2),
                             across(v.x2, v.y2)};
  return {*std::min_element(corners, corners + 4) - SLACK,
          *std::max_element(corners, corners + 4) + SLACK};
}

// Draws lines parallel to the centre line, each dashed from where the centre line's pattern
// stands level with its start. A line whose offset lies beyond the view's band is passed over
// at once, so a pen wider than the view costs what the view shows.
struct ParallelLines {
  Raster& r;
  const LinePen& line;
  const AcrossLine& across;
  OffsetBand band;
  int base;  // the pattern's phase at the centre line's start
  int cycle;
  int64_t centre_count;  // pixels along the centre line
  int& dash_phase;
  // Where the pattern stands after the last line passed over (kept unwrapped until needed).
  int64_t passed_over_end = 0;
  bool passed_over_last = false;

  static int64_t pixel_count(PixelPoint a, PixelPoint b) {
    return std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
  }
  int64_t start_phase(int64_t count) const { return base + (centre_count - count) / 2; }

  void pass_over(PixelPoint a, PixelPoint b) {
    int64_t count = pixel_count(a, b);
    passed_over_end = start_phase(count) + count - 1;
    passed_over_last = true;
  }

  void draw(PixelPoint a, PixelPoint b) {
    double offset_a = across(a), offset_b = across(b);
    if ((offset_a < band.near_side && offset_b < band.near_side) ||
        (offset_a > band.far_side && offset_b > band.far_side)) {
      pass_over(a, b);
      return;
    }
    passed_over_last = false;
    dash_phase = line_dashed(r, a, b, line, wrap_phase(start_phase(pixel_count(a, b)), cycle));
  }

  // After the last line: a pattern that ended on a line passed over ends where that line would.
  void finish() const {
    if (passed_over_last) dash_phase = wrap_phase(passed_over_end, cycle);
  }
};

// The segment's capsule as n/2 lines parallel to it, one per pair of opposite pen points.
void stroke_round_segment(Drawing& d, const PathPoint& from, const PathPoint& to) {
  Raster& r = d.raster;
  const Pen& pen = d.path.pen;
  const PagePoint p = page_of(from), q = page_of(to);
  const auto centre = centre_line_in_window(d, p, q, {pixel_of(from), pixel_of(to)});
  if (!centre) return;
  const PixelPoint sp = centre->from, sq = centre->to;

  if (r.pen_width != pen.line_width || r.pen.empty()) build_pen(r, d.mapping, pen.line_width);
  const int n = static_cast<int>(r.pen.size());
  const int64_t start = first_pen_point(r, p, q, n);
  const int cycle = dash_cycle(r.pixels_per_dash_bit);
  const LinePen line = line_pen(r, pen);
  const AcrossLine across(sp, sq);
  ParallelLines lines{.r = r,
                      .line = line,
                      .across = across,
                      .band = view_band(across, r.view),
                      .base = wrap_phase(d.path.dash_phase + centre->skipped, cycle),
                      .cycle = cycle,
                      .centre_count = ParallelLines::pixel_count(sp, sq),
                      .dash_phase = d.path.dash_phase};
  // Pair i joins pen point start - 1 - i at P to start + i at Q.
  auto pen_at_p = [&](int i) { return r.pen[pen_index(start - 1 - i, n)]; };
  auto pen_at_q = [&](int i) { return r.pen[pen_index(start + i, n)]; };
  auto [first, last] = pairs_that_may_show(
      n / 2, [&](int i) { return across(offset(sp, pen_at_p(i))); }, lines.band.near_side,
      lines.band.far_side);
  int begin = std::max(first - 1, 0);  // the pair before the first gives its previous points
  PixelPoint previous0 = pen_at_p(std::max(begin - 1, 0)),
             previous1 = pen_at_q(std::max(begin - 1, 0));
  for (int i = begin; i <= last; ++i) {
    PixelPoint pen0 = pen_at_p(i), pen1 = pen_at_q(i);
    bool moved_diagonally = i > 0 && ((pen0.x != previous0.x && pen0.y != previous0.y) ||
                                      (pen1.x != previous1.x && pen1.y != previous1.y));
    if (moved_diagonally) {
      lines.draw(offset(sp, {pen0.x, previous0.y}), offset(sq, {pen1.x, previous1.y}));
    }
    lines.draw(offset(sp, pen0), offset(sq, pen1));
    previous0 = pen0;
    previous1 = pen1;
  }
  // The last pair lies beyond the view: the pattern ends where its line would.
  if (last < n / 2 - 1) {
    lines.pass_over(offset(sp, pen_at_p(n / 2 - 1)), offset(sq, pen_at_q(n / 2 - 1)));
  }
  lines.finish();
}

// ---- Hairlines -------------------------------------------------------------------------------

// The pixels of a solid hairline that stay in one pixel column, gathered over consecutive
// segments. A dense curve has many points to a column, and its segments there overlap: one
// vertical line over their span sets the same pixels, in the same colour, once.
struct ColumnRun {
  bool open = false;
  int x = 0;
  int top = 0;
  int bottom = 0;
};

void flush_column(Raster& r, ColumnRun& run, const LinePen& pen) {
  if (run.open) line_dashed(r, {run.x, run.top}, {run.x, run.bottom}, pen, 0);
  run.open = false;
}

// Draws one segment of the hairline; a solid pen gathers vertical segments into `run`.
int hairline_segment(Raster& r, ColumnRun& run, PixelPoint a, PixelPoint b, const LinePen& pen,
                     int phase) {
  if (pen.mask != SOLID_MASK || a.x != b.x) {
    flush_column(r, run, pen);
    return line_dashed(r, a, b, pen, phase);
  }
  int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  // A span that meets or touches the run joins it; any other starts a run of its own.
  if (run.open && run.x == a.x && top <= run.bottom + 1 && bottom >= run.top - 1) {
    run.top = std::min(run.top, top);
    run.bottom = std::max(run.bottom, bottom);
  } else {
    flush_column(r, run, pen);
    run = {true, a.x, top, bottom};
  }
  return wrap_phase(int64_t{phase} + (bottom - top), dash_cycle(pen.pixels_per_bit));
}

void stroke_hairline(Drawing& d, int first, int count) {
  LinePen pen = line_pen(d.raster, d.path.pen);
  const auto& pts = d.path.points;
  ColumnRun run;
  for (int i = first; i + 1 < first + count; ++i) {
    if (drawing_aborted(d)) break;
    PagePoint from = page_of(pts[i]), to = page_of(pts[i + 1]);
    if (inside_window(from, d.page_window) && inside_window(to, d.page_window)) {
      // Nothing to cut: the pixels converted when the points were added serve.
      d.path.dash_phase = hairline_segment(d.raster, run, pixel_of(pts[i]), pixel_of(pts[i + 1]),
                                           pen, d.path.dash_phase);
      continue;
    }
    auto visible = clip_segment_to_rect({from, to}, d.page_window);
    if (!visible) continue;
    d.path.dash_phase = hairline_segment(d.raster, run, screen_of(d, visible->from),
                                         screen_of(d, visible->to), pen, d.path.dash_phase);
  }
  flush_column(d.raster, run, pen);
}

// ---- Fill -------------------------------------------------------------------------------------

constexpr int ROW_CROSSING_LIMIT = 150;

void add_crossing(Raster& r, int& count, int x, int y) {
  if (count >= static_cast<int>(r.crossing_x.size())) return;
  r.crossing_x[count] = x;
  r.crossing_row[count] = y - r.view.y1;
  ++count;
}

// One crossing per scan line of the line a -> b (rows already inside the view): the point with
// the smallest x on that line.
void add_edge_crossings(Raster& r, int& count, PixelPoint a, PixelPoint b) {
  LineWalk w = make_walk(a, b);
  if (!w.x_major) {
    // One point a row: the ordinary walk.
    int x = a.x;
    int64_t error = w.e0;
    for (int64_t k = 0; k <= w.major; ++k) {
      add_crossing(r, count, x, static_cast<int>(w.y0 + w.sy * k));
      error -= w.minor;
      if (error < 0) {
        error += w.major;
        x += w.sx;
      }
    }
    return;
  }
  // Each row holds a run of steps; the smallest x is at one end of the run.
  for (int64_t t = 0; t <= w.minor; ++t) {
    int64_t first = first_step_with_moves(w, t);
    int64_t last = std::min(first_step_with_moves(w, t + 1) - 1, w.major);
    int64_t k = w.sx >= 0 ? first : last;
    PixelPoint p = walk_point(w, k);
    add_crossing(r, count, p.x, p.y);
  }
}

// x on the edge at row y, the product in 64 bits and the division truncated.
int edge_x_at(PixelPoint low, PixelPoint high, int y) {
  return static_cast<int>(low.x +
                          int64_t{y - low.y} * (high.x - low.x) / (int64_t{high.y} - low.y));
}

bool same_pixel(const PathPoint& a, const PathPoint& b) {
  return a.screen_x == b.screen_x && a.screen_y == b.screen_y;
}

// The crossings of one subpath's edges, each vertex passed through counted once.
void subpath_crossings(Drawing& d, int first, int size, int& count) {
  Raster& r = d.raster;
  const auto& pts = d.path.points;
  LinePen pen = line_pen(r, d.path.pen);
  bool closed = same_pixel(pts[first], pts[first + size - 1]);
  for (int i = 0; i + 1 < size; ++i) {
    if (drawing_aborted(d)) return;
    PixelPoint a = pixel_of(pts[first + i]), b = pixel_of(pts[first + i + 1]);
    // Every filled area also gets its outline in the current colour and dash.
    d.path.dash_phase = line_dashed(r, a, b, pen, d.path.dash_phase);
    if (a.y == b.y) continue;

    // The vertex after b whose y differs from b's, going round the subpath.
    int j = i + 1;
    PixelPoint after = a;
    for (int steps = 0; steps < size; ++steps) {
      j = j + 1 < size ? j + 1 : (closed ? 1 : 0);
      PixelPoint v = pixel_of(pts[first + j]);
      if (v.y != b.y) {
        after = v;
        break;
      }
    }
    bool extremum = (after.y - b.y > 0) == (a.y - b.y > 0);

    PixelPoint from = a, to = b;
    PixelPoint low = a.y < b.y ? a : b, high = a.y < b.y ? b : a;
    if (high.y < r.view.y1 || low.y > r.view.y2) continue;
    auto cut = [&](PixelPoint& end) {
      if (end.y < r.view.y1) end = {edge_x_at(low, high, r.view.y1), r.view.y1};
      if (end.y > r.view.y2) end = {edge_x_at(low, high, r.view.y2), r.view.y2};
    };
    cut(from);
    cut(to);
    bool b_kept = to.y == b.y;
    int before = count;
    add_edge_crossings(r, count, from, to);
    if (!extremum && b_kept && count > before) --count;
  }
}

void shell_sort(int32_t* values, int n) {
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      int32_t value = values[i];
      int j = i;
      for (; j >= gap && values[j - gap] > value; j -= gap) values[j] = values[j - gap];
      values[j] = value;
    }
  }
}

// Spans between the first and second crossing of each row, the third and fourth, and so on.
void fill_rows(Drawing& d, int count) {
  Raster& r = d.raster;
  // Bucket the crossings by row, each row keeping the order they were found in. Only the rows
  // the fill reaches are touched, so that a small fill costs little however tall the view.
  int lowest = r.crossing_row[0], highest = r.crossing_row[0];
  for (int i = 1; i < count; ++i) {
    lowest = std::min(lowest, r.crossing_row[i]);
    highest = std::max(highest, r.crossing_row[i]);
  }
  std::fill(r.row_start.begin() + lowest, r.row_start.begin() + highest + 2, 0);
  for (int i = 0; i < count; ++i) ++r.row_start[r.crossing_row[i] + 1];
  for (int row = lowest; row <= highest; ++row) r.row_start[row + 1] += r.row_start[row];
  std::copy(r.row_start.begin() + lowest, r.row_start.begin() + highest + 1,
            r.row_next.begin() + lowest);
  for (int i = 0; i < count; ++i) r.sorted_x[r.row_next[r.crossing_row[i]]++] = r.crossing_x[i];

  uint8_t pixel = r.surface.pixel_of_colour[d.path.pen.colour & 15];
  std::array<int32_t, ROW_CROSSING_LIMIT> line;
  for (int row = lowest; row <= highest; ++row) {
    if (drawing_aborted(d)) return;
    int n = std::min(r.row_start[row + 1] - r.row_start[row], ROW_CROSSING_LIMIT);
    std::copy_n(r.sorted_x.begin() + r.row_start[row], n, line.begin());
    if (n == 2) {
      if (line[1] < line[0]) std::swap(line[0], line[1]);
    } else {
      shell_sort(line.data(), n);
    }
    uint8_t* row_pixels =
        r.surface.pixels + static_cast<ptrdiff_t>(row + r.view.y1) * r.surface.stride;
    for (int i = 0; i + 1 < n; i += 2) {
      int x1 = std::max(line[i], r.view.x1), x2 = std::min(line[i + 1], r.view.x2);
      if (x1 <= x2) std::fill(row_pixels + x1, row_pixels + x2 + 1, pixel);
    }
  }
}

bool view_is_empty(const ViewRect& v) { return v.x2 < v.x1 || v.y2 < v.y1; }

}  // namespace

// ---- Public operations ----------------------------------------------------------------------

Raster make_raster(Surface surface, ViewRect view) {
  Raster r;
  r.surface = surface;
  if (surface.pixels == nullptr) {
    r.view = {0, 0, -1, -1};
    return r;
  }
  r.view = {std::max(view.x1, 0), std::max(view.y1, 0), std::min(view.x2, surface.width - 1),
            std::min(view.y2, surface.height - 1)};
  if (view_is_empty(r.view)) return r;
  // Each edge of a fill adds at most one crossing a row, and a fill has fewer edges than the
  // path has points: the buffers never need to grow.
  int rows = r.view.y2 - r.view.y1 + 1;
  size_t capacity = static_cast<size_t>(PATH_MAX_POINTS) * rows;
  r.crossing_x.resize(capacity);
  r.crossing_row.resize(capacity);
  r.sorted_x.resize(capacity);
  r.row_start.resize(rows + 1);
  r.row_next.resize(rows);
  return r;
}

void set_pixel_clipped(Raster& r, int x, int y, int colour) {
  const ViewRect& v = r.view;
  if (x < v.x1 || x > v.x2 || y < v.y1 || y > v.y2) return;
  r.surface.pixels[static_cast<ptrdiff_t>(y) * r.surface.stride + x] =
      r.surface.pixel_of_colour[colour & 15];
}

void fill_span_clipped(Raster& r, int y, int x1, int x2, int colour) {
  const ViewRect& v = r.view;
  if (y < v.y1 || y > v.y2 || x2 < v.x1 || x1 > v.x2) return;
  x1 = std::max(x1, v.x1);
  x2 = std::min(x2, v.x2);
  uint8_t* row = r.surface.pixels + static_cast<ptrdiff_t>(y) * r.surface.stride;
  std::fill(row + x1, row + x2 + 1, r.surface.pixel_of_colour[colour & 15]);
}

int draw_line_dashed(Raster& r, PixelPoint a, PixelPoint b, const DashPen& pen, int phase) {
  LinePen line{pen.mask, std::max(pen.pixels_per_bit, 1),
               r.surface.pixel_of_colour[pen.colour & 15]};
  int cycle = dash_cycle(line.pixels_per_bit);
  int end = line_dashed(r, a, b, line, wrap_phase(phase, cycle));
  mark_drawn(r);
  return end;
}

void path_stroke_on_screen(Drawing& d) {
  Raster& r = d.raster;
  const Pen& pen = d.path.pen;
  if (view_is_empty(r.view)) return;
  r.pixels_per_dash_bit = std::max(1, screen_delta(d.mapping, {pen.line_width, 0.0}).x);
  d.path.dash_phase = entry_phase(d.path.dash_phase, dash_cycle(r.pixels_per_dash_bit));
  const PathState& path = d.path;
  for (int s = 0; s < path.subpath_count; ++s) {
    if (drawing_aborted(d)) break;
    int first = path.subpath_start[s];
    int end = s + 1 < path.subpath_count ? path.subpath_start[s + 1] : path.point_count;
    int count = end - first;
    if (count == 1) {
      if (pen.line_join == JOIN_ROUND) {
        stroke_round_segment(d, path.points[first], path.points[first]);
      }
    } else if (count >= 2) {
      if (pen.line_width == 0.0f) {
        stroke_hairline(d, first, count);
      } else if (pen.line_join == JOIN_ROUND) {
        // Each segment is cut to the window grown by the pen, so one that runs just outside
        // still shows what its pen reaches in.
        for (int i = first; i + 1 < end; ++i) {
          if (drawing_aborted(d)) break;
          stroke_round_segment(d, path.points[i], path.points[i + 1]);
        }
      } else if (pen.line_join == JOIN_MITRE) {
        stroke_mitred(d, first, count);
      }
    }
  }
  mark_drawn(r);
}

void path_fill_on_screen(Drawing& d) {
  if (view_is_empty(d.raster.view)) return;
  d.path.dash_phase = entry_phase(d.path.dash_phase, dash_cycle(d.raster.pixels_per_dash_bit));
  const PathState& path = d.path;
  int count = 0;
  for (int s = 0; s < path.subpath_count; ++s) {
    int first = path.subpath_start[s];
    int end = s + 1 < path.subpath_count ? path.subpath_start[s + 1] : path.point_count;
    if (end - first >= 3) subpath_crossings(d, first, end - first, count);
    if (drawing_aborted(d)) break;
  }
  if (count > 0 && !drawing_aborted(d)) fill_rows(d, count);
  mark_drawn(d.raster);
}

void disc_on_screen(Drawing& d, PagePoint centre, double page_radius) {
  Raster& r = d.raster;
  if (view_is_empty(r.view)) return;
  int64_t ry = std::abs(screen_delta(d.mapping, {0.0, page_radius}).y);
  int64_t rx = std::abs(screen_delta(d.mapping, {page_radius, 0.0}).x);
  PixelPoint c = screen_of(d, centre);
  uint8_t pixel = r.surface.pixel_of_colour[d.path.pen.colour & 15];
  int64_t top = std::max<int64_t>(-ry, int64_t{r.view.y1} - c.y);
  int64_t bottom = std::min<int64_t>(ry, int64_t{r.view.y2} - c.y);
  for (int64_t dy = top; dy <= bottom; ++dy) {
    if (drawing_aborted(d)) break;
    double inside = static_cast<double>(ry * ry - dy * dy);
    int64_t half = inside > 0.0 && ry != 0
                       ? static_cast<int64_t>(std::sqrt(inside) * static_cast<double>(rx) / ry)
                       : 0;
    int64_t x1 = std::max<int64_t>(c.x - half, r.view.x1);
    int64_t x2 = std::min<int64_t>(c.x + half, r.view.x2);
    if (x1 > x2) continue;
    uint8_t* row = r.surface.pixels + (c.y + dy) * r.surface.stride;
    std::fill(row + x1, row + x2 + 1, pixel);
  }
  mark_drawn(r);
}

SavedRect save_screen_rect(const Raster& r, int x1, int y1, int x2, int y2) {
  SavedRect saved;
  if (r.surface.pixels == nullptr) return saved;
  saved.x1 = std::max(std::min(x1, x2), 0);
  saved.y1 = std::max(std::min(y1, y2), 0);
  saved.x2 = std::min(std::max(x1, x2), r.surface.width - 1);
  saved.y2 = std::min(std::max(y1, y2), r.surface.height - 1);
  if (saved.x2 < saved.x1 || saved.y2 < saved.y1) return SavedRect{};
  int width = saved.x2 - saved.x1 + 1;
  saved.pixels.resize(static_cast<size_t>(width) * (saved.y2 - saved.y1 + 1));
  for (int y = saved.y1; y <= saved.y2; ++y) {
    const uint8_t* row = r.surface.pixels + static_cast<ptrdiff_t>(y) * r.surface.stride;
    std::copy_n(row + saved.x1, width, saved.pixels.begin() + (y - saved.y1) * width);
  }
  return saved;
}

void restore_screen_rect(Raster& r, const SavedRect& saved, PutAction action) {
  if (r.surface.pixels == nullptr || saved.pixels.empty()) return;
  int width = saved.x2 - saved.x1 + 1;
  for (int y = saved.y1; y <= saved.y2; ++y) {
    uint8_t* row = r.surface.pixels + static_cast<ptrdiff_t>(y) * r.surface.stride + saved.x1;
    const uint8_t* from = saved.pixels.data() + static_cast<ptrdiff_t>(y - saved.y1) * width;
    for (int x = 0; x < width; ++x) row[x] = action == PUT_XOR ? row[x] ^ from[x] : from[x];
  }
  mark_drawn(r);
}
