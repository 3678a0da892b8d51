/*
 * Gives the composing tests their starting files and reads the view back as pixels or as a count
 * of lit ones.
 */
#include "tests/compose/compose_pc.h"

PcFile video_settings(bool mouse) {
  return {"MVVIDEO.INI", mouse ? "18 1.370000E+00 1\r\n" : "18 1.370000E+00 0\r\n"};
}

Pc& resume_on(Pc& pc, const DisplayObject& object) {
  DisplayFile display;
  display.objects = {object};
  return resume_editor(pc, display);
}

std::vector<uint8_t> view_pixels(const Pc& pc) {
  std::vector<uint8_t> pixels;
  // Both edges belong to the view: 509 by 429 pixels, row by row.
  for (int y = VIEW_Y1; y <= VIEW_Y2; ++y) {
    for (int x = VIEW_X1; x <= VIEW_X2; ++x) pixels.push_back(static_cast<uint8_t>(pc.pixel(x, y)));
  }
  return pixels;
}

int lit_view_pixels(const Pc& pc) {
  int lit = 0;
  for (uint8_t p : view_pixels(pc)) lit += p != 0 ? 1 : 0;
  return lit;
}

ScreenPoint page_to_pixel(double x, double y) {
  // The casts drop the fraction: y = 12000 is 203.2 pixels down, so 224.
  return {VIEW_X1 + static_cast<int>(x * PIXELS_PER_PAGE_UNIT),
          VIEW_Y1 + static_cast<int>(y * PIXELS_PER_PAGE_UNIT)};
}
