// Placing objects by hand: the default placement of a new object, an arrow's two ends or a
// frame's two corners put down by the keys or the mouse, the rubber band that follows the mouse
// from a fixed point, and the dragging of an object's outline. Every figure drawn here is drawn
// in exclusive or and taken away again, so the screen is as before once a placement ends.
//
// Page points are page units (y down); an object's own units are DEFAULT_OBJECT_SIZE page units
// (y up). Results are EV_ENTER when accepted and EV_ESC when cancelled unless said otherwise.
#pragma once

#include <string_view>

#include "core/draw/geometry.h"
#include "editor/document/editor.h"
#include "editor/view/xor_outlines.h"

// A placement's instruction on the message line: it takes the line over from a standing notice
// such as "Select Redraw to view edits", which the sketch behind the placement leaves.
void show_placement_message(EditorUi& ui, std::string_view text);

// Where the keyboard's cross starts and how far one arrow key moves it: the centre of the view
// and, for each axis, the largest power of ten not above a tenth of the visible page.
struct WorldCursor {
  PagePoint centre;
  double step_x = 1000;  // page units
  double step_y = 1000;
};
WorldCursor init_world_cursor(const Editor& editor);

// The placement of a new object of the SelectKind (a legend counts as a graph): at the centre
// of the view, default sizes (a surface and a two-variable histogram smaller), default rotation,
// and the graph's legend at its default place.
void reset_object_placement(Editor& editor, int select_kind);

enum PlacedEnds : int {
  PLACE_FIRST = 1,   // the head of an arrow, the anchor corner of a frame
  PLACE_SECOND = 2,  // the tail, the opposite corner
  PLACE_BOTH = 3,    // a new object: the placement is reset first
};

enum PlacementResult : int {
  PLACED_BY_MOUSE = 0,
  PLACED_BY_KEYS = 1,
};

// Puts down the ends of the current arrow (SELECT_ARROW) or frame (SELECT_FRAME): PLACED_BY_KEYS
// or PLACED_BY_MOUSE, or EV_ESC with the placement as before (but for the reset of PLACE_BOTH).
// With a mouse the mouse form runs.
int place_arrow_or_frame(Editor& editor, int select_kind, int which);
int place_arrow_or_frame_by_mouse(Editor& editor, int select_kind, int which);

enum BandShape : int {
  BAND_LINE = 0,
  BAND_RECTANGLE = 1,
  BAND_CIRCLE = 3,  // about the fixed point, through the moving one
};

// A figure from the fixed point to the moving point, which follows the mouse until a click or
// Enter (EV_ENTER) or a right click or Esc (EV_ESC). The moving point starts at the fixed one.
int rubber_band_track(Editor& editor, int shape, PixelPoint fixed, PixelPoint& moving);

// Two pixel points as a placement: the origin is their midpoint on the page, and each end is
// its offset from the origin in object units, y up.
struct TwoEnds {
  PagePoint origin;
  PagePoint first;   // object units
  PagePoint second;  // object units
};
TwoEnds points_to_placement(const Editor& editor, PixelPoint first, PixelPoint second);
TwoEnds page_points_to_placement(PagePoint first, PagePoint second);

// Drags the outline of the record by the mouse or the arrow keys ("+" and "-" change the step)
// and moves the page point by the distance dragged when accepted ("C", Enter or a click). The
// record's points follow the drag.
int drag_object_outline(Editor& editor, OutlineRecord& record, PagePoint& point);

// The largest step a drag's keys may grow to, in pixels; "+" stops growing a step once it is
// this or more.
inline constexpr int DRAG_STEP_LIMIT = 3277;
int grown_drag_step(int step);
int shrunk_drag_step(int step);
