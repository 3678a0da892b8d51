// The mouse driver, reached as interrupt 33h is: a function number and three cells in, four out.
//
// Functions: 0 reset (ax 0xFFFF and bx the button count when a mouse is there, else ax 0),
// 1 show and 2 hide the cursor (a counter, as the driver keeps it), 3 buttons in bx (bit 0
// left, bit 1 right) and position in cx, dx, 4 set the position to cx, dx, 7 and 8 the
// horizontal range cx..dx and the vertical one, 9 the graphics cursor with hot spot bx, cx and
// the 32 mask words. Function 3 reports queued button changes one at a time, oldest first, so
// that each change is seen by at least one call.
#pragma once

#include <cstdint>
#include <span>

struct MouseCells {
  uint16_t ax;
  uint16_t bx;
  uint16_t cx;
  uint16_t dx;
};

enum MouseFunction : uint16_t {
  MOUSE_RESET = 0,
  MOUSE_SHOW = 1,
  MOUSE_HIDE = 2,
  MOUSE_STATE = 3,
  MOUSE_SET_POSITION = 4,
  MOUSE_X_RANGE = 7,
  MOUSE_Y_RANGE = 8,
  MOUSE_GRAPHICS_CURSOR = 9,
};

// What interrupt vector 33h would tell: true when a driver is installed (a window or the test
// driver shows the screen).
bool mouse_driver_installed();

// The driver call. masks (16 screen-mask words then 16 cursor-mask words) is read by function 9.
MouseCells mouse_call(MouseCells in, std::span<const uint16_t> masks = {});
