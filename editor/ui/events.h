// The editor's event codes beyond the console's: the extended keys the toolkit reacts to and the
// codes of on-screen buttons.
//
// Ordinary keys are their code page 437 character (1-255); extended keys are 500 plus the BIOS
// scan code; mouse clicks and on-screen buttons have codes of 1001 and above.
#pragma once

#include "core/console/events.h"

enum EditorEvent : int {
  EV_SPACE = 32,

  EV_SHIFT_TAB = 515,
  EV_ALT_I = 523,
  EV_ALT_D = 532,
  EV_F1 = 559,
  EV_F2 = 560,
  EV_F3 = 561,
  EV_F7 = 565,
  EV_F8 = 566,
  EV_F10 = 568,
  EV_HOME = 571,
  EV_UP = 572,
  EV_PGUP = 573,
  EV_LEFT = 575,
  EV_RIGHT = 577,
  EV_END = 579,
  EV_DOWN = 580,
  EV_PGDN = 581,
  EV_DEL = 583,

  // Codes from here on pass through every menu unchanged.
  EV_PASS_THROUGH = 1100,
  EV_TOOL_ZOOM_IN = 1101,
  EV_TOOL_FORMULA = 1103,
  EV_TOOL_CURSOR = 1104,
  EV_TOOL_ADD_GRAPH = 1105,
  EV_TOOL_PROCESS = 1107,
  EV_TOOL_PRINT = 1113,
  EV_TOOL_LAST = 1199,

  // A popup's OK and Esc buttons when a window below already owns 13 and 27.
  EV_OK_BUTTON = 1150,
  EV_ESC_BUTTON = 1151,

  EV_MENU_BUTTON_BASE = 1200,  // menu push button i is 1200 + i
};

// A tool button's code, which every menu passes through to the main menu.
constexpr bool is_tool_code(int code) { return code >= EV_PASS_THROUGH && code <= EV_TOOL_LAST; }
