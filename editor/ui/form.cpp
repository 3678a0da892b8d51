/*
 * Lays out, draws and runs a form of labelled fields in a popup. form_layout turns the fields into
 * a flat list of items, in which each field has its label first and then its edit box or its
 * options; the drawing, click and key code finds them through first_item. form_run moves between
 * fields and checks them all before it accepts. Edits stay in the Field records until
 * form_store_values copies them out, which run_form does unless the form ended with Esc; the data
 * file name alone is also written through table.data_file along the way.
 */
#include "editor/ui/form.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/console/bevels.h"
#include "core/files/integers.h"
#include "editor/ui/cells.h"
#include "editor/ui/file_names.h"
#include "editor/ui/input.h"
#include "editor/ui/line_edit.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"

namespace {

int length_of(std::string_view text) { return static_cast<int>(text.size()); }

// These are the types that have exactly one box item after their label, which box_cells depends
// on.
bool is_edit_field(const Field& field) {
  return field.type != FIELD_CHOICE && field.type != FIELD_NONE;
}

const ItemLayout& label_item(const FieldTable& table, int field) {
  return table.items[table.fields[field].first_item];
}

// Valid only for edit fields and after form_layout. The last column is inclusive: a box at column
// 10 of width 5 covers 10 to 14.
EditCells box_cells(const FieldTable& table, int field) {
  const ItemLayout& box = table.items[table.fields[field].first_item + 1];
  return {box.row, box.column, box.column + box.width - 1};
}

std::string format_real(double value) {
  char text[64];
  // %G keeps six significant digits, so 0.1234567 shows as 0.123457.
  std::snprintf(text, sizeof text, "%G", value);
  return text;
}

// The edit text a value shows as.
void make_text_from_value(Field& field) {
  switch (field.type) {
    case FIELD_REAL:
      field.text = format_real(field.real_value);
      // Remembered so that check_field can tell an untouched text from an edited one and keep the
      // full value.
      field.shown_real = field.text;
      break;
    case FIELD_INTEGER:
    case FIELD_COLOUR:
    case FIELD_SYMBOL:
      field.text = std::to_string(field.int_value);
      break;
    // The other types hold their value as text already.
    default:
      break;
  }
}

// The marker cells before and after an option, in the third frame text colour.
void draw_choice_markers(EditorUi& ui, const ItemLayout& item, std::string_view text, char left,
                         char right) {
  // The writer fills the cell with the popup background and combines the glyph by exclusive or, so
  // the background is taken out in advance: for colour 14 on 7 the attribute carries 9, and 9 ^ 7
  // shows as 14.
  const int attribute = 128 + (ui.colours.frame_text[2] ^ ui.colours.popup_background);
  set_text_background(ui, ui.colours.popup_background);
  editor_write_bios_string(ui, item.column - 1, item.row, std::string(1, left), attribute);
  editor_write_bios_string(ui, item.column + length_of(text), item.row, std::string(1, right),
                           attribute);
}

void draw_choice(EditorUi& ui, const FieldTable& table, int field, bool mark_chosen) {
  const Field& f = table.fields[field];
  set_text_background(ui, ui.colours.popup_background);
  for (int k = 0; k < static_cast<int>(f.options.size()); ++k) {
    const ItemLayout& item = table.items[f.first_item + 1 + k];
    editor_write_bios_string(ui, item.column, item.row, f.options[k],
                             ui.colours.form_text_attribute);
  }
  // Blank markers first: neighbouring options share the cell between them.
  for (int k = 0; k < static_cast<int>(f.options.size()); ++k) {
    draw_choice_markers(ui, table.items[f.first_item + 1 + k], f.options[k], ' ', ' ');
  }
  // A value outside the options leaves all of them unmarked.
  if (mark_chosen && f.int_value >= 0 && f.int_value < static_cast<int>(f.options.size())) {
    draw_choice_markers(ui, table.items[f.first_item + 1 + f.int_value], f.options[f.int_value],
                        '(', ')');
  }
}

void draw_edit_value(EditorUi& ui, FieldTable& table, int field) {
  Field& f = table.fields[field];
  // The shared data file name follows the field as soon as it is drawn, without waiting for
  // form_store_values, and so keeps the change after Esc.
  if (f.type == FIELD_FILE && table.data_file != nullptr) *table.data_file = f.text;
  redraw_field_text(ui, box_cells(table, field), f.text);
}

void draw_edit_frames(EditorUi& ui, const FieldTable& table) {
  const int n = static_cast<int>(table.fields.size());
  MouseHidden hidden{ui.console};
  for (int i = 0; i < n; ++i) {
    if (!is_edit_field(table.fields[i])) continue;
    const EditCells cells = box_cells(table, i);
    const PixelRect rect =
        cells_to_pixels(ui.layout, cells.first, cells.row, cells.last, cells.row);
    // Fields sit on consecutive rows, so neighbouring boxes leave out the edge between them and
    // share one frame; otherwise each edge would run into the other box.
    const bool above = i > 0 && is_edit_field(table.fields[i - 1]);
    const bool below = i + 1 < n && is_edit_field(table.fields[i + 1]);
    draw_sunken_border_edge(rect.x1, rect.y1, rect.x2, rect.y2, !above, !below);
  }
}

// Optional sign, digits, an optional fraction and an optional exponent below 301; nothing else.
bool number_syntax(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  auto digit = [&](size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };
  if (i < n && text[i] == '-') ++i;
  // A dot with no digits before it needs one after it: ".5" and "5." pass, "." and "-." do not.
  if (i < n && text[i] == '.' && !digit(i + 1)) return false;
  while (digit(i)) ++i;
  if (i < n && text[i] == '.') {
    ++i;
    while (digit(i)) ++i;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E') && i > 0) {
    ++i;
    const bool signed_exponent = i < n && (text[i] == '+' || text[i] == '-');
    if (signed_exponent) ++i;
    // An exponent sign must be followed by a digit, while a bare "1E" passes and counts as
    // exponent 0.
    if (signed_exponent && !digit(i)) return false;
    int exponent = 0;
    while (digit(i)) {
      // Capped so that a long run of digits cannot overflow the int; anything from 301 up is
      // refused below, whatever its sign.
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1000);
      ++i;
    }
    if (exponent >= 301) return false;
  }
  return i == n;
}

// The leading integer of a text (optional sign and digits); nothing when it does not fit a word.
std::optional<int> leading_integer(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stops before the value can overflow. 32768 itself must get through here, since with a minus
    // it is the lowest word value; without one the range test below refuses it.
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  // Whatever follows the digits is ignored, so "12.7" gives 12, and a text without digits gives 0.
  return static_cast<int>(value);
}

// Checks one field's text and takes its value; the message when it fails.
const char* check_field(FieldTable& table, Field& field) {
  switch (field.type) {
    case FIELD_REAL: {
      if (!number_syntax(field.text)) return "Invalid integer";
      // An unedited value keeps all its digits, not the six it was shown with.
      if (!field.shown_real.empty() && field.text == field.shown_real) return nullptr;
      const double value = std::strtod(field.text.c_str(), nullptr);
      // The exponent limit alone does not keep the value finite: 12345678999E300 passes the syntax
      // check but is too large for a double.
      if (!std::isfinite(value)) return "Invalid integer";
      field.real_value = value;
      return nullptr;
    }
    case FIELD_INTEGER:
    case FIELD_COLOUR:
    case FIELD_SYMBOL: {
      if (!number_syntax(field.text)) return "Invalid integer";
      const auto value = leading_integer(field.text);
      if (!value) return "Invalid integer";
      field.int_value = *value;
      return nullptr;
    }
    case FIELD_INTEGER_LIST:
      return is_valid_integer_list(field.text) ? nullptr : "Invalid range of integers";
    case FIELD_FILE: {
      // An empty name is allowed and leaves the shared data file name as it is.
      if (field.text.empty()) return nullptr;
      // Also upper-cases the name in place, so the copy made below is in upper case.
      if (!is_valid_dos_filename(field.text)) return "Invalid filename";
      if (table.data_file != nullptr) *table.data_file = field.text;
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// The first field that fails, or -1 when all pass.
int check_fields(EditorUi& ui, FieldTable& table) {
  // Stops at the first failure. Fields before it have taken their new values by then, but only in
  // the table; the caller's variables change in form_store_values.
  for (int i = 0; i < static_cast<int>(table.fields.size()); ++i) {
    if (const char* message = check_field(table, table.fields[i])) {
      ui_beep(ui);
      show_error(ui, message);
      // Drawn again because the file name check may have changed the text.
      if (is_edit_field(table.fields[i])) draw_edit_value(ui, table, i);
      return i;
    }
  }
  return -1;
}

// A choice without options has nothing to edit either; skipping it keeps the loop waiting.
bool is_editable(const Field& field) {
  return field.type != FIELD_NONE && (field.type != FIELD_CHOICE || !field.options.empty());
}

// The search starts with the given field itself, so an editable one is returned unchanged, and it
// wraps past the end: with a label as the last of three fields, 2 gives 0. Returns -1 when nothing
// can be edited.
int next_field(const FieldTable& table, int field) {
  const int n = static_cast<int>(table.fields.size());
  for (int step = 0; step < n; ++step) {
    const int i = positive_modulo(field + step, n);
    if (is_editable(table.fields[i])) return i;
  }
  return -1;
}

int palette_hit(const std::vector<PixelRect>& rects, int x, int y) {
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    if (rect_holds(rects[i], x, y)) return i;
  }
  return -1;
}

// A swatch of the palette that belongs to the current field's type; its number as text.
std::optional<int> palette_value(const EditorUi& ui, const FieldTable& table, const Field& field) {
  const int x = ui.console.last_mouse.x;
  const int y = ui.console.last_mouse.y;
  int hit = -1;
  switch (field.type) {
    case FIELD_COLOUR:
      hit = palette_hit(table.palettes.colours, x, y);
      break;
    case FIELD_SYMBOL:
      hit = palette_hit(table.palettes.symbols, x, y);
      // Symbols are numbered from 1, colours and textures from 0.
      if (hit >= 0) ++hit;
      break;
    case FIELD_TEXTURE:
      hit = palette_hit(table.palettes.textures, x, y);
      break;
    default:
      break;
  }
  if (hit < 0) return std::nullopt;
  return hit;
}

// A click inside the form: a palette swatch fills the current field; otherwise the field on the
// clicked row becomes current, and a clicked option its value. False when it cancels the form.
bool handle_click(EditorUi& ui, FieldTable& table) {
  const auto cell = editor_text_cell_at_mouse(ui);
  // A click outside the popup, or on no text cell, cancels the form.
  if (!cell || !popup_contains_cell(ui, cell->row, cell->column)) return false;
  Field& current = table.fields[table.current];
  // Swatches are tried before rows, so a click on one does not move to the field that shares its
  // row. Only the text changes here; a colour or symbol number reaches int_value when check_field
  // reads it.
  if (const auto value = palette_value(ui, table, current)) {
    current.text = std::to_string(*value);
    redraw_field_text(ui, box_cells(table, table.current), current.text);
    return true;
  }
  const int n = static_cast<int>(table.fields.size());
  // A click on a row without a field falls back to the last one.
  int clicked = n - 1;
  for (int i = 0; i < n; ++i) {
    if (label_item(table, i).row == cell->row) {
      clicked = i;
      break;
    }
  }
  clicked = next_field(table, clicked);
  if (clicked < 0) return true;
  table.current = clicked;
  Field& field = table.fields[clicked];
  if (field.type == FIELD_CHOICE) {
    for (int k = 0; k < static_cast<int>(field.options.size()); ++k) {
      const ItemLayout& item = table.items[field.first_item + 1 + k];
      // Only the option's own text counts, not the marker cells around it.
      if (item.row == cell->row && cell->column >= item.column &&
          cell->column < item.column + length_of(field.options[k])) {
        field.int_value = k;
        draw_choice(ui, table, clicked, true);
      }
    }
  }
  return true;
}

// Stepping back from the first option gives the last: -1 of 4 becomes 3.
int wrap_option(int k, int count) { return positive_modulo(k, count); }

}  // namespace

// The value is copied in now and written back through a reference later, so the caller's variable
// must outlive the last form_store_values call on the table.
Field real_field(std::string_view label, EditBox box, double& value) {
  Field field;
  field.type = FIELD_REAL;
  field.label = label;
  field.box = box;
  field.real_value = value;
  field.store = [&value](const Field& f) { value = f.real_value; };
  return field;
}

// For the types whose value is the text itself; the reference must stay valid just as in
// real_field.
Field text_field(FieldType type, std::string_view label, EditBox box, std::string& value) {
  Field field;
  field.type = type;
  field.label = label;
  field.box = box;
  field.text = value;
  field.store = [&value](const Field& f) { value = f.text; };
  return field;
}

// Has no box and no store function, so the focus passes over it and nothing is written back.
Field label_field(std::string_view label) {
  Field field;
  field.type = FIELD_NONE;
  field.label = label;
  return field;
}

bool is_valid_number_text(std::string_view text) { return number_syntax(text); }

// Must run before anything is drawn or edited, as the other functions index table.items through
// first_item. It starts from empty lists, so it can be called again for a new position. Returns
// the width in columns that run_form adds to the left edge.
int form_layout(FieldTable& table, int left, int top) {
  table.items.clear();
  table.item_text.clear();
  const int n = static_cast<int>(table.fields.size());
  int end_column = left;
  for (int i = 0; i < n; ++i) {
    Field& field = table.fields[i];
    const int row = top + 3 + i;
    field.first_item = static_cast<int>(table.items.size());
    ItemLayout label;
    label.column = left + 2;
    label.row = row;
    label.width = length_of(field.label);
    // A label's links are field numbers and wrap at both ends: with three fields, field 2 leads on
    // to 0 and field 0 back to 2.
    label.right_link = label.down_link = n > 0 ? positive_modulo(i + 1, n) : 0;
    label.left_link = label.up_link = n > 0 ? positive_modulo(i - 1, n) : 0;
    table.items.push_back(label);
    table.item_text.push_back(field.label);
    int field_end = label.column + label.width;
    if (field.type == FIELD_CHOICE) {
      const int count = static_cast<int>(field.options.size());
      // One column more than a box gets, which leaves a cell for the "(" before the first option.
      int column = left + 2 + length_of(field.label) + 2;
      for (int k = 0; k < count; ++k) {
        ItemLayout option;
        option.column = column;
        option.row = row;
        option.width = length_of(field.options[k]);
        // Unlike a label's links, an option's are indexes into table.items and stay within its own
        // field.
        option.right_link = field.first_item + 1 + wrap_option(k + 1, count);
        option.left_link = field.first_item + 1 + wrap_option(k - 1, count);
        table.items.push_back(option);
        table.item_text.push_back(field.options[k]);
        field_end = column + option.width;
        // The single cell between options takes either the ")" of one or the "(" of the next. With
        // left 10 and the label "Axis", the options "Lin" and "Log" start at columns 18 and 22 and
        // share column 21.
        column += option.width + 1;
      }
    } else if (field.type != FIELD_NONE) {
      ItemLayout box;
      box.column = left + 2 + length_of(field.label) + 1;
      box.row = row;
      // At least one cell, so that the last column of a box never lies before its first.
      box.width = std::max(1, field.box.width);
      box.capacity = std::max(1, field.box.capacity);
      table.items.push_back(box);
      // An empty entry keeps item_text in step with items.
      table.item_text.emplace_back();
      field_end = box.column + box.width;
    }
    field.item_end = static_cast<int>(table.items.size());
    end_column = std::max(end_column, field_end);
  }
  table.current = 0;
  // end_column is one past the widest field's text. With left 10 and end 25 the result is 16,
  // which puts the window's right edge at column 26 and leaves 25 for a closing marker.
  return end_column - left + 1;
}

void form_draw_labels(EditorUi& ui, const FieldTable& table) {
  set_text_background(ui, ui.colours.popup_background);
  for (int i = 0; i < static_cast<int>(table.fields.size()); ++i) {
    const ItemLayout& item = label_item(table, i);
    editor_write_bios_string(ui, item.column, item.row, table.fields[i].label,
                             ui.colours.form_text_attribute);
  }
}

// Number fields get their text from the stored value here, so a call after editing would discard
// text that has not been checked yet.
void form_draw_values(EditorUi& ui, FieldTable& table) {
  for (int i = 0; i < static_cast<int>(table.fields.size()); ++i) {
    Field& field = table.fields[i];
    if (field.type == FIELD_CHOICE) {
      draw_choice(ui, table, i, true);
    } else if (field.type != FIELD_NONE) {
      make_text_from_value(field);
      draw_edit_value(ui, table, i);
    }
  }
  if (ui.colour_ui) draw_edit_frames(ui, table);
}

int form_choose_option(EditorUi& ui, FieldTable& table, int field_index) {
  Field& field = table.fields[field_index];
  const int count = static_cast<int>(field.options.size());
  if (count == 0) return EV_TAB;  // form_run never stops on such a field
  // The stored value may lie outside the options; the highlight has to start on a real one.
  int current = std::clamp(field.int_value, 0, count - 1);
  // The chosen marks are taken off while the highlight moves and come back when the choice is
  // accepted.
  draw_choice(ui, table, field_index, false);
  for (;;) {
    const ItemLayout& item = table.items[field.first_item + 1 + current];
    const std::string& text = field.options[current];
    toggle_item_highlight(ui, item.row, item.column, text);
    int key = editor_wait_key_or_click(ui);
    // The highlight is its own inverse, so it must be removed with the same item and text, before
    // current changes.
    toggle_item_highlight(ui, item.row, item.column, text);
    if (key == EV_RIGHT_CLICK) key = EV_ESC;
    if (key == EV_LEFT_CLICK) {
      if (const auto cell = editor_text_cell_at_mouse(ui)) {
        // A click on a title button acts as its key. Other clicks stay clicks and go back to
        // form_run, where handle_click looks at the position.
        const int code = popup_title_hit(ui, cell->row, cell->column);
        if (code == EV_ENTER || code == EV_ESC) key = code;
      }
    }
    switch (key) {
      // Leaves int_value as it was.
      case EV_ESC:
      case EV_ALT_D:
        return key;
      case EV_SPACE:
      case EV_RIGHT:
        current = wrap_option(current + 1, count);
        continue;
      case EV_LEFT:
        current = wrap_option(current - 1, count);
        continue;
      case EV_TAB:
      case EV_ENTER:
      case EV_SHIFT_TAB:
      case EV_ALT_I:
      case EV_F7:
      case EV_F8:
      case EV_UP:
      case EV_DOWN:
      case EV_LEFT_CLICK:
        // Every way of moving on accepts the highlighted option. After a click, handle_click may
        // still replace it with the option under the mouse.
        field.int_value = current;
        draw_choice(ui, table, field_index, true);
        return key;
      default:
        break;
    }
    // Only the key is raised to upper case, so an option is found by letter only if its text
    // starts with a capital.
    const int letter = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    bool found = false;
    // Starts behind the current option and ends on it, so repeating a letter goes round all
    // options that begin with it: L alternates between "Lin" and "Log".
    for (int step = 1; step <= count && !found; ++step) {
      const int k = (current + step) % count;
      // Unsigned, because characters above 127 arrive as key codes 128 to 255. An empty option
      // gives 0 and never matches.
      const auto first =
          static_cast<unsigned char>(field.options[k].empty() ? 0 : field.options[k][0]);
      if (first != 0 && first == letter) {
        current = k;
        found = true;
      }
    }
    if (!found) ui_beep(ui);
  }
}

namespace {

// Edits the current field, a choice or an edit box with its F3 picker; the key that ended it.
int edit_current_field(EditorUi& ui, FieldTable& table) {
  Field& field = table.fields[table.current];
  if (field.type == FIELD_CHOICE) {
    show_message(ui, "Use arrow keys to select option");
    return form_choose_option(ui, table, table.current);
  }
  show_message(ui, "Enter field or press F2 to edit");
  const EditCells cells = box_cells(table, table.current);
  const int capacity = table.items[field.first_item + 1].capacity;
  const int key = edit_line(ui, cells, field.text, capacity, 0, true);
  if (key == EV_F3 && ui.pick_from_directory) {
    ui.pick_from_directory(field.text, ui.data_directory, table.f3_extension);
    // The picker does not know the box's capacity, so a longer name is cut to it.
    if (static_cast<int>(field.text.size()) > capacity) field.text.resize(capacity);
    redraw_field_text(ui, cells, field.text);
  }
  return key;
}

// The field before the current one, passing backwards over fields with nothing to edit, which
// the forward skip of the loop would otherwise undo.
int previous_field(const FieldTable& table, int link) {
  const int n = static_cast<int>(table.fields.size());
  // With a label between two edit fields, going back from field 2 gives link 1 and must end on 0;
  // next_field would go forward from 1 to 2 again.
  for (int step = 0; step < n && !is_editable(table.fields[link]); ++step) {
    link = positive_modulo(link - 1, n);
  }
  return link;
}

}  // namespace

// Expects a table that has been laid out and drawn. Returns the key that ended the form; for
// Enter, Alt-I, F7 and F8 all fields have passed their checks.
int form_run(EditorUi& ui, FieldTable& table) {
  show_message(ui, "Select options and press Return when finished");
  // With nothing to edit there would be no current field for the loop, so the form counts as
  // cancelled.
  if (next_field(table, 0) < 0) return EV_ESC;
  table.current = std::clamp(table.current, 0, static_cast<int>(table.fields.size()) - 1);
  for (;;) {
    // Keeps the current field if it can be edited, and otherwise moves forward past labels and
    // empty choices.
    table.current = next_field(table, table.current);
    int key = edit_current_field(ui, table);
    if (key == EV_LEFT_CLICK && !handle_click(ui, table)) key = EV_ESC;
    // Read after handle_click, which may have made another field current.
    const ItemLayout& label = label_item(table, table.current);
    switch (key) {
      case EV_TAB:
        table.current = label.right_link;
        break;
      case EV_DOWN:
        table.current = label.down_link;
        break;
      case EV_SHIFT_TAB:
        table.current = previous_field(table, label.left_link);
        break;
      case EV_UP:
        table.current = previous_field(table, label.up_link);
        break;
      // These leave without check_fields, so numbers typed since the last check stay text and do
      // not reach the field's value.
      case EV_ESC:
      case EV_ALT_D:
        show_message(ui, "");
        return key;
      case EV_ENTER:
      case EV_ALT_I:
      case EV_F7:
      case EV_F8: {
        const int failed = check_fields(ui, table);
        if (failed < 0) return key;
        // The form stays open on the field that failed.
        table.current = failed;
        break;
      }
      // The edit goes on in the current field, which a click may have changed.
      case EV_F3:
      case EV_LEFT_CLICK:
        break;
      default:
        ui_beep(ui);
        break;
    }
  }
}

void form_store_values(FieldTable& table) {
  for (const Field& field : table.fields) {
    // Fields without a store function, such as labels, are passed over.
    if (field.store) field.store(field);
  }
}

int run_form(EditorUi& ui, FieldTable& table, const FormWindow& window) {
  const int width = form_layout(table, window.left, window.top);
  int key = EV_ESC;
  {
    // The inner block ends the popup's lifetime before the values are stored and the key is
    // returned.
    Popup popup{ui,
                {window.left, window.top, window.left + width + window.extra_width, window.bottom},
                window.title};
    form_draw_labels(ui, table);
    form_draw_values(ui, table);
    // Runs once the layout and width are known and the values are drawn, but before the first key
    // is read.
    if (window.decorate) window.decorate(ui, table, width);
    key = form_run(ui, table);
  }
  // Only Esc drops the edits; after any other key that ends the form they are copied out.
  if (key != EV_ESC) form_store_values(table);
  return key;
}
