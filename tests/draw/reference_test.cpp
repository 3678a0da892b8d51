// Small reference pictures that guard the rasteriser. Each is drawn and compared pixel for
// pixel with a grey-level PGM in reference/ (grey = colour x 17). After a deliberate change,
// renew them with `cmake --build <dir> --target renew_draw_references` and look at them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <sstream>

#include "canvas.h"

namespace {

constexpr int WIDTH = 161;
constexpr int HEIGHT = 121;
// The canvas scale is the reciprocal of this, 1/20, so px() cancels it and the pictures below can
// be laid out in pixels: px(4, 8) is page point (80, 160).
constexpr double UNITS = 20.0;  // page units a pixel on these canvases

PagePoint px(double x, double y) { return {x * UNITS, y * UNITS}; }
// Pen widths and disc sizes are passed in object units, so the page length is divided back:
// wide(6) is 120 page units over OBJECT_TO_PAGE.
double wide(double pixels) { return pixels * UNITS / OBJECT_TO_PAGE; }

std::string pgm_of(const Canvas& c) {
  std::string out = "P5\n" + std::to_string(c.width) + " " + std::to_string(c.height) + "\n255\n";
  // Colours 0 to 15 spread over the whole grey range, 15 * 17 = 255; a colour above 15 would wrap,
  // 16 * 17 = 272 being stored as 16.
  for (uint8_t p : c.pixels) out += static_cast<char>(p * 17);
  return out;
}

void check_against_reference(const std::string& name, const std::function<void(Drawing&)>& draw) {
  Canvas c(WIDTH, HEIGHT, 1.0 / UNITS);
  draw(c.drawing);
  std::string path = std::string(DRAW_REFERENCE_DIR) + "/" + name + ".pgm";
  std::string actual = pgm_of(c);
  // The variable counts as set whatever its value, even empty. The test then writes its picture
  // and passes without comparing, so a checking run has to leave it unset.
  if (std::getenv("MERIDOVA_RENEW_REFERENCE") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path << " is missing: renew the references";
  std::string expected((std::istreambuf_iterator<char>(in)), {});
  // Must come before the loop, which indexes expected by the length of actual.
  ASSERT_EQ(expected.size(), actual.size()) << name;
  int differing = 0;
  for (size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
  EXPECT_EQ(differing, 0) << name << ": pixels differ from the reference";
}

void star(Drawing& d, double cx, double cy, double r, int points, int step) {
  for (int i = 0; i <= points; ++i) {
    // Taking the remainder before the angle makes the last point exact: for 5 points and step 2
    // the order is 0, 2, 4, 1, 3, 0, and the final 0 repeats the first angle. points and step must
    // share no factor, or some tips are skipped.
    double a = (i * step % points) * 2 * std::numbers::pi / points - std::numbers::pi / 2;
    PagePoint p = px(cx + r * std::cos(a), cy + r * std::sin(a));
    if (i == 0)
      plot_moveto(d, p);
    else
      plot_lineto(d, p);
  }
}

TEST(DrawReference, Hairlines) {
  check_against_reference("hairlines", [](Drawing& d) {
    plot_begin(d);
    const int masks[] = {-1, 0x00FF, 0x0F0F, 0x3333, 0x1111};
    for (int i = 0; i < 5; ++i) {
      plot_set_colour(d, 9 + i);
      plot_set_dash(d, masks[i]);
      polyline(d, {px(4, 4 + 8 * i), px(70, 8 + 8 * i), px(76, 40 + 8 * i)});
      plot_stroke(d);
    }
    plot_set_colour(d, 15);
    // The loop above ended on mask 0x1111, so every bit is set again for the star and the fan.
    plot_set_dash(d, -1);
    star(d, 120, 60, 36, 7, 3);
    plot_stroke(d);
    // A fan of every octant about one point.
    for (int i = 0; i < 16; ++i) {
      double a = i * std::numbers::pi / 8;
      polyline(d, {px(40, 95), px(40 + 22 * std::cos(a), 95 + 22 * std::sin(a))});
    }
    plot_stroke(d);
  });
}

TEST(DrawReference, WidePens) {
  check_against_reference("wide_pens", [](Drawing& d) {
    plot_begin(d);
    plot_set_line_width(d, wide(6));
    plot_set_colour(d, 10);
    polyline(d, {px(10, 30), px(35, 8), px(55, 30), px(75, 10)});  // mitred
    plot_stroke(d);
    plot_set_colour(d, 12);
    plot_set_line_join(d, JOIN_ROUND);
    plot_set_line_cap(d, CAP_ROUND);
    polyline(d, {px(90, 30), px(115, 8), px(135, 30), px(150, 10)});  // round
    plot_stroke(d);
    plot_set_colour(d, 14);
    plot_set_line_join(d, JOIN_MITRE);
    plot_set_line_cap(d, CAP_SQUARE);
    polyline(d, {px(12, 50), px(70, 50), px(70, 70)});
    plot_stroke(d);
    plot_set_colour(d, 11);
    plot_set_dash(d, 0x00FF);
    plot_set_line_width(d, wide(3));
    polyline(d, {px(10, 100), px(80, 85), px(150, 110)});  // dashed and wide: bands across
    plot_stroke(d);
    // Mask, width and square cap are not set again here; only the join and the colour change.
    plot_set_line_join(d, JOIN_ROUND);
    plot_set_colour(d, 13);
    polyline(d, {px(95, 50), px(150, 75)});
    plot_stroke(d);
  });
}

TEST(DrawReference, FillsAndDiscs) {
  check_against_reference("fills", [](Drawing& d) {
    plot_begin(d);
    plot_set_colour(d, 9);
    star(d, 35, 35, 30, 5, 2);  // the even-odd rule leaves the pentagon inside empty
    plot_fill(d);
    plot_set_colour(d, 2);
    polyline(d, {px(80, 8), px(150, 8), px(150, 60), px(80, 60)});
    plot_closepath(d);
    polyline(d, {px(95, 20), px(135, 20), px(115, 50)});
    plot_closepath(d);
    fill_path_in_colour(d, 6);
    // No path is built since the fill, so the outline appears only if fill_path_in_colour keeps
    // the path.
    plot_stroke(d);
    plot_set_colour(d, 12);
    plot_disc(d, px(30, 95), wide(18));
    plot_set_colour(d, 15);
    circle_path(d, px(75, 95), wide(18));
    fill_path_in_colour(d, 4);
    plot_stroke(d);
    plot_set_colour(d, 14);
    polyline(d, {px(110, 70), px(155, 115), px(105, 115)});
    // The triangle is left open, so the fill itself has to supply the side from (105, 115) back to
    // (110, 70).
    plot_fill(d);
  });
}

}  // namespace
