// Timings of the drawing layer on a 640 x 480 view in memory: long noisy polylines with each
// kind of pen, fills, the plot file, lines far larger than the view, and what a pixel costs
// through the graphics library against a write into screen memory.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "core/draw/draw_3d.h"
#include "core/draw/drawing.h"
#include "platform/graphics.h"
#include "platform/screen_memory.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// Each test draws through its own Bench, built before the clock starts, so allocation and setup
// stay out of the timings. The drawing is handed a bare pointer into pixels, so that vector must
// not be resized while the drawing is in use.
struct Bench {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(WIDTH * HEIGHT);
  Drawing drawing;
  explicit Bench(double zoom = 1.0) {
    // The corners are inclusive, hence the - 1: 640 columns run from 0 to 639.
    ScreenMapping m = make_screen_mapping({0, 0, WIDTH - 1, HEIGHT - 1}, {zoom, zoom, 0, 0}, 1.0);
    drawing = make_drawing(
        m, {.pixels = pixels.data(), .stride = WIDTH, .width = WIDTH, .height = HEIGHT}, {});
    plot_begin(drawing);
  }
};

// Runs the work once, with no warm-up or averaging. The steady clock cannot jump when the system
// time is changed. The call through std::function happens once per measurement, so its cost does
// not count per item.
double seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, double s, long items, const char* unit) {
  std::printf("%-52s %9.4f s  %8.1f ns/%s\n", what, s, s * 1e9 / items, unit);
}

// A noisy line across the page: x steps evenly, y is a random walk about the middle.
std::vector<PagePoint> noisy_line(long n) {
  // The fixed seed repeats the same line on every run, so timings can be compared. The normal
  // distribution's algorithm is left to the standard library, so another library may give other
  // points.
  std::mt19937 random(7);
  std::normal_distribution<double> step(0.0, 300.0);
  std::vector<PagePoint> points(n);
  double y = 11000;
  for (long i = 0; i < n; ++i) {
    // Without the clamp a walk of a million steps would stray by about 300 * sqrt(1000000) =
    // 300000 units, far off the page.
    y = std::clamp(y + step(random), 1000.0, 21000.0);
    // x runs from 500 to 29500. n must be at least 2, because the step divides by n - 1.
    points[i] = {29000.0 * i / (n - 1) + 500, y};
  }
  return points;
}

// Makes one path of all the points and strokes it once, so the time covers building the path as
// well as drawing it. points must not be empty.
void stroke_line(Drawing& d, const std::vector<PagePoint>& points) {
  plot_moveto(d, points[0]);
  for (size_t i = 1; i < points.size(); ++i) plot_lineto(d, points[i]);
  plot_stroke(d);
}

void polylines() {
  const long n = 1000000;
  std::vector<PagePoint> points = noisy_line(n);
  struct Kind {
    const char* name;
    double width;  // object units
    int join;
  };
  // An object unit is 18750 page units and a pixel about 47, so 0.0007 is 13 page units, or 0.28
  // of a pixel, and 3 * 47 / 18750.0 is three pixels.
  const Kind kinds[] = {
      {"1M-segment noisy line, hairline", 0.0, JOIN_MITRE},
      {"1M-segment noisy line, width 1 (under a pixel), mitred", 0.0007, JOIN_MITRE},
      {"1M-segment noisy line, width 1 (under a pixel), round pen", 0.0007, JOIN_ROUND},
      {"1M-segment noisy line, 3 pixels, mitred", 3 * 47 / 18750.0, JOIN_MITRE},
      {"1M-segment noisy line, 3 pixels, round pen", 3 * 47 / 18750.0, JOIN_ROUND},
  };
  for (const Kind& k : kinds) {
    // A fresh Bench for each pen keeps one pen's settings and pixels from reaching the next.
    Bench b;
    plot_set_line_width(b.drawing, k.width);
    plot_set_line_join(b.drawing, k.join);
    report(k.name, seconds([&] { stroke_line(b.drawing, points); }), n, "segment");
  }
  Bench dashed;
  plot_set_dash(dashed.drawing, 0x0F0F);
  report("1M-segment noisy line, hairline, dashed",
         seconds([&] { stroke_line(dashed.drawing, points); }), n, "segment");

  Bench plotted;
  // Output to /dev/null keeps the cost of producing the plot data but leaves disk speed out.
  plot_open_file(plotted.drawing, DosFile(std::fopen("/dev/null", "wb")), "NUL");
  report("1M-segment noisy line, hairline, with plot file", seconds([&] {
           stroke_line(plotted.drawing, points);
           // Ending the plot is inside the timed work, so whatever is left to write then counts
           // too.
           plot_end(plotted.drawing);
         }),
         n, "segment");
}

// The three tests share one Bench and one random sequence, so changing the number of triangles
// also moves the discs.
void fills() {
  Bench b;
  std::mt19937 random(3);
  std::uniform_real_distribution<double> x(0, 30000), y(0, 22500);
  const int n = 20000;
  report("20k random triangles filled", seconds([&] {
           for (int i = 0; i < n; ++i) {
             plot_set_colour(b.drawing, i % 16);
             // Braces evaluate their items from left to right, so x is drawn before y; plain
             // function arguments would not promise that order.
             plot_moveto(b.drawing, {x(random), y(random)});
             plot_lineto(b.drawing, {x(random), y(random)});
             plot_lineto(b.drawing, {x(random), y(random)});
             plot_fill(b.drawing);
           }
         }),
         n, "fill");
  report("100k small quadrilaterals filled (an area fill)", seconds([&] {
           for (int i = 0; i < 100000; ++i) {
             // Each quadrilateral is 0.3 page units wide, so about 156 of them fall within one
             // pixel column.
             double x0 = 0.3 * i, y0 = 11000 + 3000 * std::sin(i * 0.001);
             plot_moveto(b.drawing, {x0, 22000});
             plot_lineto(b.drawing, {x0, y0});
             plot_lineto(b.drawing, {x0 + 0.3, y0 + 20});
             plot_lineto(b.drawing, {x0 + 0.3, 22000});
             plot_fill(b.drawing);
           }
         }),
         100000, "fill");
  report("10k discs of 20 pixels", seconds([&] {
           for (int i = 0; i < n / 2; ++i) plot_disc(b.drawing, {x(random), y(random)}, 0.025);
         }),
         n / 2, "disc");
}

// A 300 x 300 surface drawn cell by cell as a hidden-surface painter does: each cell's
// quadrilateral filled in its colour and outlined.
void surface_cells() {
  Bench b;
  Projection p{
      .origin_x = 15000, .origin_y = 11000, .size_x = 18000, .size_y = 18000, .size_z = 18000};
  p.matrix = {0.8, 0.3, -0.5, -0.6, 0.4, -0.6, 0, 0.8, 0.6};
  p.rotated = true;
  p.perspective_distance = 56250;
  const int n = 300;
  // Maps grid indices 0 to n onto -0.5 to 0.5. Neighbouring cells compute identical shared
  // corners, and the sines and cosines are part of the measured time.
  auto node = [&](int i, int j) {
    double x = i / double(n) - 0.5, y = j / double(n) - 0.5;
    return Vec3{x, y, 0.3 * std::sin(8 * x) * std::cos(6 * y)};
  };
  report("300 x 300 surface cells filled and outlined", seconds([&] {
           for (int i = 0; i < n; ++i) {
             for (int j = 0; j < n; ++j) {
               quad_path_3d(b.drawing, p, node(i, j), node(i + 1, j), node(i + 1, j + 1),
                            node(i, j + 1));
               // The colours run from 1 to 14, leaving out 0 and 15. The stroke that follows
               // outlines the same path, so it relies on the fill keeping it.
               fill_path_in_colour(b.drawing, 1 + (i + j) % 14);
               plot_stroke(b.drawing);
             }
           }
         }),
         n * n, "cell");
}

// Lines the view sees only a part of: the work must not grow with what lies outside.
void far_lines() {
  Bench zoomed(75.0);
  // Works back from 20 pixels: zoom 75 gives 75 * 0.02133 = 1.6 pixels a page unit, so the pen is
  // 12.5 page units wide, divided by 18750 for object units.
  plot_set_line_width(zoomed.drawing, 20.0 / (75 * 0.02133) / 18750.0);
  report("1000 wide lines 2M page units long, zoom 75", seconds([&] {
           for (int i = 0; i < 1000; ++i) {
             plot_moveto(zoomed.drawing, {-1e6, 150 + i * 0.01});
             plot_lineto(zoomed.drawing, {1e6, 160});
             plot_stroke(zoomed.drawing);
           }
         }),
         1000, "line");
  Bench sharp;
  // The pen is 375 page units wide and the lines part by about 10 units over 14000, so an uncut
  // mitre would reach about a million page units.
  plot_set_line_width(sharp.drawing, 0.02);
  report("1000 mitres of a hair-thin angle", seconds([&] {
           for (int i = 0; i < 1000; ++i) {
             plot_moveto(sharp.drawing, {1000, 10000});
             plot_lineto(sharp.drawing, {15000, 10000.0 + i % 7});
             plot_lineto(sharp.drawing, {1000, 10010});
             plot_stroke(sharp.drawing);
           }
         }),
         1000, "mitre");
  Bench wide;
  plot_set_line_width(wide.drawing, 2.0);  // 37500 page units: the pen is larger than the view
  plot_set_line_join(wide.drawing, JOIN_ROUND);
  report("10 round-pen segments of a pen wider than the view", seconds([&] {
           for (int i = 0; i < 10; ++i) {
             plot_moveto(wide.drawing, {0, 0});
             plot_lineto(wide.drawing, {30000, 22000});
             plot_stroke(wide.drawing);
           }
         }),
         10, "segment");
}

// The reason the rasteriser writes screen memory itself.
void pixel_paths() {
  // No mode is set, so no window opens: a program that draws without one gets a private screen.
  ScreenMemory& screen = screen_memory();
  // Each of the three ways writes 20000 rows of 640 pixels, 12.8 million in all, starting again at
  // the top after every 480 rows.
  const long rows = 20000;
  double library = seconds([&] {
    set_colour(9);
    for (long r = 0; r < rows; ++r) {
      int y = static_cast<int>(r % HEIGHT);
      for (int x = 0; x < WIDTH; ++x) set_pixel(x, y);
    }
  });
  // No colour is set here: the rectangles use the one set in the run before, so the order of the
  // two matters.
  double spans = seconds([&] {
    for (long r = 0; r < rows; ++r) {
      int y = static_cast<int>(r % HEIGHT);
      draw_rectangle(SHAPE_FILL, 0, y, WIDTH - 1, y);
    }
  });
  double direct = seconds([&] {
    for (long r = 0; r < rows; ++r) {
      // Rows are screen.width bytes apart, which need not equal WIDTH; the screen must be at least
      // WIDTH by HEIGHT.
      uint8_t* row = screen.pixels + (r % HEIGHT) * screen.width;
      std::fill(row, row + WIDTH, uint8_t{9});
    }
    // The frame count rises once after all the rows, so it adds next to nothing per pixel.
    screen.frame.fetch_add(1);
  });
  report("pixels through set_pixel", library, rows * WIDTH, "pixel");
  report("pixels through one-row filled rectangles", spans, rows * WIDTH, "pixel");
  report("pixels written into screen memory", direct, rows * WIDTH, "pixel");
}

}  // namespace

int main() {
  // Line buffering shows each result as soon as its test ends, even through a pipe. It has to be
  // set before the first output.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  polylines();
  fills();
  surface_cells();
  far_lines();
  pixel_paths();
  return 0;
}
