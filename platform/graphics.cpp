// The graphics library: pixels, lines, shapes, fills and images on the shared screen.
//
// Everything is clipped to the clip region pixel by pixel, so coordinates may lie anywhere in
// int range. The renderer draws through set_pixel and one-row filled rectangles, so those two
// stay short: no allocation, no system call, and one frame bump a call.
//
// Outlines flip each of their pixels once in exclusive-or mode (a closed figure's corners
// included), so that drawing a figure twice restores the screen and a single drawing shows
// every corner.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics_state.h"

namespace {

constexpr double PI = 3.14159265358979323846;

__extension__ using Wide = __int128;  // for products of two pixel distances across int range

// How far out of the box's inner radius a pixel centre may lie and still belong to an ellipse:
// the midpoint algorithm's half pixel, trimmed so that a 3 x 3 box gives a plus, not a square.
constexpr double ELLIPSE_RADIUS_SLACK = 0.35;

PixelRect ordered(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool clip_contains(const PixelRect& clip, int x, int y) {
  return x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2;
}

uint8_t* pixel_row(const GraphicsState& state, int y) {
  return state.screen->pixels + static_cast<size_t>(y) * static_cast<size_t>(state.width);
}

// An outline pixel: honours the write mode and the clip region.
void plot(const GraphicsState& state, int x, int y) {
  if (!clip_contains(state.clip, x, y)) return;
  uint8_t& pixel = pixel_row(state, y)[x];
  if (state.write_mode == WRITE_XOR) {
    pixel ^= state.colour;
  } else {
    pixel = state.colour;
  }
}

// A fill pixel: always replaces, through the fill mask.
void plot_filled(const GraphicsState& state, int x, int y) {
  if (!clip_contains(state.clip, x, y)) return;
  if (state.fill_masked && ((state.fill_mask[y & 7] >> (7 - (x & 7))) & 1) == 0) return;
  pixel_row(state, y)[x] = state.colour;
}

// A row of a fill from x1 to x2, clipped.
void fill_row(const GraphicsState& state, int y, int x1, int x2) {
  const PixelRect& clip = state.clip;
  if (y < clip.y1 || y > clip.y2) return;
  x1 = std::max(x1, clip.x1);
  x2 = std::min(x2, clip.x2);
  if (x1 > x2) return;
  uint8_t* row = pixel_row(state, y);
  if (!state.fill_masked) {
    std::memset(row + x1, state.colour, static_cast<size_t>(x2 - x1) + 1);
    return;
  }
  const unsigned bits = state.fill_mask[y & 7];
  for (int x = x1; x <= x2; ++x) {
    if ((bits >> (7 - (x & 7))) & 1) row[x] = state.colour;
  }
}

bool style_allows(uint16_t style, long index) { return (style >> (15 - (index & 15))) & 1; }

// Walks the Bresenham line from one point to the other, both ends included, calling
// visit(x, y, i, count) with i the pixel's index along the line, for the pixels whose coordinate
// along the line's longer axis lies within the window. The walk starts where the window does, in
// the state the full walk would have reached there, so that a line from far off the screen costs
// no more than its visible part.
template <typename Visit>
void walk_line(PixelPoint from, PixelPoint to, const PixelRect& window, Visit visit) {
  const long dx = std::labs(static_cast<long>(to.x) - from.x);
  const long dy = std::labs(static_cast<long>(to.y) - from.y);
  const int step_x = to.x >= from.x ? 1 : -1;
  const int step_y = to.y >= from.y ? 1 : -1;
  const bool x_major = dx >= dy;
  const long major = x_major ? dx : dy;
  const long minor = x_major ? dy : dx;
  const long count = major + 1;
  // Indices whose major coordinate falls inside the window.
  const long start = x_major ? from.x : from.y;
  const int step = x_major ? step_x : step_y;
  const long low = x_major ? window.x1 : window.y1;
  const long high = x_major ? window.x2 : window.y2;
  long first = step > 0 ? low - start : start - high;
  long last = step > 0 ? high - start : start - low;
  first = std::max(first, 0L);
  last = std::min(last, count - 1);
  if (first > last) return;
  // After i steps the error has lost i * minor and regained one major at each minor step, which
  // keeps it in 0 .. major - 1. The product needs more than 64 bits for lines across int range.
  const Wide initial_error = major / 2;
  const Wide lost = static_cast<Wide>(first) * minor - initial_error;
  const Wide minor_steps = lost > 0 ? (lost + major - 1) / major : 0;
  long error =
      static_cast<long>(initial_error - static_cast<Wide>(first) * minor + minor_steps * major);
  long x = from.x + static_cast<long>(x_major ? first : static_cast<long>(minor_steps)) * step_x;
  long y = from.y + static_cast<long>(x_major ? static_cast<long>(minor_steps) : first) * step_y;
  for (long i = first; i <= last; ++i) {
    visit(static_cast<int>(x), static_cast<int>(y), i, count);
    if (x_major) {
      x += step_x;
      error -= dy;
      if (error < 0) {
        y += step_y;
        error += dx;
      }
    } else {
      y += step_y;
      error -= dx;
      if (error < 0) {
        x += step_x;
        error += dy;
      }
    }
  }
}

// A line in the current colour, style and write mode. The line style runs over the line's pixels
// from its first, skipped or not, starting at style_index; the result is the index after the last
// pixel, so that an outline can run one pattern round its edges.
long draw_line(const GraphicsState& state, PixelPoint from, PixelPoint to, long style_index,
               bool skip_first, bool skip_last) {
  const uint16_t style = state.line_style;
  walk_line(from, to, state.clip, [&](int x, int y, long i, long count) {
    if ((i == 0 && skip_first) || (i == count - 1 && skip_last)) return;
    if (style == 0xFFFF || style_allows(style, style_index + i)) plot(state, x, y);
  });
  const long count = std::max(std::labs(static_cast<long>(to.x) - from.x),
                              std::labs(static_cast<long>(to.y) - from.y)) +
                     1;
  return style_index + count;
}

// The closed outline through the points, each pixel flipped once: every edge leaves out its
// first pixel (the previous edge's last), and the last edge its end (the first edge's start).
void draw_closed_outline(const GraphicsState& state, std::span<const PixelPoint> points) {
  if (points.empty()) return;
  if (points.size() == 1) {
    plot(state, points[0].x, points[0].y);
    return;
  }
  long style_index = 0;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const PixelPoint from = points[i];
    const PixelPoint to = points[(i + 1) % n];
    style_index = draw_line(state, from, to, style_index, i > 0, i == n - 1) - 1;
  }
}

// The pixel columns of row y inside the ellipse inscribed in the box; empty (left > right) for a
// row outside it.
struct RowSpan {
  int left;
  int right;
};

struct Ellipse {
  double cx, cy;  // centre, pixels
  double rx, ry;  // radii at pixel centres, slack included
  int top, bottom;
};

Ellipse ellipse_in_box(const PixelRect& box) {
  return Ellipse{
      .cx = (static_cast<double>(box.x1) + box.x2) / 2.0,
      .cy = (static_cast<double>(box.y1) + box.y2) / 2.0,
      .rx = (static_cast<double>(box.x2) - box.x1) / 2.0 + ELLIPSE_RADIUS_SLACK,
      .ry = (static_cast<double>(box.y2) - box.y1) / 2.0 + ELLIPSE_RADIUS_SLACK,
      .top = box.y1,
      .bottom = box.y2,
  };
}

RowSpan ellipse_row(const Ellipse& ellipse, long y) {
  if (y < ellipse.top || y > ellipse.bottom) return {1, 0};
  const double t = (static_cast<double>(y) - ellipse.cy) / ellipse.ry;
  const double half = ellipse.rx * std::sqrt(std::max(0.0, 1.0 - t * t));
  constexpr double EPSILON = 1e-9;
  return {static_cast<int>(std::ceil(ellipse.cx - half - EPSILON)),
          static_cast<int>(std::floor(ellipse.cx + half + EPSILON))};
}

// The border pixels of row y: those of the row's span that lack a neighbour above, below or
// beside. Calls visit(x, y) once for each within columns x_min .. x_max, left to right.
template <typename Visit>
void visit_ellipse_border_row(const Ellipse& ellipse, int y, int x_min, int x_max, Visit visit) {
  const RowSpan row = ellipse_row(ellipse, y);
  if (row.left > row.right) return;
  const RowSpan above = ellipse_row(ellipse, static_cast<long>(y) - 1);
  const RowSpan below = ellipse_row(ellipse, static_cast<long>(y) + 1);
  int inner_left = 1;
  int inner_right = 0;
  if (above.left <= above.right && below.left <= below.right) {
    inner_left = std::max({row.left + 1, above.left, below.left});
    inner_right = std::min({row.right - 1, above.right, below.right});
  }
  auto visit_run = [&](int from, int to) {
    for (int x = std::max(from, x_min); x <= std::min(to, x_max); ++x) visit(x, y);
  };
  if (inner_left > inner_right) {
    visit_run(row.left, row.right);
  } else {
    visit_run(row.left, inner_left - 1);
    visit_run(inner_right + 1, row.right);
  }
}

// The rows of the box that can show anything: the box cut to the clip region's rows.
std::pair<int, int> visible_rows(const GraphicsState& state, const PixelRect& box) {
  return {std::max(box.y1, state.clip.y1), std::min(box.y2, state.clip.y2)};
}

// Angle of a point seen from the centre, anticlockwise as the screen shows it, 0 .. 2 pi.
double screen_angle(double dx, double dy) {
  const double angle = std::atan2(-dy, dx);
  return angle < 0 ? angle + 2 * PI : angle;
}

void fill_polygon(const GraphicsState& state, std::span<const PixelPoint> points) {
  // Crossings of one row; kept between calls so that a fill allocates only when it meets a
  // polygon larger than any before.
  static std::vector<double> crossings;
  int top = points[0].y;
  int bottom = points[0].y;
  for (const PixelPoint& point : points) {
    top = std::min(top, point.y);
    bottom = std::max(bottom, point.y);
  }
  top = std::max(top, state.clip.y1);
  bottom = std::min(bottom, state.clip.y2);
  const size_t n = points.size();
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const PixelPoint a = points[i];
      const PixelPoint b = points[(i + 1) % n];
      if (a.y == b.y) continue;
      // Half-open rows, so that a vertex between two edges counts once.
      if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
      crossings.push_back(a.x + (static_cast<double>(y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                    (static_cast<double>(b.y) - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const double left = std::ceil(crossings[i]);
      const double right = std::floor(crossings[i + 1]);
      if (left > right) continue;
      fill_row(state, y, static_cast<int>(std::max(left, -2147483648.0)),
               static_cast<int>(std::min(right, 2147483647.0)));
    }
  }
  // The edges belong to the shape, horizontal ones and the bottom row included.
  for (size_t i = 0; i < n; ++i) {
    walk_line(points[i], points[(i + 1) % n], state.clip,
              [&](int x, int y, long, long) { plot_filled(state, x, y); });
  }
}

int image_planes(const GraphicsState& state) { return state.pixel_mask == 1 ? 1 : 4; }

uint16_t read_word(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

struct ImageRows {
  const uint8_t* bits;  // after the header
  int width;
  int height;
  int planes;
  size_t row_bytes;
};

// Puts the image's pixels inside the clip region, each combined with the screen's.
template <typename Combine>
void put_rows(const GraphicsState& state, int x, int y, const ImageRows& image, Combine combine) {
  const long first = std::max(0L, static_cast<long>(state.clip.x1) - x);
  const long last = std::min<long>(image.width - 1, static_cast<long>(state.clip.x2) - x);
  if (first > last) return;
  const size_t stride = image.planes * image.row_bytes;
  const uint8_t* in = image.bits;
  for (int row = 0; row < image.height; ++row, in += stride) {
    const long screen_y = static_cast<long>(y) + row;
    if (screen_y < state.clip.y1 || screen_y > state.clip.y2) continue;
    uint8_t* pixels = pixel_row(state, static_cast<int>(screen_y)) + (x + first);
    // The plane bytes of the current eight columns; planes the mode lacks read as 0.
    unsigned plane[4] = {0, 0, 0, 0};
    for (long column = first; column <= last; ++column, ++pixels) {
      if (column == first || (column & 7) == 0) {
        for (int p = 0; p < image.planes; ++p) plane[p] = in[p * image.row_bytes + (column >> 3)];
      }
      const int shift = 7 - static_cast<int>(column & 7);
      combine(*pixels, static_cast<uint8_t>(
                           ((plane[0] >> shift) & 1) | ((plane[1] >> shift) & 1) << 1 |
                           ((plane[2] >> shift) & 1) << 2 | ((plane[3] >> shift) & 1) << 3));
    }
  }
}

}  // namespace

GraphicsState& graphics_state() {
  static GraphicsState state = [] {
    GraphicsState made;
    reset_graphics_state(made, screen_memory());
    return made;
  }();
  return state;
}

void reset_graphics_state(GraphicsState& state, ScreenMemory& screen) {
  const ModeInfo& mode = current_mode_info(screen);
  state = GraphicsState{};
  state.screen = &screen;
  // The block's own size is trusted only as far as the pixel array reaches.
  state.width = std::clamp(static_cast<int>(screen.width), 0, SCREEN_MAX_WIDTH);
  state.height = std::clamp(static_cast<int>(screen.height), 0, SCREEN_MAX_HEIGHT);
  state.text_mode = mode.text;
  state.pixel_mask = mode.colours == 2 ? 1 : 15;
  state.colour_number = mode.colours - 1;
  state.colour = pixel_value(state, state.colour_number);
  state.clip = state.text_mode ? PixelRect{0, 0, -1, -1}
                               : PixelRect{0, 0, state.width - 1, state.height - 1};
}

uint8_t pixel_value(const GraphicsState& state, int colour) {
  if (state.pixel_mask == 1) return colour != 0 ? 1 : 0;
  return static_cast<uint8_t>(colour & 15);
}

void set_colour(int colour) {
  GraphicsState& state = graphics_state();
  state.colour_number = colour;
  state.colour = pixel_value(state, colour);
}

int current_colour() { return graphics_state().colour_number; }

void set_line_style(uint16_t mask) { graphics_state().line_style = mask; }
uint16_t current_line_style() { return graphics_state().line_style; }

void set_write_mode(int mode) {
  if (mode == WRITE_REPLACE || mode == WRITE_XOR) graphics_state().write_mode = mode;
}
int current_write_mode() { return graphics_state().write_mode; }

void set_fill_mask(std::optional<std::array<uint8_t, 8>> mask) {
  GraphicsState& state = graphics_state();
  state.fill_masked = mask.has_value();
  if (mask) state.fill_mask = *mask;
}

void set_clip_region(int x1, int y1, int x2, int y2) {
  GraphicsState& state = graphics_state();
  if (state.text_mode) return;
  const PixelRect wanted = ordered(x1, y1, x2, y2);
  state.clip =
      PixelRect{std::max(wanted.x1, 0), std::max(wanted.y1, 0),
                std::min(wanted.x2, state.width - 1), std::min(wanted.y2, state.height - 1)};
}

void move_to(int x, int y) {
  GraphicsState& state = graphics_state();
  state.position = {x, y};
  state.chain_start = {x, y};
  state.chain_segments = 0;
}

PixelPoint current_position() { return graphics_state().position; }

void line_to(int x, int y) {
  GraphicsState& state = graphics_state();
  const PixelPoint to{x, y};
  // In exclusive-or mode a chain of lines flips each joint once, and a chain that closes on its
  // start leaves the start as the first line drew it.
  const bool chained = state.write_mode == WRITE_XOR && state.chain_segments > 0;
  const bool closes = chained && to.x == state.chain_start.x && to.y == state.chain_start.y;
  draw_line(state, state.position, to, 0, chained, closes);
  state.position = to;
  ++state.chain_segments;
  bump_frame(*state.screen);
}

void set_pixel(int x, int y) {
  const GraphicsState& state = graphics_state();
  if (!clip_contains(state.clip, x, y)) return;
  plot(state, x, y);
  bump_frame(*state.screen);
}

int get_pixel(int x, int y) {
  const GraphicsState& state = graphics_state();
  if (x < 0 || y < 0 || x >= state.width || y >= state.height) return -1;
  return pixel_row(state, y)[x];
}

void draw_rectangle(FillKind kind, int x1, int y1, int x2, int y2) {
  const GraphicsState& state = graphics_state();
  const PixelRect box = ordered(x1, y1, x2, y2);
  if (kind == SHAPE_FILL) {
    const auto [top, bottom] = visible_rows(state, box);
    for (int y = top; y <= bottom; ++y) fill_row(state, y, box.x1, box.x2);
  } else {
    const PixelPoint corners[] = {
        {box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
    if (box.x1 == box.x2 || box.y1 == box.y2) {
      draw_line(state, corners[0], corners[2], 0, false, false);
    } else {
      draw_closed_outline(state, corners);
    }
  }
  bump_frame(*state.screen);
}

void draw_ellipse(FillKind kind, int x1, int y1, int x2, int y2) {
  const GraphicsState& state = graphics_state();
  const PixelRect box = ordered(x1, y1, x2, y2);
  const Ellipse ellipse = ellipse_in_box(box);
  const auto [top, bottom] = visible_rows(state, box);
  for (int y = top; y <= bottom; ++y) {
    if (kind == SHAPE_FILL) {
      const RowSpan row = ellipse_row(ellipse, y);
      fill_row(state, y, row.left, row.right);
    } else {
      visit_ellipse_border_row(ellipse, y, state.clip.x1, state.clip.x2,
                               [&](int x, int row) { plot(state, x, row); });
    }
  }
  bump_frame(*state.screen);
}

void draw_arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const GraphicsState& state = graphics_state();
  const PixelRect box = ordered(x1, y1, x2, y2);
  const Ellipse ellipse = ellipse_in_box(box);
  const double start = screen_angle(x3 - ellipse.cx, y3 - ellipse.cy);
  double sweep = screen_angle(x4 - ellipse.cx, y4 - ellipse.cy) - start;
  if (sweep <= 0) sweep += 2 * PI;  // the same ray twice is the whole ellipse
  const auto [top, bottom] = visible_rows(state, box);
  for (int y = top; y <= bottom; ++y) {
    visit_ellipse_border_row(ellipse, y, state.clip.x1, state.clip.x2, [&](int x, int row) {
      double offset = screen_angle(x - ellipse.cx, row - ellipse.cy) - start;
      if (offset < 0) offset += 2 * PI;
      if (offset <= sweep) plot(state, x, row);
    });
  }
  bump_frame(*state.screen);
}

void draw_polygon(FillKind kind, std::span<const PixelPoint> points) {
  const GraphicsState& state = graphics_state();
  // A polygon that repeats its first point at the end is the same closed figure.
  while (points.size() > 1 && points.back().x == points.front().x &&
         points.back().y == points.front().y) {
    points = points.first(points.size() - 1);
  }
  if (points.empty()) return;
  if (kind == SHAPE_FILL) {
    fill_polygon(state, points);
  } else {
    draw_closed_outline(state, points);
  }
  bump_frame(*state.screen);
}

long image_size(int x1, int y1, int x2, int y2) {
  const GraphicsState& state = graphics_state();
  const PixelRect box = ordered(x1, y1, x2, y2);
  const long width = static_cast<long>(box.x2) - box.x1 + 1;
  const long height = static_cast<long>(box.y2) - box.y1 + 1;
  if (width > 0xFFFF || height > 0xFFFF) return -1;  // the header words cannot say it
  return 4 + height * image_planes(state) * ((width + 7) / 8);
}

void get_image(int x1, int y1, int x2, int y2, std::span<uint8_t> image) {
  const GraphicsState& state = graphics_state();
  const long size = image_size(x1, y1, x2, y2);
  if (size < 0 || image.size() < static_cast<size_t>(size)) return;
  const PixelRect box = ordered(x1, y1, x2, y2);
  const int width = box.x2 - box.x1 + 1;
  const int height = box.y2 - box.y1 + 1;
  const int planes = image_planes(state);
  const size_t row_bytes = static_cast<size_t>(width + 7) / 8;
  image[0] = static_cast<uint8_t>(width & 0xFF);
  image[1] = static_cast<uint8_t>(width >> 8);
  image[2] = static_cast<uint8_t>(height & 0xFF);
  image[3] = static_cast<uint8_t>(height >> 8);
  std::fill(image.begin() + 4, image.begin() + size, 0);
  // Eight pixels at a time make one byte of each plane; pixels off the screen count as 0.
  uint8_t* out = image.data() + 4;
  const long first = std::max(0L, -static_cast<long>(box.x1));
  const long last = std::min<long>(width - 1, static_cast<long>(state.width) - 1 - box.x1);
  for (int row = 0; row < height; ++row, out += planes * row_bytes) {
    const long y = static_cast<long>(box.y1) + row;
    if (y < 0 || y >= state.height) continue;
    const uint8_t* pixels = pixel_row(state, static_cast<int>(y));
    for (size_t byte = 0; byte < row_bytes; ++byte) {
      unsigned plane0 = 0, plane1 = 0, plane2 = 0, plane3 = 0;
      const long column0 = static_cast<long>(byte) * 8;
      for (long column = column0; column < column0 + 8; ++column) {
        const unsigned value = column >= first && column <= last ? pixels[box.x1 + column] : 0;
        plane0 = plane0 << 1 | (value & 1);
        plane1 = plane1 << 1 | ((value >> 1) & 1);
        plane2 = plane2 << 1 | ((value >> 2) & 1);
        plane3 = plane3 << 1 | ((value >> 3) & 1);
      }
      const unsigned planes_bits[4] = {plane0, plane1, plane2, plane3};
      for (int plane = 0; plane < planes; ++plane) {
        out[plane * row_bytes + byte] = static_cast<uint8_t>(planes_bits[plane]);
      }
    }
  }
}

std::vector<uint8_t> get_image(int x1, int y1, int x2, int y2) {
  const long size = image_size(x1, y1, x2, y2);
  if (size < 0) return {};
  std::vector<uint8_t> image(static_cast<size_t>(size));
  get_image(x1, y1, x2, y2, image);
  return image;
}

void put_image(int x, int y, std::span<const uint8_t> image, PutAction action) {
  const GraphicsState& state = graphics_state();
  if (image.size() < 4) return;
  const int width = read_word(image, 0);
  const int height = read_word(image, 2);
  const int planes = image_planes(state);
  const size_t row_bytes = static_cast<size_t>(width + 7) / 8;
  // An image too short for what its header says is refused whole.
  if (image.size() < 4 + static_cast<size_t>(height) * planes * row_bytes) return;
  const ImageRows rows{image.data() + 4, width, height, planes, row_bytes};
  switch (action) {
    case PUT_XOR:
      put_rows(state, x, y, rows, [](uint8_t& pixel, uint8_t value) { pixel ^= value; });
      break;
    case PUT_OR:
      put_rows(state, x, y, rows, [](uint8_t& pixel, uint8_t value) { pixel |= value; });
      break;
    case PUT_REPLACE:
      put_rows(state, x, y, rows, [](uint8_t& pixel, uint8_t value) { pixel = value; });
      break;
  }
  bump_frame(*state.screen);
}

void clear_screen() {
  const GraphicsState& state = graphics_state();
  std::memset(state.screen->pixels, 0, static_cast<size_t>(state.width) * state.height);
  bump_frame(*state.screen);
}
