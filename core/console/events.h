// Event codes: one integer for every key, click and on-screen button that the programs react to.
//
// ASCII keys are their code (1-255); an extended key is 500 plus its BIOS scan code, so F1
// (scan 59) is 559; the mouse buttons and the on-screen buttons have codes of 1000 and above.
#pragma once

using EventCode = int;

enum EventName : int {
  EV_NONE = 0,
  EV_BACKSPACE = 8,
  EV_TAB = 9,
  EV_ENTER = 13,
  EV_ESC = 27,
  EV_EXTENDED = 500,  // plus the scan code
  EV_LEFT_CLICK = 1001,
  EV_RIGHT_CLICK = 1002,
  EV_BOTH_BUTTONS = 1004,
};
