// A drawing over pixels in memory: a small screen with a view that covers it, the page mapped so
// that a chosen number of pixels falls on each page unit.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/draw/drawing.h"

struct Canvas {
  int width;
  int height;
  std::vector<uint8_t> pixels;
  std::vector<std::string> messages;
  bool abort = false;
  Drawing drawing;

  // view_x2 - view_x1 is width - 1, so a zoom of 30000 / (width - 1) gives one pixel a unit.
  explicit Canvas(int w = 601, int h = 401, double pixels_per_unit = 1.0,
                  ViewRect view = {-1, -1, -1, -1})
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {
    if (view.x2 < 0) view = {0, 0, w - 1, h - 1};
    double scale = pixels_per_unit * 30000.0 / (view.x2 - view.x1);
    ScreenMapping mapping = make_screen_mapping(view, {scale, scale, 0.0, 0.0}, 1.0);
    Surface surface{.pixels = pixels.data(), .stride = w, .width = w, .height = h};
    drawing = make_drawing(mapping, surface,
                           {.poll_abort = [this] { return abort; },
                            .report = [this](std::string_view m) { messages.emplace_back(m); }});
  }
  Canvas(const Canvas&) = delete;

  int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int count(int colour) const {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
  int lit() const { return static_cast<int>(pixels.size()) - count(0); }
  // The lit pixels of a row, as a string of '#' and '.', from x1 to x2.
  std::string row(int y, int x1, int x2) const {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += at(x, y) != 0 ? '#' : '.';
    return s;
  }
};

// Pen widths for the canvas at one pixel a unit: w pixels.
inline double pixels_wide(double w) { return w / OBJECT_TO_PAGE; }

inline void polyline(Drawing& d, std::initializer_list<PagePoint> points) {
  bool first = true;
  for (PagePoint p : points) {
    if (first)
      plot_moveto(d, p);
    else
      plot_lineto(d, p);
    first = false;
  }
}
