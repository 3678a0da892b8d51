// What the composing tests share: the VGA view's place and page scale, the video settings with
// the mouse on or off, and the view's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/editor/editor_pc.h"

// The view of the VGA screen (mode 18) and its page scale: 508 pixels across 30000 page units,
// with square pixels at the default aspect.
inline constexpr int VIEW_X1 = 125;
inline constexpr int VIEW_Y1 = 21;
inline constexpr int VIEW_X2 = 633;
inline constexpr int VIEW_Y2 = 449;
inline constexpr double PIXELS_PER_PAGE_UNIT = 508.0 / 30000.0;

// MVVIDEO.INI for mode 18 with the mouse on or off.
PcFile video_settings(bool mouse);

// The editor resumed, as after a Redraw, on a display of this one object.
Pc& resume_on(Pc& pc, const DisplayObject& object);

std::vector<uint8_t> view_pixels(const Pc& pc);
int lit_view_pixels(const Pc& pc);
// A page point on the VGA view at zoom 1.
ScreenPoint page_to_pixel(double x, double y);
