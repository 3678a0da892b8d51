// The editor's user-interface record: the screen layout, the two looks and their colours, the
// buttons, the popup stack and the message line's state. The editor creates one and passes it to
// every toolkit routine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/console/console.h"
#include "editor/ui/events.h"

// A pixel rectangle, edges included.
struct PixelRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

constexpr bool rect_holds(const PixelRect& rect, int x, int y) {
  return x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
}

// Text cells of a popup window, edges included.
struct CellRect {
  int column1 = 0;
  int row1 = 0;
  int column2 = 0;
  int row2 = 0;
};

// The fixed frame of the screen, in pixels unless said otherwise; computed from the video mode.
struct ScreenLayout {
  int mode = 0;
  int width = 0;  // pixels
  int height = 0;
  int columns = 80;  // text cells
  int rows = 25;
  int cw = 8;  // cell width and height in pixels
  int ch = 14;
  double sx = 1.0;  // width / 640
  double sy = 1.0;  // height / 350
  int status_row = 24;
  int view_title_row = 17;
  PixelRect view;
  PixelRect cursor_inset;  // the data cursor's crosshair stays inside it
  PixelRect menu_panel;
  PixelRect prompt_box;
  PixelRect message_box;
  PixelRect file_field;
  PixelRect readout_strip;  // the data cursor's readout
  PixelRect point_box;
  std::array<PixelRect, 3> value_boxes;
  double aspect = 1.37;                   // the video settings' aspect divided by sy
  double perspective_distance = 56250.0;  // page units, for the editor's 3-D projection
};

// The colours of the two looks (3-D in the 16-colour modes, BIOS text in the others).
struct UiColours {
  int popup_title_attribute = 139;
  int popup_background = 7;
  int popup_frame = 7;
  int panel_background = 7;
  int form_text_attribute = 135;    // form labels, choices, list rows
  int frame_title_attribute = 135;  // " M E R I D O V A ", " Menu ", " View "
  int menu_attribute = 135;         // menu items, the message line, prompt labels
  int highlight = 15;               // the fill of edit boxes
  std::array<int, 6> frame_text{7, 7, 9, 11, 13, 10};
};

// What a button is: a push button (menus, popups, message boxes, the data-file table) or one of
// the tool bar's buttons, which only the main menu enables.
enum ButtonKind : int {
  BUTTON_PUSH = 1,
  BUTTON_TOOL = 2,
};

enum ButtonStyle : int {
  STYLE_PLAIN = 0,
  STYLE_MIDDLE = 1,  // menu columns: which outer edges the bevel has
  STYLE_TOP = 2,
  STYLE_BOTTOM = 3,
  STYLE_SINGLE = 4,
};

struct ButtonRecord {
  ButtonKind kind = BUTTON_PUSH;
  ButtonStyle style = STYLE_PLAIN;
  bool has_pictures = false;  // asked for pictures; they may still have failed to load
  int x = 0, y = 0, width = 0, height = 0;
  int id = 0;  // the event code a click gives
  bool pressed = false;
  bool disabled = false;  // the hit test passes over it
  std::string label;
  std::vector<uint8_t> released_picture;  // get-image layout; empty when none
  std::vector<uint8_t> pressed_picture;
  int picture_dx = 0;  // where the picture stands inside the button
  int picture_dy = 0;
};

inline constexpr int BUTTON_TABLE_CAPACITY = 32;

// An open popup window and the screen below it that its opening saved.
struct PopupEntry {
  CellRect below;                     // the inner bounds current before it opened
  bool saved = false;                 // its screen save succeeded, so closing restores it
  std::vector<uint8_t> saved_pixels;  // get-image of saved_area
  PixelRect saved_area;
  int ok_id = 0;  // 0: it made no OK and Esc buttons
  int esc_id = 0;
};

inline constexpr int POPUP_STACK_CAPACITY = 10;

// The directory picker, which lives above the toolkit: EV_ESC, or EV_ENTER with the name replaced
// by the chosen file. Empty: F3 offers nothing.
using DirectoryPicker = std::function<int(std::string& name, const std::string& directory,
                                          const std::string& extension)>;

struct EditorUi {
  Console console;             // key queue, abort flag and mouse, shared with the drawing layer
  bool mouse_enabled = false;  // the video settings' mouse item

  ScreenLayout layout;
  bool colour_ui = false;  // the 3-D look
  bool white_text = false;
  UiColours colours;
  int text_background = 0;  // the fill under exclusive-or characters

  bool message_pending = false;  // an error stands on the message line
  bool message_wide = false;     // a long message covers the File label and field
  std::string file_field_text;   // what the file-name field shows

  std::vector<ButtonRecord> buttons;  // creation order; at most 32
  std::vector<PopupEntry>
      popups;                 // open windows, innermost last (not those opened with saving off)
  CellRect popup_bounds;      // inner bounds of the current window; all 0 when none
  bool screen_saving = true;  // off while a cascade of forms shares one saved region
  int unsaved_ok_id = 0;      // buttons of a window opened with saving off
  int unsaved_esc_id = 0;

  bool status_font_ready = false;
  std::string home_directory;  // DOS path: button pictures and fonts
  std::string data_directory;  // DOS path: the directory picker starts here
  DirectoryPicker pick_from_directory;

  // Draws the View panel's page indicator, which the zoom owns; the text look's frame calls it.
  std::function<void()> draw_view_indicator;
  // Ends the editor at once, saying why, for a failure it cannot go on from.
  std::function<void(std::string_view)> exit_editor;
  // The beep, as a hook so that tests can count beeps; empty: the console's beep.
  std::function<void()> beep;
};

void ui_beep(EditorUi& ui);
