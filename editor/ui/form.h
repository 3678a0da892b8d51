// Forms: a popup window with one field per row, a label and either a row of options or an edit
// box. A form is declared as a table of fields bound to the caller's variables; the engine lays
// it out, draws it, runs it with keys and mouse, checks the values on acceptance and stores them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/menu.h"
#include "editor/ui/ui.h"

enum FieldType : int {
  FIELD_CHOICE = 0,
  FIELD_TEXT = 1,
  FIELD_INTEGER = 2,
  FIELD_REAL = 3,
  FIELD_INTEGER_LIST = 4,
  FIELD_FILE = 5,
  FIELD_COLOUR = 6,
  FIELD_SYMBOL = 7,
  FIELD_TEXTURE = 8,
  FIELD_NONE = 99,
};

// An edit box: the cells it shows and the characters its text may hold.
struct EditBox {
  int width = 4;
  int capacity = 8;
};

struct Field {
  FieldType type = FIELD_NONE;
  std::string label;
  std::vector<std::string> options;  // a choice field's
  EditBox box;

  // The value: the chosen option or the number, the real number, and the edit text.
  int int_value = 0;
  double real_value = 0.0;
  std::string text;

  // Writes the value back to the caller's variable; empty for a field the caller reads itself.
  std::function<void(const Field&)> store;

  // Filled by the layout: the label's item and, behind it, the options or the edit box.
  int first_item = 0;
  int item_end = 0;
  std::string shown_real;  // a real field's text as drawn, to tell an edit from none
};

// The rectangles of the palettes drawn beside a form, for its mouse test.
struct FormPalettes {
  std::vector<PixelRect> colours;   // 16 swatches
  std::vector<PixelRect> symbols;   // 17 samples, symbol s at s - 1
  std::vector<PixelRect> textures;  // 6 samples
};

struct FieldTable {
  FieldTable() = default;
  FieldTable(std::initializer_list<Field> list) : fields(list) {}

  std::vector<Field> fields;
  std::vector<std::string> item_text;  // labels, options and edit boxes in order
  std::vector<ItemLayout> items;
  int current = 0;  // the field the cursor is on

  FormPalettes palettes;
  std::string f3_extension;  // the directory picker's extension for file fields
  // Set to the text of a file field that was drawn or passed its check (the current data file).
  std::string* data_file = nullptr;
};

// Field declarations; each binds the caller's variable, which is read now and written by
// form_store_values.
template <class Int>
Field choice_field(std::string_view label, std::initializer_list<const char*> options, Int& value) {
  Field field;
  field.type = FIELD_CHOICE;
  field.label = label;
  for (const char* option : options) field.options.emplace_back(option);
  field.int_value = static_cast<int>(value);
  field.store = [&value](const Field& f) { value = static_cast<Int>(f.int_value); };
  return field;
}

template <class Int>
Field number_field(FieldType type, std::string_view label, EditBox box, Int& value) {
  Field field;
  field.type = type;
  field.label = label;
  field.box = box;
  field.int_value = static_cast<int>(value);
  field.store = [&value](const Field& f) { value = static_cast<Int>(f.int_value); };
  return field;
}

template <class Int>
Field integer_field(std::string_view label, EditBox box, Int& value) {
  return number_field(FIELD_INTEGER, label, box, value);
}
template <class Int>
Field colour_field(std::string_view label, EditBox box, Int& value) {
  return number_field(FIELD_COLOUR, label, box, value);
}
template <class Int>
Field symbol_field(std::string_view label, EditBox box, Int& value) {
  return number_field(FIELD_SYMBOL, label, box, value);
}

Field real_field(std::string_view label, EditBox box, double& value);
// Text, integer list, file and texture fields edit a text.
Field text_field(FieldType type, std::string_view label, EditBox box, std::string& value);
inline Field text_field(std::string_view label, EditBox box, std::string& value) {
  return text_field(FIELD_TEXT, label, box, value);
}
inline Field integer_list_field(std::string_view label, EditBox box, std::string& value) {
  return text_field(FIELD_INTEGER_LIST, label, box, value);
}
inline Field file_field(std::string_view label, EditBox box, std::string& value) {
  return text_field(FIELD_FILE, label, box, value);
}
inline Field texture_field(std::string_view label, EditBox box, std::string& value) {
  return text_field(FIELD_TEXTURE, label, box, value);
}
Field label_field(std::string_view label);

// Lays the fields out from (left column, top row): one field per row from the fourth row of the
// window. The form's width in cells.
int form_layout(FieldTable& table, int left, int top);
void form_draw_labels(EditorUi& ui, const FieldTable& table);
// Makes each edit text from its value and draws every value.
void form_draw_values(EditorUi& ui, FieldTable& table);
// Runs the form: EV_ENTER, EV_ALT_I, EV_F7 or EV_F8 once every field passed its check; EV_ESC or
// EV_ALT_D at once.
int form_run(EditorUi& ui, FieldTable& table);
void form_store_values(FieldTable& table);

// The option chooser of a choice field: the key that ended it; the option is stored.
int form_choose_option(EditorUi& ui, FieldTable& table, int field);

// The number syntax of integer and real fields; an empty text and a lone "-" pass.
bool is_valid_number_text(std::string_view text);

// A whole form in its own window: lays out from (left, top), opens the window to the given
// right column and bottom row, draws labels, values and whatever `decorate` adds (palettes),
// runs it, closes the window and stores the values unless cancelled. The key that ended it.
struct FormWindow {
  std::string_view title;
  int left = 0;
  int top = 0;
  int extra_width = 0;  // the window reaches left + form width + extra_width
  int bottom = 0;
  std::function<void(EditorUi&, FieldTable&, int form_width)> decorate;
};
int run_form(EditorUi& ui, FieldTable& table, const FormWindow& window);
