/*
 * Turns the current video mode into a screen layout and paints the editor's frame from it.
 * compute_screen_layout must run first: it fills the shared ui state with rectangles, look,
 * colours and tool buttons, and the drawing functions only read those. The look follows from the
 * mode: the two colour modes get the 3-D frame with sunken boxes and ribbons, the others a frame
 * of double lines. Positions are given for a 640 by 350 screen and scaled, or counted in text
 * cells. The status font and the mode switch with its fallback are set up separately.
 */
#include "editor/ui/frame.h"

#include "core/console/bevels.h"
#include "core/files/paths.h"
#include "editor/ui/buttons.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/message.h"
#include "platform/bitmap_fonts.h"
#include "platform/graphics.h"
#include "platform/video.h"

namespace {

// The layout's own rounding, which every program that shares the message box must repeat; its
// values are never negative.
int round_half_up(double value) {
  // The cast drops the fraction, so adding 0.5 first rounds to the nearest: 17.83 becomes 18.33
  // and then 18.
  return static_cast<int>(0.5 + value);  // NOLINT(bugprone-incorrect-roundings)
}

void draw_line(int x1, int y1, int x2, int y2) {
  move_to(x1, y1);
  line_to(x2, y2);
}

// Fills the space between the menu panel and the bottom of the view with two columns of three
// buttons. The layout must be final and the button table empty, since each call adds a full set.
void create_tool_buttons(EditorUi& ui) {
  const ScreenLayout& layout = ui.layout;
  const int left = layout.menu_panel.x1;
  const int top = layout.menu_panel.y2 + layout.ch / 2;
  const int width = (layout.menu_panel.x2 - left + 1) / 2;
  const int height = (layout.view.y2 - top) / 3;
  for (int k = 0; k < TOOL_COUNT; ++k) {
    // Neighbours share their edge pixel, so the six read as one block.
    const int x = k % 2 == 0 ? left : left + width - 1;
    const int y = top + (k / 2) * height;
    button_add_tool(ui, {x, y, width, height}, TOOL_BAR[k].id, true, TOOL_BAR[k].picture);
  }
}

void draw_text_look_frame(EditorUi& ui) {
  const ScreenLayout& layout = ui.layout;
  const int frame_colour = ui.colours.frame_text[1];
  const int t = round_half_up(4 * layout.sy);
  const int o = round_half_up(4 * layout.sx);
  const int bottom = layout.view.y2 + 1;
  draw_double_frame(ui, {0, t, layout.width - 1, bottom}, frame_colour);
  draw_double_frame(ui, {o, t + 2, layout.width - o - 1, bottom}, frame_colour);
  {
    MouseHidden hidden{ui.console};
    set_colour(frame_colour);
    const int divider = round_half_up(123 * layout.sx);
    draw_line(divider, t + 2, divider, bottom);
    draw_line(divider + 1, t + 2, divider + 1, bottom);
    // The View title stands in the gap of the line above it.
    const int y = round_half_up(245 * layout.sy);
    // At 640 by 350 the line runs at y 245, inside text row 17 (238 to 251), and is broken from x
    // 46 to 81. The title written later covers columns 5 to 10, x 40 to 87, and so reaches over
    // both line ends.
    draw_line(o, y, round_half_up(46 * layout.sx), y);
    draw_line(round_half_up(81 * layout.sx), y, divider, y);
  }
  editor_init_mouse(ui);
  if (ui.draw_view_indicator) ui.draw_view_indicator();
  const int title = ui.colours.frame_title_attribute;
  set_text_background(ui, 0);
  editor_write_bios_string(ui, 38, 0, FRAME_TITLE_TEXT, title);
  editor_write_bios_string(ui, 5, 0, " Menu ", title);
  editor_write_bios_string(ui, 5, layout.view_title_row, " View ", title);
  draw_file_label(ui);
}

void draw_3d_frame(EditorUi& ui) {
  const ScreenLayout& layout = ui.layout;
  editor_init_mouse(ui);
  {
    MouseHidden hidden{ui.console};
    // The grey fill covers the whole screen, so it has to come before the view, borders, ribbons
    // and buttons.
    fill_pixel_rect({0, 0, layout.width - 1, layout.height - 1}, 7);
    fill_pixel_rect(layout.view, 0);
    for (const PixelRect& rect : {layout.view, layout.file_field, layout.menu_panel,
                                  layout.prompt_box, layout.message_box}) {
      draw_sunken_border(rect.x1, rect.y1, rect.x2, rect.y2);
    }
  }
  draw_ribbon(ui, 0, 38, RIBBON_TITLE_TEXT);
  draw_ribbon(ui, 0, 5, "Menu");
  draw_file_label(ui);
  button_redraw_tools(ui);
}

}  // namespace

UiColours ui_colours_for(bool colour_ui, bool white_text) {
  UiColours colours;
  if (colour_ui) {
    colours = {139, 7, 7, 7, 135, 135, 135, 15, {7, 7, 9, 11, 13, 10}};
  } else {
    // The values are matched to the members by position. The inner list is the same for both
    // looks; the text look takes its lines from entry 1 (7) and its file label from entry 4 (13).
    colours = {140, 0, 12, 0, 14, 12, 14, 7, {7, 7, 9, 11, 13, 10}};
  }
  // Applied after the look is chosen, so white text overrides either one and leaves the other
  // colours alone.
  if (white_text) {
    colours.frame_title_attribute = 15;
    colours.menu_attribute = 15;
    colours.frame_text = {15, 15, 15, 15, 15, 15};
  }
  return colours;
}

ScreenLayout layout_for(const VideoConfig& config, double aspect) {
  ScreenLayout layout;
  layout.mode = config.mode;
  layout.width = config.width;
  layout.height = config.height;
  layout.columns = config.text_columns;
  layout.rows = config.mode == MODE_EGA || config.mode == MODE_EGA_MONO ? 25 : config.text_rows;
  // Cell sizes are rounded up, and a missing count falls back to a cell of 8 by 14. The count is
  // then derived from that size, so the size must be set first: a width of 640 with no columns
  // gives 80.
  layout.cw = layout.columns > 0 ? (layout.width + layout.columns - 1) / layout.columns : 8;
  layout.ch = layout.rows > 0 ? (layout.height + layout.rows - 1) / layout.rows : 14;
  if (layout.columns <= 0) layout.columns = layout.width / layout.cw;
  if (layout.rows <= 0) layout.rows = layout.height / layout.ch;
  // The factor is 1/640, so sx is 1 on a screen 640 wide; sy is 1 at 350 lines and about 1.371 at
  // 480.
  layout.sx = layout.width * 0.0015625;
  layout.sy = layout.height / 350.0;
  const bool colour_ui = config.mode == MODE_EGA || config.mode == MODE_VGA;
  const bool vga = config.mode == MODE_VGA;
  layout.status_row = vga ? 29 : 24;
  layout.view_title_row = vga ? 21 : 17;

  const double sx = layout.sx;
  const double sy = layout.sy;
  const int cw = layout.cw;
  const int ch = layout.ch;
  const int lower = colour_ui ? 3 : 0;
  layout.view = {round_half_up(125 * sx), round_half_up(13 * sy) + lower, round_half_up(633 * sx),
                 round_half_up(325 * sy) + lower};
  layout.cursor_inset = {round_half_up(24 * sx), round_half_up(261 * sy), round_half_up(104 * sx),
                         round_half_up(310 * sy)};
  layout.menu_panel = {cw, layout.view.y1, layout.view.x1 - cw,
                       layout.view_title_row * ch - ch / 2};
  layout.prompt_box = {cw, layout.status_row * ch - 3, layout.view.x1 - cw,
                       layout.height - (colour_ui ? 4 : 1)};
  layout.message_box = {layout.view.x1, layout.prompt_box.y1, 61 * cw, layout.prompt_box.y2};
  layout.file_field = {68 * cw, layout.prompt_box.y1, layout.view.x2, layout.prompt_box.y2};

  // Picks the last text row that ends above the view's bottom edge. With 16-pixel cells and y2 at
  // 449 this is 29 - 2 = 27, covering y 432 to 447.
  const int j = (layout.view.y2 + ch - 1) / ch - 2;
  layout.readout_strip = {layout.view.x1, j * ch - ch / 2, layout.view.x2, layout.view.y2};
  const int g = (layout.view.x1 + cw - 1) / cw;
  const int e = (layout.view.x2 + cw - 1) / cw;
  layout.point_box = {(g + 1) * cw, j * ch, (g + 11) * cw - 1, j * ch + ch - 1};
  // The space right of the point box is shared by three boxes, each followed by one empty cell.
  // With g 16 and e 80, 52 / 3 - 1 gives 16 cells, so the boxes start at columns 28, 45 and 62.
  const int value_cells = (e - g - 12) / 3 - 1;
  for (int k = 0; k < 3; ++k) {
    const int left = (g + 12 + k * (value_cells + 1)) * cw;
    layout.value_boxes[k] = {left, j * ch, left + value_cells * cw - 1, j * ch + ch - 1};
  }
  // A missing or broken aspect would reach every circle the editor draws.
  if (!(aspect > 0) || aspect > 100) aspect = 1.37;
  layout.aspect = aspect / sy;
  layout.perspective_distance = 56250.0;
  return layout;
}

void compute_screen_layout(EditorUi& ui, double aspect) {
  ui.layout = layout_for(video_config(), aspect);
  // layout_for makes the same test to shift the view down by 3 pixels; the two must agree.
  ui.colour_ui = ui.layout.mode == MODE_EGA || ui.layout.mode == MODE_VGA;
  ui.colours = ui_colours_for(ui.colour_ui, ui.white_text);
  // Emptied on each layout, so that buttons placed for an earlier mode don't remain beside the new
  // ones.
  ui.buttons.clear();
  if (ui.colour_ui) create_tool_buttons(ui);
}

void draw_file_label(EditorUi& ui) {
  const ScreenLayout& layout = ui.layout;
  if (!ui.colour_ui) {
    set_text_background(ui, 0);
    editor_write_bios_string(ui, FILE_LABEL_COLUMN, layout.status_row, FILE_LABEL_TEXT,
                             ui.colours.frame_text[4]);
    return;
  }
  // The boxes of the status row start 3 pixels above its text row; the label lines up with them.
  set_text_background(ui, 7);
  editor_write_bios_string_at(ui, {FILE_LABEL_COLUMN * layout.cw, layout.prompt_box.y1},
                              FILE_LABEL_TEXT, 135, layout.cw);
}

void draw_editor_frame(EditorUi& ui) {
  if (ui.colour_ui) {
    draw_3d_frame(ui);
  } else {
    draw_text_look_frame(ui);
  }
  show_message(ui, "");
}

std::optional<std::string> register_editor_status_font(EditorUi& ui) {
  if (register_fonts(build_file_path("*", ui.home_directory, "FON")) < 0)
    return "Error: can't register fonts";
  if (set_font(STATUS_FONT_OPTIONS) < 0) return "Error: can't set font";
  // Reached only when both steps succeeded; a failure leaves the flag as it was.
  ui.status_font_ready = true;
  return std::nullopt;
}

int editor_set_video_mode(int mode) {
  if (set_video_mode(mode)) return mode;
  // After the fallback the mode is read back from the video configuration, so the caller gets the
  // one in force. The layout isn't recomputed here.
  if (set_video_mode(MODE_BEST_RESOLUTION)) return video_config().mode;
  return 0;
}

void draw_ribbon(EditorUi& ui, int row, int column, std::string_view text) {
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  const int x0 = column * cw;
  const int yt = row * ch;
  const int yb = yt + ch - 1;
  const int ym = (yt + yb) / 2;
  // The ends slant at 45 degrees to a tip at mid-height. For "Menu" at column 5 with cells of 8 by
  // 16, ym is 7, the left tip xl is 32 and the right tip xp is 80, around text from x 40 to 71.
  const int xl = x0 - (ym - yt) - 1;
  const int xr = cw * (column + static_cast<int>(text.size())) + 1;
  const int xp = xr + (ym - yt);
  {
    MouseHidden hidden{ui.console};
    const int saved = current_colour();
    set_colour(15);
    draw_line(x0 - 1, yt, xl, ym);
    draw_line(x0 - 2, yt, xl - 1, ym);
    draw_line(xr, yt, xp, ym);
    draw_line(xr + 1, yt, xp + 1, ym);
    set_colour(8);
    // With an even cell height the lower half is one pixel taller than the upper, 8 against 7 for
    // 16 lines, so it needs its own run to keep the slant.
    const int fall = yb - ym;
    draw_line(xl + fall, yb, xl, ym);
    draw_line(xl + fall - 1, yb, xl - 1, ym);
    draw_line(xp - fall, yb, xp, ym);
    draw_line(xp - fall + 1, yb, xp + 1, ym);
    set_colour(saved);
  }
  set_text_background(ui, 7);
  editor_write_bios_string(ui, column, row, text, 139);
}
