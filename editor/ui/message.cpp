#include "editor/ui/message.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "core/console/bevels.h"
#include "editor/ui/buttons.h"
#include "editor/ui/cells.h"
#include "editor/ui/file_names.h"
#include "editor/ui/frame.h"
#include "editor/ui/input.h"
#include "editor/ui/line_edit.h"
#include "editor/ui/popup.h"
#include "platform/bios.h"
#include "platform/bitmap_fonts.h"
#include "platform/graphics.h"

namespace {

int length_of(std::string_view text) { return static_cast<int>(text.size()); }

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The name without its slash options, as the file system sees it.
std::string_view strip_options(std::string_view name) { return name.substr(0, name.find('/')); }

}  // namespace

namespace {

// Where the text of a box starts and how many pixels it may take: the status font from one
// pixel right of the corner, BIOS text from the first whole cell.
struct TextRoom {
  int x = 0;
  int y = 0;
  int width = 0;
  int cells = 0;  // whole cells, in the text look
};

TextRoom text_room(const EditorUi& ui, const PixelRect& box) {
  if (ui.colour_ui) return {box.x1 + 1, box.y1, box.x2 - box.x1, 0};
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  const int column = (box.x1 + cw - 1) / cw;
  const int row = (box.y1 + ch - 1) / ch;
  return {column * cw, row * ch, box.x2 + 1 - column * cw, std::max(0, box.x2 / cw - column)};
}

// A status-font text too wide for its room gives up to this many pixels of each gap between
// two characters; what is still too wide is clipped.
constexpr int MAX_STATUS_SQUEEZE = 1;

void draw_status_text(const PixelRect& box, const TextRoom& room, std::string_view text) {
  set_clip_region(box.x1, box.y1, box.x2, box.y2);
  const int gaps = static_cast<int>(text.size()) - 1;
  const int excess =
      gaps > 0 ? std::min(font_text_width(text) - room.width, MAX_STATUS_SQUEEZE * gaps) : 0;
  if (excess <= 0) {
    move_to(room.x, room.y);
    draw_font_text(text);
    return;
  }
  // The pixels given up are spread evenly over the gaps.
  std::vector<int> x(text.size(), room.x);
  for (int i = 1; i <= gaps; ++i) {
    x[i] = x[i - 1] + font_text_width(text.substr(i - 1, 1)) -
           (excess * i / gaps - excess * (i - 1) / gaps);
  }
  // Neighbours now share a column. Drawing the glyphs again, over the same pixels, leaves the
  // screen's record of each character's text matching the finished line.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i <= gaps; ++i) {
      move_to(x[i], room.y);
      draw_font_text(text.substr(i, 1));
    }
  }
}

// In the text look a text longer than the whole cells is set one pixel closer per character,
// which the BIOS glyphs' blank right column allows, and cut only when that is not enough.
void draw_bios_text(EditorUi& ui, const TextRoom& room, std::string_view text) {
  const int attribute = ui.colours.menu_attribute;
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  if (static_cast<int>(text.size()) <= room.cells) {
    editor_write_bios_string(ui, room.x / cw, room.y / ch, text, attribute);
  } else {
    const int advance = cw - 1;
    editor_write_bios_string_at(ui, {room.x, room.y},
                                text.substr(0, std::max(0, room.width / advance)), attribute,
                                advance);
  }
  bios_set_cursor(0, 0);
}

bool text_fits_box(const EditorUi& ui, const PixelRect& box, std::string_view text) {
  const TextRoom room = text_room(ui, box);
  if (ui.colour_ui) return !ui.status_font_ready || font_text_width(text) <= room.width;
  return static_cast<int>(text.size()) <= room.cells;
}

// The message line with the File label and field beside it, for a message too long for its box.
PixelRect wide_message_box(const ScreenLayout& layout) {
  return {layout.message_box.x1, layout.message_box.y1, layout.file_field.x2,
          layout.message_box.y2};
}

}  // namespace

void draw_text_in_box(EditorUi& ui, const PixelRect& box, std::string_view text) {
  {
    MouseHidden hidden{ui.console};
    fill_pixel_rect(box, ui.colours.panel_background);
  }
  if (text.empty()) return;
  const TextRoom room = text_room(ui, box);
  if (!ui.colour_ui) {
    draw_bios_text(ui, room, text);
    return;
  }
  if (!ui.status_font_ready) return;
  MouseHidden hidden{ui.console};
  const int saved_colour = current_colour();
  set_colour(12);
  draw_status_text(box, room, text);
  set_clip_region(0, 0, ui.layout.width - 1, ui.layout.height - 1);
  set_colour(saved_colour);
}

void show_file_name(EditorUi& ui, std::string_view name) {
  ui.file_field_text = std::string(name);
  if (!ui.message_wide) draw_text_in_box(ui, ui.layout.file_field, name);
}

void restore_file_field(EditorUi& ui) {
  const ScreenLayout& layout = ui.layout;
  const PixelRect& box = layout.message_box;
  const PixelRect& field = layout.file_field;
  {
    MouseHidden hidden{ui.console};
    if (ui.colour_ui) {
      // The frames stand two pixels outside their boxes.
      fill_pixel_rect({box.x2 + 1, box.y1 - 2, field.x2 + 2, box.y2 + 2}, 7);
      draw_sunken_border(box.x1, box.y1, box.x2, box.y2);
      draw_sunken_border(field.x1, field.y1, field.x2, field.y2);
    } else {
      fill_pixel_rect({box.x2 + 1, box.y1, field.x2, box.y2}, ui.colours.panel_background);
    }
  }
  draw_file_label(ui);
  draw_text_in_box(ui, field, ui.file_field_text);
  ui.message_wide = false;
}

void show_message(EditorUi& ui, std::string_view text) {
  if (ui.message_pending) return;
  if (text_fits_box(ui, ui.layout.message_box, text)) {
    if (ui.message_wide) restore_file_field(ui);
    draw_text_in_box(ui, ui.layout.message_box, text);
    return;
  }
  const PixelRect wide = wide_message_box(ui.layout);
  draw_text_in_box(ui, wide, text);
  if (ui.colour_ui) {
    MouseHidden hidden{ui.console};
    draw_sunken_border(wide.x1, wide.y1, wide.x2, wide.y2);
  }
  ui.message_wide = true;
}

void show_error(EditorUi& ui, std::string_view text) {
  ui.message_pending = false;
  show_message(ui, text);
  ui.message_pending = true;
}

void show_warning(EditorUi& ui, std::string_view text) {
  ui_beep(ui);
  show_error(ui, text);
}

void show_prompt(EditorUi& ui, std::string_view text) {
  draw_text_in_box(ui, ui.layout.prompt_box, text);
}

int message_box(EditorUi& ui, std::string_view title, std::string_view text,
                std::span<const std::string_view> labels) {
  if (title.empty()) title = DEFAULT_BOX_TITLE;
  const int n = static_cast<int>(labels.size());
  int a = 0;
  for (std::string_view label : labels) a = std::max(a, length_of(label));
  const int e = n * (a + 5);
  const int f = std::max({e + 3, length_of(title) + 12, length_of(text)});
  // A text wider than the screen is cut rather than letting the box leave the screen.
  const int h = std::min(f + 4, ui.layout.columns - 1);
  const int left = (ui.layout.columns - h) / 2;
  const int top = (ui.layout.rows - 7) / 2;
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  for (int i = 0; i < n; ++i) {
    const int column = (f - e + 3) / 2 + (a + 5) * i + left + 2;
    button_add(ui, {column * cw, ch * (top + 5) - ch / 2, (a + 2) * cw, 2 * ch}, STYLE_PLAIN, i + 1,
               false, labels[i]);
  }
  Popup popup{ui, {left, top, left + h, top + 7}, title, POPUP_NO_BUTTONS};
  const std::string_view shown = text.substr(0, std::max(0, h - 3));
  set_text_background(ui, ui.colours.popup_background);
  editor_write_bios_string(ui, (2 * left + h - length_of(shown) + 1) / 2, top + 3, shown,
                           ui.colours.form_text_attribute);
  // A box over another box (the ctrl-break question over any other) repeats the ids 1 .. n;
  // its own buttons are the newest.
  for (int i = 0; i < n; ++i) button_draw_newest(ui, i + 1, false);

  int answer = -1;
  while (answer < 0) {
    int event = editor_wait_key_or_click(ui);
    // The text look writes "(Ok)" and "(Esc)" on every title; here they answer as they read.
    if (event == EV_LEFT_CLICK) {
      const auto cell = editor_text_cell_at_mouse(ui);
      const int code = cell ? popup_title_hit(ui, cell->row, cell->column) : EV_NONE;
      if (code == EV_ENTER || code == EV_ESC) event = code;
    }
    if (event >= 1 && event <= n && button_index(ui, event) >= 0) {
      answer = event - 1;
    } else if (event == EV_ENTER || event == EV_ESC) {
      answer = event;
    } else if (event > 0 && event < 256) {
      const char key = upper(static_cast<char>(event));
      for (int i = 0; i < n && answer < 0; ++i) {
        if (!labels[i].empty() && upper(labels[i][0]) == key) answer = i;
      }
    }
  }
  popup.close();
  for (int i = 0; i < n; ++i) button_remove_newest(ui, i + 1);
  return answer;
}

int message_box(EditorUi& ui, std::string_view title, std::string_view text,
                std::initializer_list<std::string_view> labels) {
  return message_box(ui, title, text, std::span<const std::string_view>(labels));
}

void message_box_ok(EditorUi& ui, std::string_view text) { message_box(ui, "", text, {"OK"}); }

int editor_report_insufficient_memory(EditorUi& ui) {
  message_box_ok(ui, "Insufficient Memory");
  return EV_ESC;
}

namespace {

// What an accepted name becomes: completed and upper-cased; nullopt with the message when it
// cannot be a file name.
std::optional<std::string> complete_prompted_name(EditorUi& ui, const std::string& typed,
                                                  std::string_view extension,
                                                  const char*& refusal) {
  std::string name = typed;
  // A blank would split the name into two items of the editor's state file.
  if (name.find(' ') != std::string::npos) {
    refusal = "Invalid filename";
    return std::nullopt;
  }
  if (!is_valid_dos_filename(name)) {
    refusal = "Invalid filename";
    return std::nullopt;
  }
  return editor_build_file_path(name, ui.data_directory, extension);
}

}  // namespace

int prompt_filename(EditorUi& ui, std::string_view title, std::string& name,
                    std::string_view extension, bool must_exist) {
  constexpr int ROW = 15;
  constexpr int FIRST = 32;
  constexpr int LAST = 63;
  Popup popup{ui, {20, 12, 65, 16}, title, POPUP_WITH_BUTTONS};
  set_text_background(ui, ui.colours.popup_background);
  editor_write_bios_string(ui, 22, ROW, "Filename:", ui.colours.menu_attribute);
  set_colour(ui.colours.highlight);
  draw_cell_box(ui, FIRST, ROW, LAST, ROW);
  show_message(ui, "Enter filename or press F3 for directory, F2 to edit");

  std::string text = name;
  int key = EV_NONE;
  for (;;) {
    key = edit_line(ui, {ROW, FIRST, LAST}, text, 256, 0, true);
    if (key == EV_LEFT_CLICK || key == EV_RIGHT_CLICK || key == EV_ESC) {
      key = EV_ESC;
      break;
    }
    if (key == EV_F3) {
      if (!ui.pick_from_directory) continue;
      std::string picked = text;
      if (ui.pick_from_directory(picked, ui.data_directory, std::string(extension)) != EV_ENTER) {
        continue;
      }
      text = picked;
      key = EV_ENTER;
    }
    if (text.empty()) break;  // nothing to complete; the caller reads it as no name
    const char* refusal = nullptr;
    const auto completed = complete_prompted_name(ui, text, extension, refusal);
    if (!completed) {
      ui_beep(ui);
      show_error(ui, refusal);
      continue;
    }
    text = *completed;
    redraw_field_text(ui, {ROW, FIRST, LAST}, text);
    if (must_exist && !dos_file_exists(strip_options(text))) {
      show_error(ui, "File not found");
      continue;
    }
    break;
  }
  popup.close();
  ui.message_pending = false;
  show_message(ui, "");
  if (key != EV_ESC) name = text;
  return key;
}

DosFile open_file_with_retry(EditorUi& ui, std::string_view name, const char* mode, bool ask) {
  for (;;) {
    DosFile file = dos_open(name, mode);
    if (file || !ask) return file;
    const std::string text = "Error opening " + std::string(name);
    if (message_box(ui, "", text, {"Retry", "Abort"}) == 1) {
      show_error(ui, text);
      return nullptr;
    }
  }
}

std::string exec_error_text(int error, std::string_view program) {
  const std::string name(program);
  switch (error) {
    case 2:
      return name + " not found";
    case 7:
      return "Environment information exceeded";
    case 8:
      return name + " has corrupted executable file format";
    case 12:
      return "Insufficient memory to load " + name;
    case 13:
      return "Locking or sharing violation of " + name;
    case 24:
      return "Too many open files";
    default:
      return "Error loading " + name;
  }
}

int report_exec_error(EditorUi& ui, int error, std::string_view program) {
  show_error(ui, exec_error_text(error, program));
  return EV_ESC;
}

void clear_menu_area(EditorUi& ui) {
  MouseHidden hidden{ui.console};
  fill_pixel_rect(ui.layout.menu_panel, ui.colours.panel_background);
}

void clear_display_area(EditorUi& ui) {
  MouseHidden hidden{ui.console};
  fill_pixel_rect(ui.layout.view, 0);
}
