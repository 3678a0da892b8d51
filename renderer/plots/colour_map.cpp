// The band scan follows the file's order of levels literally; nothing sorts the table, so a table
// that is not ascending bands values by its first greater level.
#include "renderer/plots/colour_map.h"

#include <algorithm>
#include <utility>

namespace {

PagePoint along(PagePoint a, PagePoint b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

int level_count(const ColourLevelTable& levels) {
  return std::clamp(levels.level_count, 0, COLOUR_LEVEL_LIMIT);
}

}  // namespace

int colour_band(const ColourLevelTable& levels, double v) {
  int count = level_count(levels);
  int band = -1;
  for (int i = 0; i < count; ++i) {
    if (levels.level[static_cast<size_t>(i)] > v) break;
    band = i;
  }
  return band;
}

int band_colour(const ColourLevelTable& levels, int band, int primary_colour) {
  if (band < 0 || band >= level_count(levels)) return primary_colour;
  return levels.level_colour[static_cast<size_t>(band)];
}

int colour_for_value(const CurveData& curve, double v) {
  int primary = curve.settings.primary_colour;
  if (!curve.has_levels) return primary;
  return band_colour(curve.levels, colour_band(curve.levels, v), primary);
}

void draw_value_banded_segment(Drawing& d, const CurveData& curve, double va, PagePoint a,
                               double vb, PagePoint b) {
  const ColourLevelTable& levels = curve.levels;
  int primary = curve.settings.primary_colour;
  int ba = colour_band(levels, va);
  int bb = colour_band(levels, vb);
  bool upward = bb > ba;
  double dv = vb - va;
  plot_set_colour(d, band_colour(levels, ba, primary));
  plot_newpath(d);
  plot_moveto(d, a);
  // Each pass moves one band toward bb, so the loop ends after |bb - ba| pieces.
  while (ba != bb) {
    double crossing = 0;
    if (upward) {
      ++ba;
      crossing = levels.level[static_cast<size_t>(ba)];
    } else {
      crossing = levels.level[static_cast<size_t>(ba)];
      --ba;
    }
    PagePoint c = along(a, b, (crossing - va) / dv);
    plot_lineto(d, c);
    plot_stroke(d);
    plot_set_colour(d, band_colour(levels, ba, primary));
    plot_newpath(d);
    plot_moveto(d, c);
  }
  plot_lineto(d, b);
  plot_stroke(d);
}

void fill_value_banded_triangle(Drawing& d, const CurveData& curve, double w0, PagePoint p0,
                                double w1, PagePoint p1, double w2, PagePoint p2) {
  const ColourLevelTable& levels = curve.levels;
  int primary = curve.settings.primary_colour;
  if (w1 < w0) std::swap(w0, w1), std::swap(p0, p1);
  if (w0 > w2) std::swap(w0, w2), std::swap(p0, p2);
  if (w1 > w2) std::swap(w1, w2), std::swap(p1, p2);
  int b0 = colour_band(levels, w0);
  int b1 = colour_band(levels, w1);
  int b2 = colour_band(levels, w2);
  double d01 = w1 - w0;
  double d12 = w2 - w1;
  double d02 = w2 - w0;

  // Closes the band open at b0 on each level up to band `last`, whose line crosses the edge from
  // `from` (value w_from, difference d_edge to its far end `to`) and the long edge 0-2, and opens
  // the next band on that line. A level strictly between two corner values makes its edge's
  // difference non-zero.
  auto fill_bands_up_to = [&](int last, PagePoint from, PagePoint to, double w_from,
                              double d_edge) {
    while (b0 < last) {
      ++b0;
      double level = levels.level[static_cast<size_t>(b0)];
      PagePoint p = along(from, to, (level - w_from) / d_edge);
      PagePoint q = along(p0, p2, (level - w0) / d02);
      plot_lineto(d, p);
      plot_lineto(d, q);
      plot_fill(d);
      plot_set_colour(d, band_colour(levels, b0, primary));
      plot_moveto(d, q);
      plot_lineto(d, p);
    }
  };

  plot_newpath(d);
  plot_set_colour(d, band_colour(levels, b0, primary));
  plot_moveto(d, p0);
  fill_bands_up_to(b1, p0, p1, w0, d01);
  plot_lineto(d, p1);
  PagePoint r = along(p0, p2, d02 != 0 ? d01 / d02 : 0.0);
  plot_lineto(d, r);
  plot_fill(d);
  plot_moveto(d, r);
  plot_lineto(d, p1);
  fill_bands_up_to(b2, p1, p2, w1, d12);
  plot_lineto(d, p2);
  plot_fill(d);
}
