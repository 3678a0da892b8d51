/*
 * Keeps the on-screen buttons in ui.buttons in the order they were added, draws them, and finds
 * them by id or by a point on the screen. Adding only stores a record; the button appears when
 * button_draw or button_draw_newest passes it to draw_record. That function also stores the
 * pressed state, which button_release_pressed relies on later. Ids may repeat, so one lookup runs
 * from the front for the oldest button and another from the back for the newest.
 */
#include "editor/ui/buttons.h"

#include <algorithm>

#include "core/console/bevels.h"
#include "core/files/paths.h"
#include "editor/ui/cells.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"

namespace {

// Low byte first, sign-extended: 2C 01 gives 300 and FF FF gives -1. The caller must have checked
// that at + 1 is inside the span.
int read_word(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::string picture_path(const EditorUi& ui, std::string_view name) {
  return build_file_path(name, ui.home_directory, "RES");
}

// A picture that fails to load still adds the button and returns true; it then has neither picture
// nor label, though has_pictures stays set.
bool add_record(EditorUi& ui, ButtonRecord record, bool pictures, std::string_view text) {
  if (ui.buttons.size() >= BUTTON_TABLE_CAPACITY) return false;
  record.has_pictures = pictures;
  if (pictures) {
    if (auto loaded = button_load_picture(picture_path(ui, text))) {
      record.released_picture = std::move(loaded->released);
      record.pressed_picture = std::move(loaded->pressed);
      // Centres the picture: a 32 pixel one in a 40 pixel button starts 4 pixels in. The offsets
      // are relative to the button's corner.
      record.picture_dx = (record.width - loaded->width) / 2;
      record.picture_dy = (record.height - loaded->height) / 2;
    }
  } else {
    record.label = std::string(text);
  }
  ui.buttons.push_back(std::move(record));
  return true;
}

void draw_line(int x1, int y1, int x2, int y2) {
  move_to(x1, y1);
  line_to(x2, y2);
}

// The bevel of a menu column's button: which outer edges it has depends on its place.
void draw_styled_bevel(int x, int y, int w, int h, ButtonStyle style) {
  // The face leaves two columns free on each side for the lit and shaded uprights.
  fill_pixel_rect({x + 2, y, x + w - 3, y + h - 1}, 7);
  set_colour(15);
  draw_line(x, y, x, y + h - 1);
  draw_line(x + 1, y, x + 1, y + h - 1);
  if (style == STYLE_TOP || style == STYLE_SINGLE) {
    draw_line(x, y, x + w - 1, y);
    draw_line(x, y + 1, x + w - 2, y + 1);
  }
  // The shadow comes after the lit lines and so takes the pixels they share at the top right. At
  // the bottom left its second line starts one pixel in, which leaves a stepped corner.
  set_colour(8);
  draw_line(x + w - 1, y, x + w - 1, y + h - 1);
  draw_line(x + w - 2, y, x + w - 2, y + h - 1);
  if (style == STYLE_BOTTOM || style == STYLE_SINGLE) {
    draw_line(x, y + h - 1, x + w - 1, y + h - 1);
    draw_line(x + 1, y + h - 2, x + w - 1, y + h - 2);
  }
}

// A styled button's label goes on the first text row that starts at or below its top edge: with ch
// 16, y 20 gives row 2 and so does y 32. A plain one at y 32 gets 35 / 16 + 1 = row 3.
int label_row(const EditorUi& ui, const ButtonRecord& button) {
  const int ch = ui.layout.ch;
  if (ui.colour_ui && button.style != STYLE_PLAIN) return (button.y + ch - 1) / ch;
  return (button.y + 3) / ch + 1;
}

// Styled labels start three cells in, clear of the marker square; plain ones are centred in whole
// cells. With cw 8, x 100 and width 80, "OK" starts at 140 / 8 - 1 = column 16.
int label_column(const EditorUi& ui, const ButtonRecord& button) {
  const int cw = ui.layout.cw;
  if (ui.colour_ui && button.style != STYLE_PLAIN) return button.x / cw + 3;
  return (button.x + button.width / 2) / cw - static_cast<int>(button.label.size()) / 2;
}

// Attribute 135 is colour 7 in exclusive-or mode, so in the 3-D look the text comes out as 7 ^ 7 =
// 0 on a released face and 8 ^ 7 = 15 on a pressed one.
void draw_label(EditorUi& ui, const ButtonRecord& button, int background) {
  if (button.label.empty()) return;
  set_text_background(ui, background);
  editor_write_bios_string(ui, label_column(ui, button), label_row(ui, button), button.label, 135);
}

void draw_marker(EditorUi& ui, const ButtonRecord& button, int colour) {
  const int ch = ui.layout.ch;
  // The same rounding as in label_row, then half a cell down, which keeps the square level with
  // the label: y 20 with ch 16 gives 32 + 8 = 40.
  const int middle = (button.y + ch - 1) / ch * ch + ch / 2;
  fill_pixel_rect({button.x + 5, middle - 2, button.x + 9, middle + 2}, colour);
}

void draw_3d(EditorUi& ui, const ButtonRecord& button) {
  const int x = button.x, y = button.y, w = button.width, h = button.height;
  const bool styled = button.style != STYLE_PLAIN;
  if (button.pressed) {
    fill_pixel_rect({x + 1, y + 1, x + w - 2, y + h - 2}, 8);
    draw_label(ui, button, 8);
    if (styled) draw_marker(ui, button, 15);
    if (!button.pressed_picture.empty()) {
      // Combined by or, so the pressed face shows through where the picture's bits are zero; the
      // released picture replaces the face instead.
      put_image(x + button.picture_dx, y + button.picture_dy, button.pressed_picture, PUT_OR);
    }
  } else {
    if (styled) {
      draw_styled_bevel(x + 1, y + 1, w - 2, h - 2, button.style);
    } else {
      draw_raised_box(x + 1, y + 1, w - 2, h - 2);
    }
    draw_label(ui, button, 7);
    if (styled) draw_marker(ui, button, 0);
    if (!button.released_picture.empty()) {
      put_image(x + button.picture_dx, y + button.picture_dy, button.released_picture, PUT_REPLACE);
    }
  }
  // The border comes last so that neither the label's filled cells nor the picture can cover it.
  set_colour(0);
  draw_rectangle(SHAPE_BORDER, x, y, x + w - 1, y + h - 1);
}

// This look shows no difference between pressed and released and uses no pictures; a picture
// button is a plain filled area here, as its label is empty.
void draw_text_look(EditorUi& ui, const ButtonRecord& button) {
  fill_pixel_rect({button.x, button.y, button.x + button.width - 1, button.y + button.height - 1},
                  7);
  draw_label(ui, button, 7);
}

}  // namespace

std::optional<ButtonPictures> parse_button_pictures(std::span<const uint8_t> bytes) {
  if (bytes.size() < 6) return std::nullopt;
  ButtonPictures pictures;
  pictures.height = read_word(bytes, 0);
  pictures.width = read_word(bytes, 2);
  // The byte count of one image; both images have the same size. Each begins with two words of its
  // own, hence the minimum of 4.
  const int n = read_word(bytes, 4);
  if (pictures.height <= 0 || pictures.width <= 0 || n < 4) return std::nullopt;
  // Must come before the subspan calls, which need their range to lie inside the data. Extra bytes
  // at the end are accepted.
  if (bytes.size() < 6 + 2 * static_cast<size_t>(n)) return std::nullopt;
  // Each image must be one of this size in the mode in force, or put_image would misread it.
  if (image_size(0, 0, pictures.width - 1, pictures.height - 1) != n) return std::nullopt;
  const auto released = bytes.subspan(6, n);
  const auto pressed = bytes.subspan(6 + n, n);
  for (auto image : {released, pressed}) {
    // An image stores its width first, the file header its height first.
    if (read_word(image, 0) != pictures.width || read_word(image, 2) != pictures.height) {
      return std::nullopt;
    }
  }
  // The spans only point into the caller's bytes, and button_load_picture drops its buffer on
  // return, so the images are copied.
  pictures.released.assign(released.begin(), released.end());
  pictures.pressed.assign(pressed.begin(), pressed.end());
  return pictures;
}

std::optional<ButtonPictures> button_load_picture(std::string_view dos_path) {
  const auto content = dos_read_file(dos_path);
  if (!content) return std::nullopt;
  return parse_button_pictures(
      {reinterpret_cast<const uint8_t*>(content->data()), content->size()});
}

namespace {

ButtonRecord placed_record(ButtonKind kind, ButtonStyle style, ButtonPlace place, int id) {
  ButtonRecord record;
  record.kind = kind;
  record.style = style;
  record.x = place.x;
  record.y = place.y;
  record.width = place.width;
  record.height = place.height;
  record.id = id;
  return record;
}

}  // namespace

// Repeated ids are not refused; the caller picks the first or the newest by the function it calls.
bool button_add(EditorUi& ui, ButtonPlace place, ButtonStyle style, int id, bool pictures,
                std::string_view text) {
  return add_record(ui, placed_record(BUTTON_PUSH, style, place, id), pictures, text);
}

bool button_add_tool(EditorUi& ui, ButtonPlace place, int id, bool pictures,
                     std::string_view text) {
  return add_record(ui, placed_record(BUTTON_TOOL, STYLE_PLAIN, place, id), pictures, text);
}

// Erasing moves later buttons down by one, so indexes and find_button pointers taken earlier must
// not be used afterwards. An unknown id changes nothing.
void button_remove(EditorUi& ui, int id) {
  const int index = button_index(ui, id);
  if (index >= 0) ui.buttons.erase(ui.buttons.begin() + index);
}

namespace {

int newest_index(const EditorUi& ui, int id) {
  for (int i = static_cast<int>(ui.buttons.size()) - 1; i >= 0; --i) {
    if (ui.buttons[i].id == id) return i;
  }
  return -1;
}

// The state is stored before drawing because draw_3d reads it from the record.
void draw_record(EditorUi& ui, ButtonRecord& button, bool pressed) {
  button.pressed = pressed;
  MouseHidden hidden{ui.console};
  const int saved_colour = current_colour();
  if (ui.colour_ui) {
    draw_3d(ui, button);
  } else {
    draw_text_look(ui, button);
  }
  set_colour(saved_colour);
}

}  // namespace

void button_remove_newest(EditorUi& ui, int id) {
  const int index = newest_index(ui, id);
  if (index >= 0) ui.buttons.erase(ui.buttons.begin() + index);
}

void button_draw_newest(EditorUi& ui, int id, bool pressed) {
  const int index = newest_index(ui, id);
  if (index >= 0) draw_record(ui, ui.buttons[index], pressed);
}

// The pointer is good only until a button is added or removed.
ButtonRecord* find_button(EditorUi& ui, int id) {
  const int index = button_index(ui, id);
  return index < 0 ? nullptr : &ui.buttons[index];
}

int button_index(const EditorUi& ui, int id) {
  for (size_t i = 0; i < ui.buttons.size(); ++i) {
    if (ui.buttons[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

int button_kind(const EditorUi& ui, int id) {
  const int index = button_index(ui, id);
  return index < 0 ? 0 : ui.buttons[index].kind;
}

void button_draw(EditorUi& ui, int id, bool pressed) {
  ButtonRecord* button = find_button(ui, id);
  if (button != nullptr) draw_record(ui, *button, pressed);
}

// Leaves the record alone, so the next full draw of a styled button in the 3-D look puts back the
// marker colour of its state, 15 pressed or 0 released.
void button_draw_marker(EditorUi& ui, int id, int colour) {
  const ButtonRecord* button = find_button(ui, id);
  if (button == nullptr) return;
  MouseHidden hidden{ui.console};
  draw_marker(ui, *button, colour);
}

// A second call takes the outline off again if the pixels under it have not been redrawn in
// between. The old write mode has to come back, or later lines would be combined with the screen
// too.
void button_xor_outline(EditorUi& ui, int id) {
  const ButtonRecord* button = find_button(ui, id);
  if (button == nullptr) return;
  MouseHidden hidden{ui.console};
  const int saved_colour = current_colour();
  const int saved_mode = current_write_mode();
  set_colour(12);
  set_write_mode(WRITE_XOR);
  draw_rectangle(SHAPE_BORDER, button->x, button->y, button->x + button->width - 1,
                 button->y + button->height - 1);
  set_write_mode(saved_mode);
  set_colour(saved_colour);
}

// With x 10 and width 20 the columns 11 to 29 hit. Where buttons overlap, the one added first
// wins.
int button_find_at(const EditorUi& ui, int x, int y) {
  for (const ButtonRecord& button : ui.buttons) {
    if (button.disabled) continue;
    if (x > button.x && y > button.y && x < button.x + button.width &&
        y < button.y + button.height) {
      return button.id;
    }
  }
  return 0;
}

// Affects only the hit test and tools_enabled; nothing is redrawn.
void button_enable_tools(EditorUi& ui, bool on) {
  for (ButtonRecord& button : ui.buttons) {
    if (button.kind == BUTTON_TOOL) button.disabled = !on;
  }
}

// One tool stands for all, since button_enable_tools switches them together. False as well when
// the tool bar is not in the table.
bool tools_enabled(EditorUi& ui) {
  const ButtonRecord* add_graph = find_button(ui, EV_TOOL_ADD_GRAPH);
  return add_graph != nullptr && !add_graph->disabled;
}

// button_draw clears flags while the loop runs, which is fine because it neither adds nor removes
// records.
void button_release_pressed(EditorUi& ui) {
  for (const ButtonRecord& button : ui.buttons) {
    if (button.pressed) button_draw(ui, button.id, false);
  }
}

// Draws with pressed false, so a tool button that was down comes up as well.
void button_redraw_tools(EditorUi& ui) {
  for (const ButtonRecord& button : ui.buttons) {
    if (button.kind == BUTTON_TOOL) button_draw(ui, button.id, false);
  }
}
