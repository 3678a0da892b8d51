// The rasteriser's surface over the platform's screen memory.
#include "core/draw/raster.h"
#include "platform/screen_memory.h"

Surface screen_surface() {
  ScreenMemory& screen = screen_memory();
  Surface surface;
  if (screen.width <= 0 || screen.height <= 0) return surface;  // a text mode: nothing to draw on
  surface.pixels = screen.pixels;
  surface.stride = screen.width;
  surface.width = screen.width;
  surface.height = screen.height;
  // In a 2-colour mode every colour but 0 is the lit pixel.
  for (int c = 0; c < 16; ++c) {
    surface.pixel_of_colour[c] = static_cast<uint8_t>(screen.colours == 2 ? (c != 0) : c);
  }
  surface.frame = &screen.frame;
  return surface;
}
