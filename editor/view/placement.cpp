/*
 * Lets the user set an object's position on the page, and writes the accepted result into the
 * current object of the document. Each interactive routine works in the same way: a figure is
 * drawn in exclusive or, input is read, and the figure is drawn again in the same place to remove
 * it before it moves or the routine ends. Keyboard placement works in page points and mouse
 * placement in pixels. Both reduce to two page points, which become an origin with two offsets and
 * are stored only after the last end is accepted, so Esc skips the store. The outline drag instead
 * shifts a caller's record and adds the distance to a caller's point.
 */
#include "editor/view/placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "editor/ui/input.h"
#include "editor/ui/message.h"
#include "editor/view/object_table.h"
#include "editor/view/view_geometry.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr PagePoint DEFAULT_LEGEND_ORIGIN{24500, 7600};
constexpr double SMALL_3D_SIZE = 13125;  // surfaces and 2-variable histograms fit their turn
// A polling loop that finds nothing sleeps until input arrives or this many milliseconds pass.
constexpr int IDLE_WAIT_MS = 100;

// Exclusive-or figures stay inside the view, and the clip goes back to the screen afterwards.
struct ViewClip {
  // Holds a reference to the layout, so the EditorUi must outlive the clip. The destructor sets
  // the whole screen, not the region that was in force before, so clips must not be nested: the
  // inner one would lift the outer one's limit when it ends.
  explicit ViewClip(const EditorUi& ui) : layout(ui.layout) {
    set_clip_region(layout.view.x1, layout.view.y1, layout.view.x2, layout.view.y2);
  }
  ~ViewClip() { set_clip_region(0, 0, layout.width - 1, layout.height - 1); }
  // A copy would run the destructor twice and widen the clip while the first object still needs
  // it.
  ViewClip(const ViewClip&) = delete;
  ViewClip& operator=(const ViewClip&) = delete;
  const ScreenLayout& layout;
};

// For 2750 the logarithm is about 3.44, its floor 3, and the result 1000. Zero, negative, infinite
// and not-a-number values give 1, so a step is never zero or undefined; the negated comparison is
// what catches not-a-number.
double power_of_ten_below(double value) {
  if (!(value > 0) || !std::isfinite(value)) return 1;
  return std::pow(10.0, std::floor(std::log10(value)));
}

bool same_point(PixelPoint a, PixelPoint b) { return a.x == b.x && a.y == b.y; }

// The two ends of an arrow or the two corners of a frame, in object units.
struct Ends {
  PagePoint first;
  PagePoint second;
};

// Any kind other than SELECT_ARROW is read as a frame.
Ends current_ends(const Editor& editor, int select_kind) {
  const DisplayObject& object = editor.doc.current;
  if (select_kind == SELECT_ARROW) {
    const ArrowPart& a = object.arrow;
    return {{a.head_x, a.head_y}, {a.tail_x, a.tail_y}};
  }
  const FramePart& f = object.frame;
  return {{f.corner_1_x, f.corner_1_y}, {f.corner_2_x, f.corner_2_y}};
}

// The ends are given in plain object units about the new origin, so the placement drops any
// earlier scaling; an arrow's direction is put back into the matrix by its caller, and a frame
// is placed square to the page.
void store_placement(Editor& editor, int select_kind, const TwoEnds& ends) {
  DisplayObject& object = editor.doc.current;
  PlacementBlock& p = object.placement;
  p.origin_x = ends.origin.x;
  p.origin_y = ends.origin.y;
  // The ends were divided by DEFAULT_OBJECT_SIZE, so the size has to be that same value for them
  // to land on the chosen page points again.
  p.size_x = DEFAULT_OBJECT_SIZE;
  p.size_y = DEFAULT_OBJECT_SIZE;
  if (select_kind == SELECT_ARROW) {
    ArrowPart& a = object.arrow;
    a.head_x = ends.first.x;
    a.head_y = ends.first.y;
    a.tail_x = ends.second.x;
    a.tail_y = ends.second.y;
  } else {
    FramePart& f = object.frame;
    f.corner_1_x = ends.first.x;
    f.corner_1_y = ends.first.y;
    f.corner_2_x = ends.second.x;
    f.corner_2_y = ends.second.y;
    // Matrix and angles are reset together, since the two describe one turn and must agree.
    p.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    editor.doc.view_angles = {};
  }
}

// The ends lie in the object's plane, so z is 0. The result is where the end now appears on the
// page, with the object's present origin, size and turn applied.
PagePoint project_end(const Editor& editor, PagePoint end) {
  return project_3d(object_projection(editor, false), {end.x, end.y, 0}).page;
}

// The points are opposite corners of the rectangle: (10, 20) and (50, 80) give the quad (10, 20),
// (50, 20), (50, 80), (10, 80). A second call with the same arguments erases the figure. Shapes
// other than BAND_RECTANGLE come out as a line.
void xor_band(Editor& editor, int shape, PixelPoint a, PixelPoint b) {
  ViewClip clip{editor.ui};
  if (shape == BAND_RECTANGLE) {
    xor_quad(editor.ui, a, {b.x, a.y}, b, {a.x, b.y});
  } else {
    xor_line(editor.ui, a, b);
  }
}

// The keyboard loop on one point: the cross and the band are drawn while the key is awaited and
// taken away before the point moves. EV_ENTER or EV_ESC.
int move_point_by_keys(Editor& editor, int select_kind, PagePoint& moving, const PagePoint* other,
                       int crosshair, WorldCursor& steps, CrosshairMemory& memory) {
  const int band = select_kind == SELECT_ARROW ? BAND_LINE : BAND_RECTANGLE;
  for (;;) {
    // Reads the moving point by reference, so both calls must come before the switch changes it;
    // otherwise the second would draw a new figure instead of removing the old one. A null other
    // means that no end is fixed yet and only the cross is drawn.
    auto draw = [&] {
      if (other != nullptr) {
        xor_band(editor, band, editor_page_to_screen(editor, moving),
                 editor_page_to_screen(editor, *other));
      }
      xor_data_crosshair(editor, memory, moving, crosshair);
    };
    draw();
    const int event = editor_wait_key_or_click(editor.ui);
    draw();
    switch (event) {
      case '+':
        // The steps belong to the caller, so a size chosen for the first end still holds for the
        // second.
        steps.step_x *= 10;
        steps.step_y *= 10;
        break;
      case '-':
        steps.step_x *= 0.1;
        steps.step_y *= 0.1;
        break;
      case EV_UP:
        moving.y -= steps.step_y;
        break;
      case EV_DOWN:
        moving.y += steps.step_y;
        break;
      case EV_LEFT:
        moving.x -= steps.step_x;
        break;
      case EV_RIGHT:
        moving.x += steps.step_x;
        break;
      case EV_ENTER:
      case EV_ESC:
        return event;
      default:
        ui_beep(editor.ui);
        break;
    }
  }
}

PixelPoint mouse_point(const Editor& editor) {
  const auto mouse = last_mouse_position(editor.ui.console);
  return mouse ? PixelPoint{mouse->x, mouse->y} : PixelPoint{};
}

// Waits for a click or Enter at the mouse position: EV_ENTER with the point, or EV_ESC.
int pick_point_by_mouse(Editor& editor, PixelPoint& point) {
  EditorUi& ui = editor.ui;
  for (;;) {
    int x = point.x;
    int y = point.y;
    const int event = editor_poll_key_or_click(ui, x, y);
    if (event == EV_LEFT_CLICK) {
      // A button still held is reported as a click again, so without this wait one press could
      // also end the tracking of the next point. The position is read after the release.
      wait_mouse_release(ui.console);
      point = mouse_point(editor);
      return EV_ENTER;
    }
    if (event == EV_RIGHT_CLICK || event == EV_ESC || event == EV_ESC_BUTTON) {
      wait_mouse_release(ui.console);
      return EV_ESC;
    }
    if (event == EV_ENTER || event == EV_OK_BUTTON) {
      point = mouse_point(editor);
      return EV_ENTER;
    }
    if (event == EV_NONE) wait_for_input(IDLE_WAIT_MS);
  }
}

const char* keyboard_prompt(int select_kind, bool first) {
  if (select_kind == SELECT_ARROW) {
    return first ? "Position head of arrow and press Enter"
                 : "Position tail of arrow and press Enter";
  }
  return first ? "Select anchor position for frame and press Enter"
               : "Select opposite corner for frame and press Enter";
}

const char* mouse_prompt(int select_kind, bool first) {
  if (select_kind == SELECT_ARROW)
    return first ? "Position head of arrow" : "Position tail of arrow";
  return first ? "Select anchor position" : "Select opposite corner";
}

// The 36 points of the band's circle about the fixed point, through the moving one, computed
// on the page so that the circle is round there.
std::vector<PixelPoint> circle_points(const Editor& editor, PixelPoint centre, PixelPoint rim) {
  const PagePoint c = editor_screen_to_page(editor, centre);
  const PagePoint r = editor_screen_to_page(editor, rim);
  const double radius = std::hypot(r.x - c.x, r.y - c.y);
  std::vector<PixelPoint> points;
  points.reserve(36);
  for (int i = 0; i < 36; ++i) {
    const double a = i * 0.17453292522222222;
    points.push_back(
        editor_page_to_screen(editor, {c.x + radius * std::sin(a), c.y + radius * std::cos(a)}));
  }
  return points;
}

void xor_band_figure(Editor& editor, int shape, PixelPoint fixed, PixelPoint moving) {
  if (shape == BAND_CIRCLE) {
    ViewClip clip{editor.ui};
    const std::vector<PixelPoint> points = circle_points(editor, fixed, moving);
    xor_polygon(editor.ui, points);
  } else {
    xor_band(editor, shape, fixed, moving);
  }
}

// Changes the record itself, so the old outline must be erased before this call and the new one
// drawn after it.
void shift_record(OutlineRecord& record, int dx, int dy) {
  for (PixelPoint& p : record.points) {
    p.x += dx;
    p.y += dy;
  }
}

// The drag's keyboard steps in pixels: the page steps of the keyboard cross, through the
// page-to-screen mapping so that the zoom counts, each at least 1.
struct DragSteps {
  int x = 1;
  int y = 1;
};

DragSteps drag_steps(const Editor& editor) {
  const WorldCursor cursor = init_world_cursor(editor);
  const PixelPoint c0 = editor_page_to_screen(editor, cursor.centre);
  const PixelPoint c1 = editor_page_to_screen(
      editor, {cursor.centre.x + cursor.step_x, cursor.centre.y + cursor.step_y});
  // When zoomed out, a page step may span less than a pixel and come out as 0, which would leave
  // the arrow keys without effect.
  return {std::max(1, std::abs(c1.x - c0.x)), std::max(1, std::abs(c1.y - c0.y))};
}

// One key or click of a drag: EV_ENTER to accept, EV_ESC to cancel, else EV_NONE with the steps
// or the point changed.
int apply_drag_event(Console& console, int event, DragSteps& steps, PixelPoint& current) {
  switch (event) {
    case '+':
      steps = {grown_drag_step(steps.x), grown_drag_step(steps.y)};
      return EV_NONE;
    case '-':
      steps = {shrunk_drag_step(steps.x), shrunk_drag_step(steps.y)};
      return EV_NONE;
    case EV_UP:
      current.y -= steps.y;
      return EV_NONE;
    case EV_DOWN:
      current.y += steps.y;
      return EV_NONE;
    case EV_LEFT:
      current.x -= steps.x;
      return EV_NONE;
    case EV_RIGHT:
      current.x += steps.x;
      return EV_NONE;
    case 'C':
    case 'c':
    case EV_ENTER:
    case EV_OK_BUTTON:
      return EV_ENTER;
    case EV_LEFT_CLICK:
      // Waits out the press so that the caller's next poll does not take it for a new click.
      wait_mouse_release(console);
      return EV_ENTER;
    case EV_RIGHT_CLICK:
    case EV_ESC:
    case EV_ESC_BUTTON:
      wait_mouse_release(console);
      return EV_ESC;
    default:
      // The Continue button of the caller's menu accepts too.
      return event >= EV_MENU_BUTTON_BASE ? EV_ENTER : EV_NONE;
  }
}

}  // namespace

void show_placement_message(EditorUi& ui, std::string_view text) {
  ui.message_pending = false;
  show_message(ui, text);
}

// A view 27500 page units wide has a tenth of 2750 and so a step of 1000; zoomed in to 8000 units,
// the tenth is 800 and the step 100. The two axes are worked out separately and may differ.
WorldCursor init_world_cursor(const Editor& editor) {
  const PixelRect& v = editor.ui.layout.view;
  const PagePoint top_left = editor_screen_to_page(editor, {v.x1, v.y1});
  const PagePoint bottom_right = editor_screen_to_page(editor, {v.x2, v.y2});
  WorldCursor cursor;
  cursor.centre = editor_screen_to_page(editor, {(v.x1 + v.x2) / 2, (v.y1 + v.y2) / 2});
  cursor.step_x = power_of_ten_below(std::abs(bottom_right.x - top_left.x) / 10);
  cursor.step_y = power_of_ten_below(std::abs(bottom_right.y - top_left.y) / 10);
  return cursor;
}

void reset_object_placement(Editor& editor, int select_kind) {
  // The legend's placement is stored inside the graph, so both kinds are reset as one.
  const int kind = select_kind == SELECT_LEGEND ? SELECT_GRAPH : select_kind;
  DisplayObject& object = editor.doc.current;
  const WorldCursor cursor = init_world_cursor(editor);
  PlacementBlock& p = object.placement;
  p.origin_x = cursor.centre.x;
  p.origin_y = cursor.centre.y;
  p.size_x = p.size_y = p.size_z = DEFAULT_OBJECT_SIZE;
  PlacementBlock& legend = object.graph.legend_placement;
  legend.origin_x = DEFAULT_LEGEND_ORIGIN.x;
  legend.origin_y = DEFAULT_LEGEND_ORIGIN.y;
  legend.size_x = legend.size_y = legend.size_z = DEFAULT_OBJECT_SIZE;
  const int type = object.graph.header.graph_type;
  // Must follow the default sizes above, which it overrides. The legend keeps DEFAULT_OBJECT_SIZE
  // even here.
  if (kind == SELECT_GRAPH && (type == GRAPH_SURFACE || type == GRAPH_HISTO_2)) {
    p.size_x = p.size_y = p.size_z = SMALL_3D_SIZE;
  }
  reset_view_rotation(editor, kind);
}

int place_arrow_or_frame(Editor& editor, int select_kind, int which) {
  // Comes before the mouse branch so that both forms start from the reset placement, and before
  // the current ends are read.
  if (which == PLACE_BOTH) reset_object_placement(editor, select_kind);
  if (is_mouse_present(editor.ui.console)) {
    return place_arrow_or_frame_by_mouse(editor, select_kind, which);
  }
  EditorUi& ui = editor.ui;
  WorldCursor steps = init_world_cursor(editor);
  const Ends ends = current_ends(editor, select_kind);
  // An end that is to be placed starts at the centre of the view. The other one starts where it
  // now appears on the page, so it stays put while its partner moves.
  PagePoint p1 = (which & PLACE_FIRST) ? steps.centre : project_end(editor, ends.first);
  PagePoint p2 = (which & PLACE_SECOND) ? steps.centre : project_end(editor, ends.second);
  CrosshairMemory memory;
  if (which & PLACE_FIRST) {
    show_placement_message(ui, keyboard_prompt(select_kind, true));
    // When both ends are being placed, the second has no position yet, so no band is drawn to it.
    const PagePoint* fixed = (which & PLACE_SECOND) ? nullptr : &p2;
    const int result = move_point_by_keys(editor, select_kind, p1, fixed, 1, steps, memory);
    show_message(ui, "");
    if (result == EV_ESC) return EV_ESC;
  }
  if (which & PLACE_SECOND) {
    // The second end starts on the first, so the band grows from nothing.
    if (which & PLACE_FIRST) p2 = p1;
    memory.first[0] = p1;
    show_placement_message(ui, keyboard_prompt(select_kind, false));
    const int result = move_point_by_keys(editor, select_kind, p2, &p1, 2, steps, memory);
    show_message(ui, "");
    if (result == EV_ESC) return EV_ESC;
  }
  // Both ends are stored even if one moved: the origin is their midpoint, so moving one end
  // changes the offset of the other too.
  store_placement(editor, select_kind, page_points_to_placement(p1, p2));
  return PLACED_BY_KEYS;
}

// Does no reset of its own; a caller that comes here directly with PLACE_BOTH keeps the present
// placement until the ends are stored.
int place_arrow_or_frame_by_mouse(Editor& editor, int select_kind, int which) {
  EditorUi& ui = editor.ui;
  const Ends ends = current_ends(editor, select_kind);
  const Projection projection = object_projection(editor, false);
  auto fixed_end = [&](PagePoint end) {
    return snap_to_grid(editor, project_object_point(editor, projection, {end.x, end.y, 0}));
  };
  PixelPoint p1 = fixed_end(ends.first);
  PixelPoint p2 = fixed_end(ends.second);
  const int band = select_kind == SELECT_ARROW ? BAND_LINE : BAND_RECTANGLE;
  if (which & PLACE_FIRST) {
    show_placement_message(ui, mouse_prompt(select_kind, true));
    int result = EV_ESC;
    // With both ends to place there is nothing to stretch a band from, so the first is a plain
    // click. With only the first to place, the band runs from the second, which stays fixed.
    if (which & PLACE_SECOND) {
      p1 = mouse_point(editor);
      result = pick_point_by_mouse(editor, p1);
    } else {
      result = rubber_band_track(editor, band, p2, p1);
    }
    show_message(ui, "");
    if (result == EV_ESC) return EV_ESC;
    // The band follows the mouse itself; the grid applies once the point is accepted, and the
    // second band then starts from the snapped point.
    p1 = snap_to_grid(editor, p1);
  }
  if (which & PLACE_SECOND) {
    show_placement_message(ui, mouse_prompt(select_kind, false));
    const int result = rubber_band_track(editor, band, p1, p2);
    show_message(ui, "");
    if (result == EV_ESC) return EV_ESC;
    p2 = snap_to_grid(editor, p2);
  }
  store_placement(editor, select_kind, points_to_placement(editor, p1, p2));
  return PLACED_BY_MOUSE;
}

// While the loop runs, one figure is on the screen and drawn holds its moving point. It must be
// erased with that value, not with moving, which may already be ahead.
int rubber_band_track(Editor& editor, int shape, PixelPoint fixed, PixelPoint& moving) {
  EditorUi& ui = editor.ui;
  // The value passed in is discarded, and a cancelled track leaves its last position here, so
  // callers must check the result before using the point.
  moving = fixed;
  PixelPoint drawn = moving;
  xor_band_figure(editor, shape, fixed, drawn);
  int result = EV_NONE;
  while (result == EV_NONE) {
    if (!same_point(drawn, moving)) {
      xor_band_figure(editor, shape, fixed, drawn);
      drawn = moving;
      xor_band_figure(editor, shape, fixed, drawn);
    }
    int x = moving.x;
    int y = moving.y;
    const int event = editor_poll_key_or_click(ui, x, y);
    moving = {x, y};
    if (event == EV_LEFT_CLICK) {
      wait_mouse_release(ui.console);
      result = EV_ENTER;
    } else if (event == EV_RIGHT_CLICK || event == EV_ESC || event == EV_ESC_BUTTON) {
      wait_mouse_release(ui.console);
      result = EV_ESC;
    } else if (event == EV_ENTER || event == EV_OK_BUTTON) {
      result = EV_ENTER;
    } else if (event == EV_NONE && same_point(drawn, moving)) {
      // Sleeps only when the figure is up to date; a mouse that has just moved gets its redraw
      // first.
      wait_for_input(IDLE_WAIT_MS);
    }
  }
  xor_band_figure(editor, shape, fixed, drawn);
  return result;
}

// The ends (1000, 4000) and (3000, 2000) give the origin (2000, 3000). The first is then (-1000,
// -1000) and the second (1000, 1000), each divided by DEFAULT_OBJECT_SIZE. The offsets mirror each
// other, and equal points give two zero offsets.
TwoEnds page_points_to_placement(PagePoint first, PagePoint second) {
  TwoEnds ends;
  ends.origin = {(first.x + second.x) / 2, (first.y + second.y) / 2};
  auto local = [&](PagePoint p) {
    return PagePoint{(p.x - ends.origin.x) / DEFAULT_OBJECT_SIZE,
                     (ends.origin.y - p.y) / DEFAULT_OBJECT_SIZE};
  };
  ends.first = local(first);
  ends.second = local(second);
  return ends;
}

// Converts before averaging, so the midpoint is not cut to a whole pixel.
TwoEnds points_to_placement(const Editor& editor, PixelPoint first, PixelPoint second) {
  return page_points_to_placement(editor_screen_to_page(editor, first),
                                  editor_screen_to_page(editor, second));
}

// A step of 25 grows to 250, 2500 and 25000, then stays, because 25000 is no longer below the
// limit.
int grown_drag_step(int step) { return step < DRAG_STEP_LIMIT ? step * 10 : step; }
// Integer division drops the remainder: 25 shrinks to 2, then to 1 and stays there. Growing again
// from 2 gives 20, not 25.
int shrunk_drag_step(int step) { return std::max(1, step / 10); }

int drag_object_outline(Editor& editor, OutlineRecord& record, PagePoint& point) {
  EditorUi& ui = editor.ui;
  Console& console = ui.console;
  const bool mouse = is_mouse_present(console);
  PixelPoint start = editor_page_to_screen(editor, point);
  // With a mouse the drag is measured from the pointer, not from the object's point, so the
  // outline does not jump to the pointer when the drag begins.
  if (mouse) {
    start = mouse_point(editor);
    set_mouse_position(console, start.x, start.y);
  }
  const PagePoint q0 = editor_screen_to_page(editor, start);
  DragSteps steps = drag_steps(editor);
  auto draw = [&] {
    ViewClip clip{ui};
    xor_shape_outline(ui, record);
  };
  draw();
  PixelPoint drawn = start;
  PixelPoint current = start;
  int result = EV_NONE;
  while (result == EV_NONE) {
    if (!same_point(drawn, current)) {
      draw();
      // The record moves by the difference from the last drawn position, not from the start,
      // because it already holds the earlier shifts.
      shift_record(record, current.x - drawn.x, current.y - drawn.y);
      drawn = current;
      draw();
    }
    int x = current.x;
    int y = current.y;
    const int event = editor_poll_key_or_click(ui, x, y);
    // Without a mouse the polled position is ignored, and the arrow keys alone move the outline.
    if (mouse) current = {x, y};
    if (event == EV_NONE) {
      if (same_point(drawn, current)) wait_for_input(IDLE_WAIT_MS);
      continue;
    }
    result = apply_drag_event(console, event, steps, current);
    // The pointer follows an arrow key's step; left behind, it would give its old position at the
    // next poll and undo the step.
    if (mouse) set_mouse_position(console, current.x, current.y);
  }
  draw();
  if (result == EV_ENTER) {
    // Only the distance counts: from q0 (5000, 7000) to q1 (5600, 6900), a point at (12000, 3000)
    // moves to (12600, 2900). After Esc the point is unchanged, though the record keeps its
    // shifts.
    const PagePoint q1 = editor_screen_to_page(editor, snap_to_grid(editor, current));
    point.x += q1.x - q0.x;
    point.y += q1.y - q0.y;
  }
  return result;
}
