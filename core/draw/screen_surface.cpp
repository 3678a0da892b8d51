// The rasteriser's surface over the platform's screen memory.
#include <algorithm>

#include "core/draw/raster.h"
#include "platform/screen_memory.h"

Surface screen_surface() {
  ScreenMemory& screen = screen_memory();
  Surface surface;
  // The block's own size is trusted only as far as its pixel array reaches.
  int width = std::clamp(static_cast<int>(screen.width), 0, SCREEN_MAX_WIDTH);
  int height = std::clamp(static_cast<int>(screen.height), 0, SCREEN_MAX_HEIGHT);
  if (width == 0 || height == 0) return surface;  // a text mode: nothing to draw on
  surface.pixels = screen.pixels;
  surface.stride = width;
  surface.width = width;
  surface.height = height;
  // In a 2-colour mode every colour but 0 is the lit pixel.
  for (int c = 0; c < 16; ++c) {
    surface.pixel_of_colour[c] = static_cast<uint8_t>(screen.colours == 2 ? (c != 0) : c);
  }
  surface.frame = &screen.frame;
  return surface;
}
