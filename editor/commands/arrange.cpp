/*
 * Changes the current object's place in the drawing order, its origin, its sizes and an arrow's
 * vector. The interactive routines work on the live placement in editor.doc.current and show
 * progress by exclusive-or: the old sketch is toggled off, the placement changed and the sketch
 * toggled on again, so the toggles have to stay balanced on Enter and on Esc alike. The caller's
 * outline is rebuilt afterwards, since its points are screen positions of the old shape. Only
 * reorder writes to the display; the other edits stay in memory until a caller writes them.
 */
#include "editor/commands/arrange.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "editor/document/document.h"
#include "editor/ui/buttons.h"
#include "editor/ui/input.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/object_table.h"
#include "editor/view/placement.h"
#include "editor/view/sketch.h"
#include "editor/view/view_geometry.h"

namespace {

constexpr MenuItem POSITION_ITEMS[] = {{"Continue", "Save position and return"}};

// The row of an item is its SCALE_ value, which also serves as the highlight row and the button
// offset, so the two orders must match.
constexpr MenuItem SCALE_ITEMS[] = {{"Depth", ""}, {"Horizontal", ""}, {"Vertical", ""}};

// Plain constants: they are also added to button codes.
constexpr int SCALE_DEPTH = 0;  // size_z
constexpr int SCALE_HORIZONTAL = 1;
constexpr int SCALE_VERTICAL = 2;

PlacementBlock& placement_of(Editor& editor, int select_kind) {
  DisplayObject& object = editor.doc.current;
  return select_kind == SELECT_LEGEND ? object.graph.legend_placement : object.placement;
}

// The cast relies on the other SelectKind values that reach it being equal to their ObjectKind
// values.
ObjectKind written_kind(int select_kind) {
  return select_kind == SELECT_LEGEND ? OBJECT_GRAPH : static_cast<ObjectKind>(select_kind);
}

// The object's exclusive-or sketch, laid out first so that a text or a legend measures as it
// stands now.
void xor_sketch(Editor& editor, int select_kind) {
  object_has_sketch(editor, select_kind);
  sketch_object(editor, select_kind);
}

int reorder(Editor& editor, int select_kind, RewriteMode mode, const char* verb) {
  Document& doc = editor.doc;
  if (doc.object_count < 2) {
    message_box_ok(editor.ui, "Need at least 2 objects to change visiblity");
    return 0;
  }
  // A failed rewrite leaves current_object alone; after a good one the index follows the object,
  // with 5 objects to 0 when buried and to 4 when uncovered.
  if (!rewrite_display(editor, mode, written_kind(select_kind))) return 0;
  doc.current_object = mode == REWRITE_TO_BACK ? 0 : doc.object_count - 1;
  show_error(editor.ui, std::string(SELECT_KIND_NAMES[select_kind]) + " " + verb);
  return 1;
}

// A size from a stretch: at least one page unit, so that the object stays visible and
// pickable however small the box was drawn.
double stretched_size(double size, double old_size) {
  // Infinity and NaN, as a division or projection can yield, keep the old size; std::max alone
  // would let infinity through.
  if (!std::isfinite(size)) return old_size;
  return std::max(size, 1.0);
}

// Turns the two ends of the band into an origin and sizes. A round chart keeps its origin and
// takes its diameter from the moving point: 30 across and 40 up from the origin gives r = 50 and a
// size of 100.
void apply_stretch(Editor& editor, int select_kind, int shape, PixelPoint fixed,
                   PixelPoint moving) {
  PlacementBlock& p = placement_of(editor, select_kind);
  const PagePoint a = editor_screen_to_page(editor, fixed);
  const PagePoint b = editor_screen_to_page(editor, moving);
  if (shape == SHAPE_POLYGON) {
    const double r = std::hypot(b.x - p.origin_x, b.y - p.origin_y);
    p.size_y = stretched_size(2 * r, p.size_y);
    p.size_x = p.size_y;
    return;
  }
  p.origin_x = (a.x + b.x) / 2;
  p.origin_y = (a.y + b.y) / 2;
  // Both points stand equally far from their midpoint.
  const double half_x = std::abs(b.x - a.x) / 2 / DEFAULT_OBJECT_SIZE;
  const double half_y = std::abs(b.y - a.y) / 2 / DEFAULT_OBJECT_SIZE;
  if (select_kind == SELECT_TEXT || select_kind == SELECT_LEGEND) {
    // The new layout supplies text_box_right, the half width at unit scale. DEFAULT_OBJECT_SIZE
    // cancels out: a band 200 wide with t = 0.5 gives 100 / 0.5 = 200. The band's height is not
    // used for the size, so the letters keep their proportions.
    object_has_sketch(editor, select_kind);
    const double t = editor.text.block.text_box_right;
    p.size_x =
        t == 0 ? DEFAULT_OBJECT_SIZE : stretched_size(DEFAULT_OBJECT_SIZE * half_x / t, p.size_x);
    p.size_y = p.size_x;
  } else {
    // The plot square, one object unit wide, spans the new box.
    p.size_x = stretched_size(2 * DEFAULT_OBJECT_SIZE * half_x, p.size_x);
    p.size_y = stretched_size(2 * DEFAULT_OBJECT_SIZE * half_y, p.size_y);
  }
}

double& size_in(PlacementBlock& p, int direction) {
  if (direction == SCALE_DEPTH) return p.size_z;
  return direction == SCALE_HORIZONTAL ? p.size_x : p.size_y;
}

// Buttons are switched one at a time, while the highlight is moved from a row to a row, with -1
// standing for no row.
void mark_direction(EditorUi& ui, const Menu& menu, int direction, bool on) {
  if (menu.has_buttons) {
    button_draw(ui, EV_MENU_BUTTON_BASE + direction, on);
  } else {
    menu_move_highlight(ui, menu, on ? -1 : direction, on ? direction : -1);
  }
}

// Gives -1 for an event that selects nothing. The arrows wrap round: up from 0 is (0 + 2) % 3 = 2,
// down from 2 is 0.
int scale_direction_for(int event, int direction) {
  switch (event) {
    case 'D':
    case 'd':
    case EV_MENU_BUTTON_BASE + SCALE_DEPTH:
      return SCALE_DEPTH;
    case 'H':
    case 'h':
    case EV_MENU_BUTTON_BASE + SCALE_HORIZONTAL:
      return SCALE_HORIZONTAL;
    case 'V':
    case 'v':
    case EV_MENU_BUTTON_BASE + SCALE_VERTICAL:
      return SCALE_VERTICAL;
    case EV_UP:
      return (direction + 2) % 3;
    case EV_DOWN:
      return (direction + 1) % 3;
    default:
      return -1;
  }
}

}  // namespace

int bury_object(Editor& editor, int select_kind) {
  return reorder(editor, select_kind, REWRITE_TO_BACK, "buried");
}

int uncover_object(Editor& editor, int select_kind) {
  return reorder(editor, select_kind, REWRITE_TO_FRONT, "uncovered");
}

int move_object_position(Editor& editor, int select_kind, OutlineRecord& outline, int handle) {
  EditorUi& ui = editor.ui;
  int result = EV_ESC;
  {
    MenuScope menu{ui, POSITION_ITEMS};
    menu_draw(ui, menu.menu, "CHANGE POSITION");
    menu_move_highlight(ui, menu.menu, -1, 0);
    xor_sketch(editor, select_kind);
    const PixelPoint at = outline.points[std::clamp(handle, 0, OUTLINE_POINTS - 1)];
    set_mouse_position(ui.console, at.x, at.y);
    show_placement_message(ui, "Move to new position");
    PlacementBlock& p = placement_of(editor, select_kind);
    PagePoint origin{p.origin_x, p.origin_y};
    // The drag works on a copy of the origin, so that Esc needs nothing put back.
    result = drag_object_outline(editor, outline, origin);
    if (result == EV_ENTER) {
      p.origin_x = origin.x;
      p.origin_y = origin.y;
    }
  }
  // Runs after Esc too, to balance the toggle made before the drag.
  xor_sketch(editor, select_kind);
  outline = make_object_outline(editor, static_cast<SelectKind>(select_kind));
  return result;
}

int stretch_object_shape(Editor& editor, int select_kind, OutlineRecord& outline, int handle) {
  // Refused before anything is drawn, so the sketch and the outline stay untouched.
  if (outline.shape != SHAPE_QUAD && outline.shape != SHAPE_POLYGON) return EV_ESC;
  EditorUi& ui = editor.ui;
  xor_sketch(editor, select_kind);
  PixelPoint fixed{};
  if (outline.shape == SHAPE_QUAD) {
    // The corners are numbered round the box, so the opposite one is two further on: handle 3
    // gives (3 + 2) % 4 = 1.
    fixed = outline.points[(std::clamp(handle, 0, 3) + 2) % 4];
  } else {
    fixed = project_object_point(editor, object_projection(editor, select_kind == SELECT_LEGEND),
                                 {0, 0, 0});
  }
  const PixelPoint start = outline.points[std::clamp(handle, 0, OUTLINE_POINTS - 1)];
  // The band starts at the fixed point; the mouse, put on the handle, takes it there at once.
  set_mouse_position(ui.console, start.x, start.y);
  show_placement_message(ui, "Stretch to desired shape");
  PixelPoint moving = start;
  const int shape = outline.shape == SHAPE_QUAD ? BAND_RECTANGLE : BAND_CIRCLE;
  const int result = rubber_band_track(editor, shape, fixed, moving);
  show_message(ui, "");
  if (result == EV_ENTER) apply_stretch(editor, select_kind, outline.shape, fixed, moving);
  xor_sketch(editor, select_kind);
  outline = make_object_outline(editor, static_cast<SelectKind>(select_kind));
  return result;
}

int scale_object(Editor& editor, int select_kind, OutlineRecord& outline) {
  EditorUi& ui = editor.ui;
  int direction = SCALE_HORIZONTAL;
  object_has_sketch(editor, select_kind);
  PlacementBlock& p = placement_of(editor, select_kind);
  // The loop scales the live sizes through the reference p; this copy is what Esc returns to.
  const PlacementBlock kept = p;
  int event = EV_NONE;
  {
    MenuScope menu{ui, SCALE_ITEMS};
    menu_draw(ui, menu.menu, "SCALE");
    show_placement_message(ui, std::string("Select direction and scale ") +
                                   SELECT_KIND_NAMES[select_kind] + " with grey +,- keys");
    mark_direction(ui, menu.menu, direction, true);
    for (;;) {
      event = editor_wait_key_or_click(ui);
      if (event == EV_ENTER || event == EV_ESC) break;
      if (event == '+' || event == '-') {
        // Toggled off with the layout it was drawn with, before the size changes; xor_sketch then
        // lays it out afresh at the new size. Scaling first would leave the old lines on the
        // screen.
        sketch_object(editor, select_kind);
        size_in(p, direction) *= event == '+' ? SCALE_UP : SCALE_DOWN;
        xor_sketch(editor, select_kind);
        continue;
      }
      const int next = scale_direction_for(event, direction);
      if (next < 0) {
        ui_beep(ui);
        continue;
      }
      mark_direction(ui, menu.menu, direction, false);
      direction = next;
      mark_direction(ui, menu.menu, direction, true);
    }
  }
  show_message(ui, "");
  if (event == EV_ESC) {
    sketch_object(editor, select_kind);
    p.size_x = kept.size_x;
    p.size_y = kept.size_y;
    p.size_z = kept.size_z;
    xor_sketch(editor, select_kind);
  }
  outline = make_object_outline(editor, static_cast<SelectKind>(select_kind));
  // Enter gives 1 even when no step was taken, so a caller treats it as an edit.
  return event == EV_ESC ? EV_ESC : 1;
}

void order_frame_corners(FramePart& frame) {
  // Corners (80, 10) and (20, 50) become (20, 10) and (80, 50): the same rectangle, though neither
  // pair is an old corner.
  if (frame.corner_1_x > frame.corner_2_x) std::swap(frame.corner_1_x, frame.corner_2_x);
  if (frame.corner_1_y > frame.corner_2_y) std::swap(frame.corner_1_y, frame.corner_2_y);
}

// Reads the head alone; the tail is taken to lie opposite at the same distance. Head (30, 40)
// gives length 50, c = -0.6 and s = -0.8, and the stored head (-50, 0) times the matrix is (30,
// 40) again. The matrix is replaced, not multiplied, so an earlier rotation is lost.
void normalise_arrow_vector(Editor& editor) {
  DisplayObject& object = editor.doc.current;
  ArrowPart& arrow = object.arrow;
  const double hx = arrow.head_x;
  const double hy = arrow.head_y;
  const double length = std::sqrt(hx * hx + hy * hy);
  double c = 1;
  double s = 0;
  // A zero length has no direction and would divide by zero; the matrix is then the identity.
  if (length != 0 && std::isfinite(length)) {
    c = -hx / length;
    s = -hy / length;
  }
  object.placement.matrix = {c, s, 0, -s, c, 0, 0, 0, 1};
  // Derived from the new matrix, so that the angles and the matrix agree.
  editor.doc.view_angles = matrix_to_view_angles(object.placement.matrix);
  arrow.head_x = -length;
  arrow.head_y = 0;
  arrow.tail_x = length;
  arrow.tail_y = 0;
}
