// The screen rasteriser: our own scan conversion of the drawing layer's paths into pixels.
//
// Thin dashed lines, wide lines drawn with a round pen or as mitred quadrilaterals, even-odd
// polygon fill, filled discs, and the saving and restoring of a screen rectangle.
//
// Pixels are written straight into the surface's bytes, clipped to the view rectangle, and the
// surface's frame counter moves once per operation: the inner loops make no call and no
// allocation. (The graphics library's set_pixel costs a call, a clip test and a write-mode test
// a pixel, more than the rest of a line's work.) Every walk is cut to the view before it starts,
// so the work of an operation is bounded by the view however long the line or wide the pen.
// The mouse cursor is not hidden while drawing: the monitor paints it over the picture, so the
// picture in memory never holds it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/draw/geometry.h"
#include "core/draw/transforms.h"

struct Drawing;
struct PathState;

// Where pixels go: one byte a pixel, row by row. `pixel_of_colour` turns a display colour
// (0..15) into the byte stored, so that a 2-colour mode lights every colour but 0.
struct Surface {
  uint8_t* pixels = nullptr;
  int stride = 0;  // bytes a row
  int width = 0;
  int height = 0;
  std::array<uint8_t, 16> pixel_of_colour{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::atomic<uint32_t>* frame = nullptr;  // moved once per operation that drew; may be null
};

// A surface over the platform's screen memory in the current video mode.
Surface screen_surface();

// The rasteriser's state for a run: the surface, the view (already cut to the surface), and
// the caches kept from one operation to the next.
struct Raster {
  Surface surface;
  ViewRect view;
  int pixels_per_dash_bit = 1;  // set at the start of every stroke from the pen width

  // The round pen for the last width used (screen offsets, an even count).
  float pen_width = -1.0f;
  std::vector<PixelPoint> pen;
  bool pen_is_dot = false;  // every offset is 0: the pen is under a pixel

  // Scratch for fills, sized once for the view: crossings bucketed by row.
  std::vector<int32_t> crossing_x;
  std::vector<int32_t> crossing_row;  // row within the view
  std::vector<int32_t> sorted_x;      // the crossings in row order
  std::vector<int32_t> row_start;     // one more than the view's rows
  std::vector<int32_t> row_next;
};

Raster make_raster(Surface surface, ViewRect view);

// A pixel's position in the dash pattern wraps at 16 bits of `pixels_per_dash_bit` pixels each.
struct DashPen {
  uint16_t mask = 0xFFFF;  // bit 0 first along the line
  int pixels_per_bit = 1;
  int colour = 15;
};

void set_pixel_clipped(Raster& raster, int x, int y, int colour);
void fill_span_clipped(Raster& raster, int y, int x1, int x2, int colour);

// A Bresenham line from a to b, both ends included, each pixel set when the dash pattern allows
// it, the first at position `phase`. Returns the position of the last pixel of the line, so
// that a segment that begins at that pixel goes on with the pattern.
int draw_line_dashed(Raster& raster, PixelPoint a, PixelPoint b, const DashPen& pen, int phase);

// The screen effects of the drawing layer (Drawing holds the path, pen and raster).
void path_stroke_on_screen(Drawing& drawing);
void path_fill_on_screen(Drawing& drawing);
void disc_on_screen(Drawing& drawing, PagePoint centre, double page_radius);

// A rectangle of the screen kept to be put back later.
struct SavedRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;
  std::vector<uint8_t> pixels;
};

// The rectangle is cut to the surface; an empty one saves nothing.
SavedRect save_screen_rect(const Raster& raster, int x1, int y1, int x2, int y2);
// action PUT_REPLACE puts the pixels back; PUT_XOR combines them with what is there.
void restore_screen_rect(Raster& raster, const SavedRect& saved, PutAction action);
