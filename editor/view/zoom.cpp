// The zoom steps. Each one changes the zoom state and ends in a full redraw by the renderer;
// a cancelled step changes nothing (the mouse zoom in has placed the current object already).
#include "editor/view/zoom.h"

#include <algorithm>
#include <cmath>

#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/placement.h"
#include "editor/view/sketch.h"
#include "editor/view/xor_outlines.h"
#include "platform/graphics.h"

namespace {

// zoom_command switches on an entry's place in this list, from 0 for Continue to 4 for Pan, so the
// list and the switch must be reordered together.
constexpr MenuItem ZOOM_ITEMS[] = {
    {"Continue", "Return to main menu"},
    {"Full View", "Restore zoom and pan to default full view"},
    {"In", "Zoom-in on region"},
    {"Out", "Zoom back to previous magnification level"},
    {"Pan", "Move center-screen to new location"},
};
// The page is 30000 units wide; its height counts 1.19 times as much on the screen.
constexpr double PAGE_WIDTH = 30000;
constexpr double PAGE_ASPECT = 1.19;
// Passed as the select kind, so that the zoom region is placed and sketched as a frame.
constexpr int SELECT_FRAME_KIND = 3;
constexpr int PLACE_BOTH_ENDS = 3;

// The caller must have stored the new zoom already, because the indicator is computed from
// editor.view.zoom. Clearing the area also drops a pending sketch, and a null redraw is allowed
// and simply skipped.
void redraw_zoomed(Editor& editor, ZoomRedraw redraw) {
  editor.handover.reentry_lines.clear();
  clear_display_area(editor);
  draw_view_indicator(editor, 1);
  if (redraw != nullptr) redraw(editor);
}

// The keyboard's cross: the centre of the view moved by the arrow keys until Enter or a click.
int track_world_point(Editor& editor, PagePoint& point) {
  WorldCursor cursor = init_world_cursor(editor);
  point = cursor.centre;
  CrosshairMemory memory;
  for (;;) {
    // Drawn before the wait and again after it at the same point, so the cross is gone before the
    // switch moves the point or returns. Number 1 is the first of its pair and is not held back by
    // the second's test.
    xor_data_crosshair(editor, memory, point, 1);
    const int code = editor_wait_key_or_click(editor.ui);
    xor_data_crosshair(editor, memory, point, 1);
    switch (code) {
      case EV_UP:
        point.y -= cursor.step_y;
        break;
      case EV_DOWN:
        point.y += cursor.step_y;
        break;
      case EV_LEFT:
        point.x -= cursor.step_x;
        break;
      case EV_RIGHT:
        point.x += cursor.step_x;
        break;
      // Each press changes both steps tenfold, with no limit: a step of 100 page units becomes
      // 1000 with + and 10 with -.
      case '+':
        cursor.step_x *= 10.0;
        cursor.step_y *= 10.0;
        break;
      case '-':
        cursor.step_x *= 0.1;
        cursor.step_y *= 0.1;
        break;
      case EV_LEFT_CLICK:
        // Without a mouse position the point stays where the keyboard's cross was, and the click
        // still accepts it.
        if (auto mouse = last_mouse_position(editor.ui.console)) {
          point = editor_screen_to_page(editor, {mouse->x, mouse->y});
        }
        return EV_ENTER;
      case EV_ENTER:
        return EV_ENTER;
      case EV_RIGHT_CLICK:
      case EV_ESC:
        return EV_ESC;
      default:
        ui_beep(editor.ui);
        break;
    }
  }
}

// Draws two lines right across the view through a page point; a second call with the same point
// takes them away. Each line is tested by itself, so a corner beyond one edge can still show its
// other line.
void xor_zoom_corner_mark(Editor& editor, PagePoint page) {
  const PixelRect& v = editor.ui.layout.view;
  const PixelPoint p = editor_page_to_screen(editor, page);
  if (p.y >= v.y1 && p.y <= v.y2) xor_fill_rect(editor.ui, {v.x1, p.y, v.x2, p.y}, 15);
  if (p.x >= v.x1 && p.x <= v.x2) xor_fill_rect(editor.ui, {p.x, v.y1, p.x, v.y2}, 15);
  if (editor.ui.colour_ui) return;
  // The View panel shows the mark on the whole page; its crossing pixel is inverted once.
  const PixelRect& panel = editor.ui.layout.cursor_inset;
  const int colour = editor.ui.white_text ? 15 : 10;
  const PixelPoint q = full_page_to_screen(editor, page);
  if (q.y >= panel.y1 && q.y <= panel.y2) {
    xor_fill_rect(editor.ui, {panel.x1, q.y, panel.x2, q.y}, colour);
  }
  if (q.x < panel.x1 || q.x > panel.x2) return;
  // With a panel from row 10 to 50 and q.y at 20, the parts are rows 10 to 19 and 21 to 50. With
  // q.y at 5, above is 4 and draws nothing, while below is max(6, 10) = 10 and gives the whole
  // column.
  const int above = std::min(q.y - 1, panel.y2), below = std::max(q.y + 1, panel.y1);
  if (above >= panel.y1) xor_fill_rect(editor.ui, {q.x, panel.y1, q.x, above}, colour);
  if (below <= panel.y2) xor_fill_rect(editor.ui, {q.x, below, q.x, panel.y2}, colour);
}

// Esc and the right button refuse; any other code agrees. The prompt is cleared either way.
bool wait_ready(Editor& editor) {
  show_message(editor.ui, "Press any key when ready for zoom");
  const int code = editor_wait_key_or_click(editor.ui);
  show_message(editor.ui, "");
  return code != EV_ESC && code != EV_RIGHT_CLICK;
}

// The two corners of the region, or false when cancelled.
bool pick_zoom_region(Editor& editor, PagePoint& a, PagePoint& b) {
  EditorUi& ui = editor.ui;
  if (ui.mouse_enabled) {
    // The region is placed in doc.current itself, so the current object's placement is reset even
    // if the user then cancels.
    reset_object_placement(editor, SELECT_FRAME_KIND);
    if (place_arrow_or_frame_by_mouse(editor, SELECT_FRAME_KIND, PLACE_BOTH_ENDS) == EV_ESC) {
      return false;
    }
    // The frame is shown during the question and erased by the same call below, whatever the
    // answer. doc.current and the zoom must not change in between, or the second drawing would
    // miss the first.
    sketch_object(editor, SELECT_FRAME_KIND);
    // Taken after the placing, because the frame's corners are in the object's own units and need
    // the finished placement to become page points.
    const Projection projection = object_projection(editor, false);
    const FramePart& f = editor.doc.current.frame;
    a = project_3d(projection, {f.corner_1_x, f.corner_1_y, 0}).page;
    b = project_3d(projection, {f.corner_2_x, f.corner_2_y, 0}).page;
    const bool ready = wait_ready(editor);
    sketch_object(editor, SELECT_FRAME_KIND);
    return ready;
  }
  show_message(ui, "Select upper left corner of zoom and press Enter");
  const int first = track_world_point(editor, a);
  show_message(ui, "");
  if (first == EV_ESC) return false;
  xor_zoom_corner_mark(editor, a);
  show_message(ui, "Select lower right corner of zoom and press Enter");
  const int second = track_world_point(editor, b);
  show_message(ui, "");
  // Only the first corner's mark is on the screen here; the second is drawn after it has been
  // accepted.
  if (second == EV_ESC) {
    xor_zoom_corner_mark(editor, a);
    return false;
  }
  xor_zoom_corner_mark(editor, b);
  const bool ready = wait_ready(editor);
  // Marks are removed only on refusal: after acceptance zoom_in goes on to redraw_zoomed, which
  // clears the view.
  if (!ready) {
    xor_zoom_corner_mark(editor, a);
    xor_zoom_corner_mark(editor, b);
  }
  return ready;
}

}  // namespace

// A region 7500 page units wide gets x_scale 30000 / 7500 = 4, and a height of 6000 gets y_scale
// 30000 / (6000 * 1.19), about 4.2. Each axis is fitted by itself, so the two scales may differ.
ZoomState zoom_of_region(const ZoomState& current, PagePoint a, PagePoint b) {
  ZoomState zoom = current;
  // Corners picked from right to left or bottom to top are ordered: a negative scale would
  // turn the view inside out and show nothing.
  const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x);
  const double y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  // An axis whose length is zero or not finite keeps its present scale and offset, so a click on
  // one spot cannot divide by zero.
  if (x2 != x1 && std::isfinite(x2 - x1)) {
    zoom.x_scale = PAGE_WIDTH / (x2 - x1);
    zoom.x_offset = x1;
  }
  if (y2 != y1 && std::isfinite(y2 - y1)) {
    zoom.y_scale = PAGE_WIDTH / ((y2 - y1) * PAGE_ASPECT);
    zoom.y_offset = y1;
  }
  return zoom;
}

int zoom_full_view(Editor& editor, ZoomRedraw redraw) {
  ViewState& view = editor.view;
  // The saved levels are forgotten even when the view is already full and no redraw follows.
  view.zoom_depth = 0;
  const ZoomState& z = view.zoom;
  if (z.x_scale == 1 && z.y_scale == 1 && z.x_offset == 0 && z.y_offset == 0) return 0;
  view.zoom = ZoomState{};
  redraw_zoomed(editor, redraw);
  return 1;
}

int zoom_in(Editor& editor, ZoomRedraw redraw) {
  show_prompt(editor.ui, "ZOOM IN");
  PagePoint a{}, b{};
  if (!pick_zoom_region(editor, a, b)) return EV_ESC;
  ViewState& view = editor.view;
  view.zoom_depth = std::clamp(view.zoom_depth, 0, ZOOM_STACK_SLOTS - 1);
  // The present zoom must be saved before it is replaced. From depth 0 it goes into slot 0, the
  // depth becomes 1, and the new offsets are noted in slot 1 below. At the last slot the depth
  // stays and that slot is used again.
  view.zoom_stack[static_cast<size_t>(view.zoom_depth)] = view.zoom;
  if (view.zoom_depth < ZOOM_STACK_SLOTS - 1) view.zoom_depth += 1;
  view.zoom = zoom_of_region(view.zoom, a, b);
  // Only the offsets are noted here; this slot's scales are filled in when a further zoom in saves
  // the whole state to it.
  ZoomState& reference = view.zoom_stack[static_cast<size_t>(view.zoom_depth)];
  reference.x_offset = view.zoom.x_offset;
  reference.y_offset = view.zoom.y_offset;
  redraw_zoomed(editor, redraw);
  return 1;
}

int zoom_out(Editor& editor, ZoomRedraw redraw) {
  ViewState& view = editor.view;
  if (view.zoom_depth <= 0) {
    message_box_ok(editor.ui, "No further levels to zoom out");
    return 0;
  }
  // Cutting the depth to the last slot before subtracting keeps both slots read below inside the
  // stack. From depth 2, outer is slot 1 and inner is slot 2.
  view.zoom_depth = std::min(view.zoom_depth, ZOOM_STACK_SLOTS - 1) - 1;
  const ZoomState& outer = view.zoom_stack[static_cast<size_t>(view.zoom_depth)];
  const ZoomState& inner = view.zoom_stack[static_cast<size_t>(view.zoom_depth) + 1];
  view.zoom.x_scale = outer.x_scale;
  view.zoom.y_scale = outer.y_scale;
  view.zoom.x_offset = outer.x_offset + (inner.x_offset - view.zoom.x_offset);
  view.zoom.y_offset = outer.y_offset + (inner.y_offset - view.zoom.y_offset);
  redraw_zoomed(editor, redraw);
  return 1;
}

int pan_view(Editor& editor, ZoomRedraw redraw) {
  const PagePoint centre = init_world_cursor(editor).centre;
  show_prompt(editor.ui, "ZOOM PAN");
  show_message(editor.ui, "Position pointer to center of pan and press Enter");
  PagePoint picked{};
  const int code = track_world_point(editor, picked);
  show_message(editor.ui, "");
  if (code == EV_ESC) return EV_ESC;
  // The offset moves by picked minus centre: with the centre at 15000 and a pick at 18000,
  // x_offset grows by 3000 and the picked point comes to the middle. Scales and saved levels stay
  // as they are.
  editor.view.zoom.x_offset -= centre.x - picked.x;
  editor.view.zoom.y_offset -= centre.y - picked.y;
  redraw_zoomed(editor, redraw);
  return 1;
}

// The menu is left only by Continue, which gives 0, or by Esc; the results of the steps are not
// passed on.
int zoom_command(Editor& editor, ZoomRedraw redraw) {
  for (;;) {
    const int choice = run_menu(editor.ui, ZOOM_ITEMS, "ZOOM");
    switch (choice) {
      case EV_ESC:
        return EV_ESC;
      case 0:
        return 0;
      // A step that redraws hands the editor to the renderer; back here, the redraw failed
      // (and said so), or the step was cancelled: the menu is shown again.
      case 1:
        zoom_full_view(editor, redraw);
        break;
      case 2:
        zoom_in(editor, redraw);
        break;
      case 3:
        zoom_out(editor, redraw);
        break;
      case 4:
        pan_view(editor, redraw);
        break;
      default:
        break;
    }
  }
}

void draw_view_indicator(Editor& editor, int mode) {
  EditorUi& ui = editor.ui;
  // Mode 0 blanks part of the menu panel and mode 1 draws the indicator; higher modes, and the
  // colour interface in any mode, draw nothing.
  if (ui.colour_ui || mode > 1) return;
  const ScreenLayout& l = ui.layout;
  const int colour = ui.white_text ? 15 : 10;
  const PixelRect& panel = l.cursor_inset;  // the whole page at zoom 1
  MouseHidden hidden{ui.console};
  if (mode == 0) {
    fill_pixel_rect({l.menu_panel.x1, (l.view_title_row + 1) * l.ch, l.menu_panel.x2,
                     (l.status_row - 1) * l.ch - 2},
                    0);
    return;
  }
  draw_double_frame(ui, panel, colour);
  fill_pixel_rect({panel.x1 + 1, panel.y1 + 1, panel.x2 - 1, panel.y2 - 1}, 0);
  // The visible part of the page comes from the view's corners under the current zoom. With
  // x_scale 2 and x_offset 0 the right edge is page x 15000, so the left half of the panel is
  // filled.
  const PagePoint a = editor_screen_to_page(editor, {l.view.x1, l.view.y1});
  const PagePoint b = editor_screen_to_page(editor, {l.view.x2, l.view.y2});
  PixelPoint p = full_page_to_screen(editor, a), q = full_page_to_screen(editor, b);
  // A view panned past the page has corners outside the panel; clamping keeps the fill from
  // spilling over its neighbours.
  p.x = std::clamp(p.x, panel.x1, panel.x2);
  q.x = std::clamp(q.x, panel.x1, panel.x2);
  p.y = std::clamp(p.y, panel.y1, panel.y2);
  q.y = std::clamp(q.y, panel.y1, panel.y2);
  fill_pixel_rect({std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)},
                  colour);
}
