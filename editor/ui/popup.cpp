/*
 * Opens windows over the screen and takes them away again, newest first. popup_open saves the
 * pixels below, draws the window for the current look, adds OK and Esc buttons when asked in the
 * 3-D look, and pushes a PopupEntry; popup_close pops that entry and puts back the pixels and the
 * earlier bounds, then removes the buttons. ui.popup_bounds describes the latest window and serves
 * the hit tests. With ui.screen_saving off, popup_open pushes nothing and the new window stands in
 * for the one before it.
 */
#include "editor/ui/popup.h"

#include <algorithm>
#include <cstdlib>

#include "core/console/bevels.h"
#include "editor/ui/buttons.h"
#include "editor/ui/cells.h"
#include "editor/ui/message.h"
#include "platform/graphics.h"

// Saved screens stay in memory: four nested windows of the largest mode hold about a megabyte,
// so nothing is spilled to disk.

namespace {

int length_of(std::string_view text) { return static_cast<int>(text.size()); }

// The pixels below the window, or false after reporting why not.
bool save_screen(EditorUi& ui, PopupEntry& entry, const PixelRect& area) {
  if (static_cast<int>(ui.popups.size()) >= POPUP_STACK_CAPACITY) {
    ui_beep(ui);
    show_error(ui, "Insufficient memory for screen overlays");
    return false;
  }
  // A visible pointer would be copied with the pixels and painted back on close.
  MouseHidden hidden{ui.console};
  entry.saved_area = area;
  entry.saved_pixels = get_image(area.x1, area.y1, area.x2, area.y2);
  entry.saved = !entry.saved_pixels.empty();
  if (!entry.saved) {
    ui_beep(ui);
    show_error(ui, "Insufficient memory for screen overlays");
  }
  return entry.saved;
}

void restore_screen(EditorUi& ui, const PopupEntry& entry) {
  if (!entry.saved) return;
  MouseHidden hidden{ui.console};
  put_image(entry.saved_area.x1, entry.saved_area.y1, entry.saved_pixels, PUT_REPLACE);
}

// OK and Esc take 13 and 27 unless a window below owns them already.
void add_title_buttons(EditorUi& ui, CellRect cells, int& ok_id, int& esc_id) {
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  const int top = ch * (cells.row1 + 1) - 4;
  const int height = ch + 7;
  // A third nested window finds 13 and 27 still taken and repeats the substitute ids, so drawing
  // and removal go for the newest button of an id.
  esc_id = button_index(ui, EV_ESC) >= 0 ? int{EV_ESC_BUTTON} : int{EV_ESC};
  ok_id = button_index(ui, EV_ENTER) >= 0 ? int{EV_OK_BUTTON} : int{EV_ENTER};
  button_add(ui, {cw * (cells.column1 + 2) - 4, top, 5 * cw + 8, height}, STYLE_PLAIN, esc_id,
             false, "Esc");
  const int ok_width = 6 * cw + 8;
  button_add(ui, {cw * cells.column2 - 4 - ok_width, top, ok_width, height}, STYLE_PLAIN, ok_id,
             false, "OK");
  button_draw_newest(ui, esc_id, false);
  button_draw_newest(ui, ok_id, false);
}

void draw_3d_window(EditorUi& ui, CellRect cells, const PixelRect& area, int frame_top,
                    std::string_view title) {
  const int ch = ui.layout.ch;
  {
    MouseHidden hidden{ui.console};
    draw_raised_box(area.x1, frame_top, area.x2 - area.x1, area.y2 - frame_top + 1);
    draw_sunken_border(area.x1 + 7, area.y1 + 2 * ch + 5, area.x2 - 8, area.y2 - 7);
  }
  set_text_background(ui, ui.colours.popup_frame);
  editor_write_bios_string(ui, (cells.column1 + cells.column2 - length_of(title)) / 2,
                           cells.row1 + 1, title, ui.colours.popup_title_attribute);
}

void draw_text_window(EditorUi& ui, CellRect cells, const PixelRect& area, int frame_top,
                      std::string_view title) {
  const int ch = ui.layout.ch;
  const PixelRect outer{area.x1, frame_top, area.x2 - 1, area.y2};
  fill_pixel_rect(outer, ui.colours.popup_background);
  draw_double_frame(ui, outer, ui.colours.popup_frame);
  draw_double_frame(ui, {area.x1 + 4, frame_top + 2, area.x2 - 5, area.y2 - 2},
                    ui.colours.popup_frame);
  {
    MouseHidden hidden{ui.console};
    fill_pixel_rect({area.x1 + 6, frame_top + 3, area.x2 - 7, area.y1 + 2 * ch},
                    ui.colours.popup_frame);
  }
  const int row = cells.row1 + 1;
  const int attribute = ui.colours.popup_title_attribute;
  set_text_background(ui, ui.colours.popup_frame);
  editor_write_bios_string(ui, (cells.column1 + cells.column2 - length_of(title)) / 2, row, title,
                           attribute);
  editor_write_bios_string(ui, cells.column1 + 1, row, "(Ok)", attribute);
  editor_write_bios_string(ui, cells.column2 - 5, row, "(Esc)", attribute);
}

CellRect inner_of(CellRect cells) {
  return {cells.column1 + 1, cells.row1 + 1, cells.column2 - 1, cells.row2 - 1};
}

void remove_unsaved_window_buttons(EditorUi& ui) {
  if (ui.unsaved_ok_id != 0) button_remove_newest(ui, ui.unsaved_ok_id);
  if (ui.unsaved_esc_id != 0) button_remove_newest(ui, ui.unsaved_esc_id);
  ui.unsaved_ok_id = ui.unsaved_esc_id = 0;
}

}  // namespace

// popup_open saves this area, so a window must be drawn inside it or traces stay after the close.
// With cells of 8 by 16 pixels, {10, 4, 70, 17} gives x 80 to 568 and y 66 to 285; the frame top,
// 4.36 * 16, is cut to 69.
PixelRect popup_pixels(const ScreenLayout& layout, CellRect cells) {
  return {cells.column1 * layout.cw, cells.row1 * layout.ch + 2, layout.cw * (cells.column2 + 1),
          layout.ch * (cells.row2 + 1) - 3};
}

void popup_open(EditorUi& ui, CellRect cells, std::string_view title, PopupButtons buttons) {
  // A title wider than the window would be written over the frame and beyond it.
  title = title.substr(0, std::max(0, cells.column2 - cells.column1 - 1));
  const PixelRect area = popup_pixels(ui.layout, cells);
  const int frame_top = static_cast<int>((cells.row1 + 0.36) * ui.layout.ch);
  PopupEntry entry;
  entry.below = ui.popup_bounds;
  if (ui.screen_saving) {
    // The result is not tested: the entry is pushed even when saving failed, so that the matching
    // close finds its own entry.
    save_screen(ui, entry, area);
  } else {
    // A window opened with saving off stands in for the one before it.
    remove_unsaved_window_buttons(ui);
  }

  const int saved_colour = current_colour();
  if (ui.colour_ui) {
    draw_3d_window(ui, cells, area, frame_top, title);
    if (buttons == POPUP_WITH_BUTTONS) add_title_buttons(ui, cells, entry.ok_id, entry.esc_id);
  } else {
    draw_text_window(ui, cells, area, frame_top, title);
  }
  set_colour(saved_colour);

  ui.popup_bounds = inner_of(cells);
  if (ui.screen_saving) {
    ui.popups.push_back(std::move(entry));
  } else {
    // No entry keeps these ids, so they wait here for the next unsaved window or the next
    // popup_close that pops an entry.
    ui.unsaved_ok_id = entry.ok_id;
    ui.unsaved_esc_id = entry.esc_id;
  }
}

void popup_push_region(EditorUi& ui, CellRect cells) {
  PopupEntry entry;
  entry.below = ui.popup_bounds;
  // The entry is pushed even with screen_saving off, but popup_close takes it off only while
  // saving is on.
  save_screen(ui, entry, popup_pixels(ui.layout, cells));
  ui.popup_bounds = inner_of(cells);
  ui.popups.push_back(std::move(entry));
}

void popup_close(EditorUi& ui) {
  if (!ui.screen_saving || ui.popups.empty()) return;
  PopupEntry entry = std::move(ui.popups.back());
  ui.popups.pop_back();
  restore_screen(ui, entry);
  ui.popup_bounds = entry.below;
  // Windows opened with saving off have no entry, so their buttons go with this one.
  remove_unsaved_window_buttons(ui);
  if (entry.ok_id != 0) button_remove_newest(ui, entry.ok_id);
  if (entry.esc_id != 0) button_remove_newest(ui, entry.esc_id);
}

void popup_close_all(EditorUi& ui) {
  const bool saving = ui.screen_saving;
  // popup_close returns at once while saving is off, and the loop would never end.
  ui.screen_saving = true;
  while (!ui.popups.empty()) popup_close(ui);
  ui.screen_saving = saving;
}

int popup_depth(const EditorUi& ui) { return static_cast<int>(ui.popups.size()); }

bool popup_contains_cell(const EditorUi& ui, int row, int column) {
  const CellRect& b = ui.popup_bounds;
  // The bounds lie one cell inside the window; widening them takes the frame in again.
  return row >= b.row1 - 1 && row <= b.row2 + 1 && column >= b.column1 - 1 &&
         column <= b.column2 + 1;
}

int popup_title_hit(const EditorUi& ui, int row, int column) {
  const CellRect& b = ui.popup_bounds;
  // The bounds start on the title row, and the rows next to it count too. For a window from column
  // 10 to 70 they run from 11 to 69: 11 to 14 is "(Ok)", 65 to 69 is "(Esc)", and the columns
  // between give EV_F3.
  if (std::abs(row - b.row1) > 1 || column < b.column1 || column > b.column2) return EV_NONE;
  if (column < b.column1 + 4) return EV_ENTER;
  if (column > b.column2 - 5) return EV_ESC;
  return EV_F3;
}

Popup::Popup(EditorUi& ui, CellRect cells, std::string_view title, PopupButtons buttons) : ui(ui) {
  popup_open(ui, cells, title, buttons);
}

Popup::~Popup() { close(); }

void Popup::close() {
  // popup_close takes the newest entry, whichever window it belongs to, so Popup objects must
  // close in reverse order of opening. The flag lets message_box close early without the
  // destructor closing another window.
  if (!open) return;
  open = false;
  popup_close(ui);
}
