// The Rotate command. Each step turns the matrix being edited at once, so the sketch always shows
// the current turn; Esc (or a right click) puts back every matrix and angle the command changed,
// the resets of F10 included.
#include "editor/view/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/console/bevels.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/message.h"
#include "editor/view/object_table.h"
#include "editor/view/placement.h"
#include "editor/view/sketch.h"
#include "editor/view/zoom.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr const char* KIND_NAMES[] = {"Graph", "Text", "Arrow", "Frame", "Backdrop", "Legend"};
constexpr double FIRST_STEP_DEGREES = 10.0;
// A held button steps again after this delay, then this often (seconds).
constexpr double REPEAT_DELAY = 0.4;
constexpr double REPEAT_INTERVAL = 0.1;
constexpr int IDLE_WAIT_MS = 100;
constexpr int HELD_WAIT_MS = 20;
constexpr int PRESSED_FILL = 8;
constexpr int PRESSED_ICON = 12;
constexpr int RELEASED_ICON_MONO = 15;
// F1 to F6 turn about the view's axes, two keys (one each way) to an axis; a button stands for
// each key.
constexpr int STEP_KEYS = 6;
constexpr int NO_BUTTON = -1;

// What Rotate may change, kept to be put back on Esc.
struct RotateSaved {
  Matrix3 object;
  Matrix3 legend;
  ViewAngles view_angles;
  ViewAngles legend_angles;
};

Matrix3& turned_matrix(Editor& editor, int kind) {
  DisplayObject& object = editor.doc.current;
  return kind == SELECT_LEGEND ? object.graph.legend_placement.matrix : object.placement.matrix;
}

ViewAngles& turned_angles(Editor& editor, int kind) {
  Document& doc = editor.doc;
  return kind == SELECT_LEGEND ? doc.legend_angles : doc.view_angles;
}

// Turns the object to the working matrix. The angles go with it before anything is drawn: the
// sketch applies the matrix only while an angle is not zero, so angles left behind would draw
// the figure in one turn and take it away in another.
void set_turn(Editor& editor, int kind, const Matrix3& working) {
  turned_matrix(editor, kind) = working;
  turned_angles(editor, kind) = matrix_to_view_angles(working);
}

void draw_readout(Editor& editor, int kind) {
  EditorUi& ui = editor.ui;
  const ViewAngles& a = turned_angles(editor, kind);
  char text[96];
  if (ui.colour_ui) {
    std::snprintf(text, sizeof text, "x: %.2f, y: %.2f, z: %.2f", a.first, a.second, a.third);
    show_message(ui, text);
    return;
  }
  const double values[3] = {a.first, a.second, a.third};
  const char* names[3] = {"x: %-8.2f", "y: %-8.2f", "z: %-8.2f"};
  // In the View box, from the first whole row below the top of its page panel; in the page
  // indicator's colour.
  const int first_row = ui.layout.cursor_inset.y1 / ui.layout.ch + 1;
  set_text_background(ui, 0);
  for (int i = 0; i < 3; ++i) {
    std::snprintf(text, sizeof text, names[i], values[i]);
    editor_write_bios_string(ui, 3, first_row + i, text, ui.colours.frame_text[5]);
  }
}

void erase_readout(EditorUi& ui) {
  if (ui.colour_ui) return;
  const ScreenLayout& l = ui.layout;
  MouseHidden hidden{ui.console};
  fill_pixel_rect({l.menu_panel.x1, (l.view_title_row + 1) * l.ch, l.menu_panel.x2,
                   (l.status_row - 1) * l.ch - 2},
                  0);
}

void draw_icon(const RotateButtons& buttons, int i, int colour, const ScreenLayout& l) {
  const PixelRect& r = buttons.rects[static_cast<size_t>(i)];
  const int xc = (r.x1 + r.x2) / 2, yc = (r.y1 + r.y2) / 2;
  const int w = l.cw, h = l.ch;
  set_line_style(0xFFFF);
  set_write_mode(WRITE_REPLACE);
  set_colour(colour);
  const bool flip = i % 2 == 1;
  const int sign = flip ? 1 : -1;
  if (i < 4) {
    const int ax = static_cast<int>(2.8 * w);
    const int ay = static_cast<int>((i < 2 ? 1.4 : 0.42) * h);
    const int ye = i < 2 ? yc + ay : yc - ay;  // the gap's row
    if (i < 2) {
      draw_arc(xc - ax, yc - ay, xc + ax, yc + ay, xc + 3, ye, xc - 3, ye);
    } else {
      draw_arc(xc - ax, yc - ay, xc + ax, yc + ay, xc - 3, ye, xc + 3, ye);
    }
    const int tip = xc + sign * 3;
    const int dy1 = static_cast<int>((i < 2 ? -0.286 : 0.172) * h);
    const int dy2 = i < 2 ? 0 : static_cast<int>(-0.125 * h);
    move_to(tip + sign * static_cast<int>(0.625 * w), ye + dy1);
    line_to(tip, ye);
    line_to(tip + sign * static_cast<int>(0.75 * w), ye + dy2);
    if (i < 2) {
      set_pixel(xc, yc);
    } else {
      const int yb = yc + ay;
      move_to(xc, ye - 5);
      line_to(xc, yb - 2);
      move_to(xc, yb + 2);
      line_to(xc, yb + 5);
    }
    return;
  }
  const int ay = static_cast<int>(1.4 * h);
  const int xr = xc + w, xl = xc - w;
  if (i == 4) {
    draw_arc(xl, yc - ay, xr, yc + ay, xr, yc - 3, xr, yc + 3);
    move_to(xr - static_cast<int>(0.375 * w), yc - static_cast<int>(0.375 * h) - 3);
    line_to(xr, yc - 3);
    line_to(xr + static_cast<int>(0.125 * w), yc - static_cast<int>(0.5 * h) - 3);
    move_to(xl - 5, yc);
    line_to(xl - 2, yc);
    move_to(xl + 2, yc);
    line_to(xr + 5, yc);
  } else {
    draw_arc(xl, yc - ay, xr, yc + ay, xl, yc + 3, xl, yc - 3);
    move_to(xl + static_cast<int>(0.375 * w), yc + static_cast<int>(0.375 * h) + 3);
    line_to(xl, yc + 3);
    line_to(xl - static_cast<int>(0.125 * w), yc + static_cast<int>(0.5 * h) + 3);
    move_to(xr + 5, yc);
    line_to(xr + 2, yc);
    move_to(xr - 2, yc);
    line_to(xl - 5, yc);
  }
}

void draw_released_button(EditorUi& ui, const RotateButtons& buttons, int i) {
  const PixelRect& r = buttons.rects[static_cast<size_t>(i)];
  MouseHidden hidden{ui.console};
  if (ui.colour_ui) {
    draw_raised_box(r.x1 + 1, r.y1 + 1, r.x2 - r.x1 - 1, r.y2 - r.y1 - 1);
    set_colour(0);
    set_line_style(0xFFFF);
    set_write_mode(WRITE_REPLACE);
    draw_rectangle(SHAPE_BORDER, r.x1, r.y1, r.x2, r.y2);
    draw_icon(buttons, i, 0, ui.layout);
  } else {
    draw_icon(buttons, i, RELEASED_ICON_MONO, ui.layout);
  }
}

void draw_pressed_button(EditorUi& ui, const RotateButtons& buttons, int i) {
  if (!ui.colour_ui) return;
  const PixelRect& r = buttons.rects[static_cast<size_t>(i)];
  MouseHidden hidden{ui.console};
  fill_pixel_rect({r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, PRESSED_FILL);
  draw_icon(buttons, i, PRESSED_ICON, ui.layout);
}

void draw_rotate_panel(EditorUi& ui, const RotateButtons& buttons) {
  set_text_background(ui, ui.colours.panel_background);
  editor_write_bios_string(ui, 5, 2, "ROTATE", ui.colours.frame_title_attribute);
  editor_write_bios_string(ui, 4, 3, "F1    F2", ui.colours.menu_attribute);
  editor_write_bios_string(ui, 4, 8, "F3    F4", ui.colours.menu_attribute);
  editor_write_bios_string(ui, 4, 11, "F5    F6", ui.colours.menu_attribute);
  for (int i = 0; i < STEP_KEYS; ++i) draw_released_button(ui, buttons, i);
}

void rotation_step(Editor& editor, int kind, int code, double step, Matrix3& working,
                   bool readout) {
  const auto turn = make_step_rotation(code, step);
  if (!turn) return;
  sketch_object(editor, kind);  // exclusive-or: takes the sketch away
  working = multiply_matrix3(working, *turn);
  set_turn(editor, kind, working);
  sketch_object(editor, kind);
  if (readout) draw_readout(editor, kind);
}

}  // namespace

std::optional<Matrix3> make_step_rotation(int code, double step) {
  if (code < EV_F1 || code >= EV_F1 + STEP_KEYS) return std::nullopt;
  double t = step * std::atan(1.0) / 45;  // degrees to radians
  if ((code - EV_F1) % 2 == 1) t = -t;
  const double c = std::cos(t), s = std::sin(t);
  switch ((code - EV_F1) / 2) {
    case 0:
      return Matrix3{c, s, 0, -s, c, 0, 0, 0, 1};
    case 1:
      return Matrix3{c, 0, s, 0, 1, 0, -s, 0, c};
    default:
      return Matrix3{1, 0, 0, 0, c, -s, 0, s, c};
  }
}

RotateButtons rotate_button_layout(const ScreenLayout& l) {
  const int cw = l.cw, ch = l.ch;
  const int x[2][2] = {{2 * cw - 2, 8 * cw - 1}, {8 * cw, 14 * cw + 1}};
  const int y[3][2] = {{4 * ch, 8 * ch - 1}, {9 * ch, 11 * ch - 1}, {12 * ch, 16 * ch - 1}};
  RotateButtons buttons;
  for (int i = 0; i < STEP_KEYS; ++i) {
    buttons.rects[static_cast<size_t>(i)] = {x[i % 2][0], y[i / 2][0], x[i % 2][1], y[i / 2][1]};
  }
  return buttons;
}

int find_rotate_button(const RotateButtons& buttons, int x, int y) {
  for (int i = 0; i < STEP_KEYS; ++i) {
    if (rect_holds(buttons.rects[static_cast<size_t>(i)], x, y)) return i;
  }
  return NO_BUTTON;
}

namespace {

// The command's state between keys.
struct RotateRun {
  Editor& editor;
  int kind;
  RotateButtons buttons;
  Matrix3 working;  // the turn being edited, as the sketch shows it
  double step = FIRST_STEP_DEGREES;
  int pressed = NO_BUTTON;  // the button held down
  double next_repeat = 0;   // when the held button steps again
};

// The panel's buttons in place of the Menu panel, with room for the readout.
RotateButtons open_rotate_panel(Editor& editor, int kind) {
  EditorUi& ui = editor.ui;
  object_has_sketch(editor, kind);
  clear_menu_area(ui);
  const RotateButtons buttons = rotate_button_layout(ui.layout);
  draw_rotate_panel(ui, buttons);
  erase_readout(ui);
  return buttons;
}

void show_rotate_hint(Editor& editor, int kind) {
  draw_readout(editor, kind);
  char hint[80];
  std::snprintf(hint, sizeof hint, "Rotate %s with function keys (F10 for reset)",
                KIND_NAMES[kind]);
  // The sketch behind the object leaves its own note standing; the command's hint replaces it.
  show_placement_message(editor.ui, hint);
}

void release_button(RotateRun& run) {
  draw_released_button(run.editor.ui, run.buttons, run.pressed);
  run.pressed = NO_BUTTON;
  draw_readout(run.editor, run.kind);
}

// F10: the turn being edited goes back to none. The reset covers the graph and its legend
// alike, so the one not being turned is put back: resetting a graph leaves its legend's turn
// alone, and resetting a legend leaves its graph's.
void reset_turn(RotateRun& run) {
  Editor& editor = run.editor;
  sketch_object(editor, run.kind);
  const bool legend = run.kind == SELECT_LEGEND;
  const int kept = legend ? SELECT_GRAPH : SELECT_LEGEND;
  const Matrix3 kept_matrix = turned_matrix(editor, kept);
  const ViewAngles kept_angles = turned_angles(editor, kept);
  reset_view_rotation(editor, run.kind);
  if (legend || run.kind == SELECT_GRAPH) {
    turned_matrix(editor, kept) = kept_matrix;
    turned_angles(editor, kept) = kept_angles;
  }
  run.working = turned_matrix(editor, run.kind);
  sketch_object(editor, run.kind);
  draw_readout(editor, run.kind);
}

// A left click, or the button still held: a button steps once when pressed, then again after a
// delay and at every interval while held. A click beyond the panel accepts (EV_ENTER).
int press_at_mouse(RotateRun& run) {
  EditorUi& ui = run.editor.ui;
  const auto mouse = last_mouse_position(ui.console);
  if (!mouse) return EV_LEFT_CLICK;
  if (mouse->x > ui.layout.view.x1) return EV_ENTER;
  const int hit = find_rotate_button(run.buttons, mouse->x, mouse->y);
  const double now = clock_monotonic();
  if (run.pressed == NO_BUTTON && hit != NO_BUTTON) {
    run.pressed = hit;
    draw_pressed_button(ui, run.buttons, hit);
    rotation_step(run.editor, run.kind, EV_F1 + hit, run.step, run.working, false);
    run.next_repeat = now + REPEAT_DELAY;
  } else if (run.pressed != NO_BUTTON && hit == run.pressed && now >= run.next_repeat) {
    rotation_step(run.editor, run.kind, EV_F1 + hit, run.step, run.working, false);
    run.next_repeat = now + REPEAT_INTERVAL;
  }
  wait_for_input(HELD_WAIT_MS);
  return EV_LEFT_CLICK;
}

// Acts on one key or click; the code that comes back is EV_ENTER or EV_ESC when it ends the
// command.
int act_on(RotateRun& run, int code) {
  switch (code) {
    case EV_NONE:
      wait_for_input(IDLE_WAIT_MS);
      return code;
    case '+':
      run.step *= 10.0;
      return code;
    case '-':
      run.step *= 0.1;
      return code;
    case EV_F10:
      reset_turn(run);
      return code;
    case EV_LEFT_CLICK:
      return press_at_mouse(run);
    case EV_RIGHT_CLICK:
      return EV_ESC;
    default:
      if (code >= EV_F1 && code < EV_F1 + STEP_KEYS) {
        rotation_step(run.editor, run.kind, code, run.step, run.working, true);
      }
      return code;
  }
}

void put_back(Editor& editor, int kind, const RotateSaved& saved) {
  Document& doc = editor.doc;
  sketch_object(editor, kind);
  doc.current.placement.matrix = saved.object;
  doc.current.graph.legend_placement.matrix = saved.legend;
  doc.view_angles = saved.view_angles;
  doc.legend_angles = saved.legend_angles;
  sketch_object(editor, kind);
}

}  // namespace

int rotate_object(Editor& editor, int kind) {
  Document& doc = editor.doc;
  kind = std::clamp(kind, 0, static_cast<int>(std::size(KIND_NAMES)) - 1);
  const RotateButtons buttons = open_rotate_panel(editor, kind);
  const RotateSaved saved{doc.current.placement.matrix, doc.current.graph.legend_placement.matrix,
                          doc.view_angles, doc.legend_angles};
  RotateRun run{
      .editor = editor, .kind = kind, .buttons = buttons, .working = turned_matrix(editor, kind)};
  show_rotate_hint(editor, kind);
  int code = EV_NONE;
  while (code != EV_ENTER && code != EV_ESC) {
    int x = 0, y = 0;
    code = editor_poll_key_or_click(editor.ui, x, y);
    if (code != EV_LEFT_CLICK && run.pressed != NO_BUTTON) release_button(run);  // let go
    code = act_on(run, code);
  }
  if (run.pressed != NO_BUTTON) draw_released_button(editor.ui, buttons, run.pressed);
  erase_readout(editor.ui);
  draw_view_indicator(editor, 1);  // the readout stood in the page's place
  show_message(editor.ui, "");
  if (code == EV_ESC) {
    put_back(editor, kind, saved);
    return EV_ESC;
  }
  return 1;
}
