// The data-file table: the graph's curves walked one entry at a time in one window, with entries
// inserted and deleted, and every change kept on Enter or dropped on Esc. A pie graph has one
// data file and gets a file-name prompt instead.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/document/document.h"
#include "editor/forms/forms.h"
#include "editor/forms/palettes.h"
#include "editor/ui/buttons.h"
#include "editor/ui/cells.h"
#include "editor/ui/form.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"

namespace {

// Runs the form on a copy of the graph's curve list, so Esc leaves the graph untouched while Enter
// replaces the list with the entries that hold a data spec or a legend. Each turn of the loop
// turns one record into form values, runs the form and writes the values back before acting on the
// key that ended it. Insert, delete and stepping therefore work on a record that already holds the
// latest edits. The window and its palettes are drawn on the first turn and kept for the later
// ones.
constexpr CellRect ENTRY_WINDOW = {16, 2, 74, 22};
constexpr int ENTRY_LIMIT = static_cast<int>(MAX_CURVES);

// The entry keys of the 3-D look, left to right: id, picture or label.
struct EntryKey {
  int id;
  bool picture;
  const char* text;
};
// Drawing and removal both walk this table, so a key added here is also taken away again when the
// window closes.
constexpr EntryKey ENTRY_KEYS[] = {
    {EV_F7, true, "reverse"},
    {EV_ALT_I, false, "Ins"},
    {EV_ALT_D, false, "Del"},
    {EV_F8, true, "forward"},
};

// Symbol sizes are kept in steps of 1/300 object unit.
int size_to_steps(double size) {
  if (!std::isfinite(size)) return 0;
  // The clamp keeps the product near 3e8 at most, which fits the int cast. Adding 0.5 before
  // truncation rounds to the nearest step: 0.05 gives 15.0015 + 0.5, so 15.
  return static_cast<int>(std::trunc(std::clamp(size, -1e6, 1e6) * 300.03 + 0.5));
}

// The entry's record as form values and back.
struct EntryValues {
  std::string data_spec;
  std::string legend;
  int symbol = 0;
  int size = 0;
  int spacing = 1;
  int primary = 0;
  int secondary = 0;
  std::string colormap;
  int width = 0;
  std::string texture;
  int projection = 0;
  int anchor = 0;
  int fill = 0;
};

// The initialiser is positional, so its order must follow the members of EntryValues; several
// neighbours are plain ints, and swapping two of them would still compile.
EntryValues values_of(const CurveRecord& r) {
  return {r.data_spec,
          r.legend_text,
          r.symbol_type,
          size_to_steps(r.symbol_size),
          r.symbol_spacing,
          colour_to_swatch(r.primary_colour),
          colour_to_swatch(r.secondary_colour),
          r.colormap_file,
          width_to_steps(r.curve_line_width),
          texture_to_text(static_cast<uint16_t>(r.curve_line_texture)),
          r.data_projection,
          r.anchor_line,
          r.area_fill};
}

// Runs for every key but Esc, so merely stepping past an entry rewrites its record in form units:
// a symbol size of 0.05 becomes 15 steps and comes back as 0.049995. Texts are cut to the record's
// capacities, and a negative size is stored as 0.
void store_values(const EntryValues& v, CurveRecord& r) {
  r.data_spec = v.data_spec.substr(0, DATA_SPEC_CAPACITY);
  r.legend_text = v.legend.substr(0, LEGEND_TEXT_CAPACITY);
  r.symbol_type = static_cast<int16_t>(v.symbol);
  r.symbol_size = std::max(v.size, 0) * 0.003333;
  r.symbol_spacing = static_cast<int16_t>(v.spacing);
  r.primary_colour = static_cast<int16_t>(swatch_colour_wrapped(v.primary));
  r.secondary_colour = static_cast<int16_t>(swatch_colour_wrapped(v.secondary));
  r.colormap_file = v.colormap.substr(0, COLORMAP_FILE_CAPACITY);
  r.curve_line_width = steps_to_width(v.width);
  r.curve_line_texture = static_cast<int16_t>(text_to_texture(v.texture));
  r.data_projection = static_cast<int16_t>(v.projection);
  r.anchor_line = static_cast<uint8_t>(v.anchor);
  r.area_fill = static_cast<uint8_t>(v.fill);
}

// The fields work on the members of v, so v must outlive the table. The projection, anchor and
// fill choices are held as positions in their lists, so reordering a list would change what
// existing records mean.
FieldTable entry_fields(EntryValues& v) {
  return FieldTable{
      file_field("Data filename     ", {16, 256}, v.data_spec),
      text_field("Legend description", {16, 40}, v.legend),
      symbol_field("Symbol type       ", {2, 2}, v.symbol),
      integer_field("Symbol size       ", {2, 2}, v.size),
      integer_field("Symbol spacing    ", {4, 4}, v.spacing),
      colour_field("Primary color     ", {2, 2}, v.primary),
      colour_field("Secondary color   ", {2, 2}, v.secondary),
      file_field("Colormap file     ", {16, 256}, v.colormap),
      integer_field("Line width (3=nom)", {2, 2}, v.width),
      texture_field("Line texture      ", {4, 4}, v.texture),
      choice_field("Data projection  ", {"Off", "YZ", "XZ", "XY"}, v.projection),
      choice_field("3-D anchor line  ", {"Off", "YZ", "XZ", "XY"}, v.anchor),
      choice_field("Area fill select ", {"Off", "Dn", "Lt", "Rt", "Up", "0"}, v.fill),
  };
}

void draw_entry_keys(EditorUi& ui) {
  const int cw = ui.layout.cw, ch = ui.layout.ch, attribute = ui.colours.popup_title_attribute;
  if (!ui.colour_ui) {
    editor_write_bios_string(ui, 18, 20, "Alt+D to Delete  F7-Previous entry", attribute);
    editor_write_bios_string(ui, 18, 21, "Alt+I to Insert  F8-Next entry", attribute);
    return;
  }
  editor_write_bios_string(ui, 18, 18, "  (F7)    (Alt+I)  (Alt+D)   (F8)", attribute);
  int column = 18;
  for (const EntryKey& key : ENTRY_KEYS) {
    // Four keys of 9 columns starting at column 18 end before column 54, just left of the palettes
    // at column 55.
    button_add(ui, {column * cw, 20 * ch - ch / 2, 9 * cw, 2 * ch}, STYLE_PLAIN, key.id,
               key.picture, key.text);
    button_draw(ui, key.id, false);
    column += 9;
  }
}

void remove_entry_keys(EditorUi& ui) {
  // Without the colour interface the keys were written as plain text, so there are no buttons to
  // remove.
  if (!ui.colour_ui) return;
  for (const EntryKey& key : ENTRY_KEYS) button_remove(ui, key.id);
}

// The title row is the window's second; a shorter number leaves no digit of a longer one.
void draw_entry_title(EditorUi& ui, int entry) {
  char title[24];
  std::snprintf(title, sizeof title, " DATA FILE %d ", entry + 1);
  const int length = static_cast<int>(std::string_view(title).size());
  const int row = ENTRY_WINDOW.row1 + 1;
  const int attribute = ui.colours.popup_title_attribute;
  const int widest = 15;  // " DATA FILE 100 "
  // Blanks of the widest title go down first, then the centred title: " DATA FILE 1 " has 13
  // characters and starts at column 38, inside the blanks that start at 37.
  set_text_background(ui, ui.colours.popup_frame);
  editor_write_bios_string(ui, (ENTRY_WINDOW.column1 + ENTRY_WINDOW.column2 - widest) / 2, row,
                           std::string(widest, ' '), attribute);
  editor_write_bios_string(ui, (ENTRY_WINDOW.column1 + ENTRY_WINDOW.column2 - length) / 2, row,
                           title, attribute);
}

// One entry in the open window: the key that ended it; the record is written unless Esc.
int edit_data_file_entry(Editor& editor, int entry, CurveRecord& record, FormPalettes& palettes,
                         bool first) {
  EditorUi& ui = editor.ui;
  EntryValues values = values_of(record);
  FieldTable table = entry_fields(values);
  table.f3_extension = "DAT";
  table.data_file = &editor.data.data_file;
  form_layout(table, ENTRY_WINDOW.column1, ENTRY_WINDOW.row1);
  // The palettes are drawn once per window. Drawing leaves their data in this table, which dies
  // with the call, so it is saved in the caller's `palettes` and handed to the table of each later
  // entry.
  if (first) {
    form_draw_labels(ui, table);
    draw_symbol_palette(ui, table, ui.layout.aspect, 55, 5);
    draw_colour_palette(ui, table, 55, 12);
    draw_texture_palette(ui, table, 55, 17);
    palettes = table.palettes;
    draw_entry_keys(ui);
  }
  table.palettes = palettes;
  draw_entry_title(ui, entry);
  form_draw_values(ui, table);
  const int key = form_run(ui, table);
  if (key == EV_ESC) return key;
  // The form's edits reach `values` here and the record in the next step, so this order matters.
  form_store_values(table);
  store_values(values, record);
  return key;
}

// Touches the first curve alone, creating it if the graph has none. An empty name counts as Esc
// and changes nothing.
int edit_pie_data_file(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  std::string name = graph.curves.empty() ? std::string() : graph.curves[0].data_spec;
  if (prompt_filename(editor.ui, "DATA FOR PIECHART", name, "DAT", false) == EV_ESC ||
      name.empty()) {
    return EV_ESC;
  }
  if (graph.curves.empty()) graph.curves.push_back(new_curve_record(0));
  graph.curves[0].data_spec = name.substr(0, DATA_SPEC_CAPACITY);
  return 1;
}

}  // namespace

int edit_data_file_table(Editor& editor, int first_entry) {
  GraphPart& graph = editor.doc.current.graph;
  if (graph.header.graph_type == GRAPH_PIE) return edit_pie_data_file(editor);
  EditorUi& ui = editor.ui;
  std::vector<CurveRecord> entries = graph.curves;
  int current = std::clamp(first_entry, 0, ENTRY_LIMIT - 1);
  int key = EV_NONE;
  FormPalettes palettes;
  {
    Popup popup{ui, ENTRY_WINDOW, ""};
    bool first = true;
    while (key != EV_ENTER && key != EV_ESC) {
      const int count = static_cast<int>(entries.size());
      // Stepping past the end, or deleting the last entry, lands here and appends one blank
      // record. With 3 entries, any position from 3 up becomes 3.
      if (current >= count) {
        current = std::min(count, ENTRY_LIMIT - 1);
        if (current == count) entries.push_back(new_curve_record(current));
      }
      key = edit_data_file_entry(editor, current, entries[static_cast<size_t>(current)], palettes,
                                 first);
      first = false;
      if (key == EV_ALT_I) {
        if (static_cast<int>(entries.size()) >= ENTRY_LIMIT) {
          ui_beep(ui);
        } else {
          // The new record takes the current position and is shown next; the entry just edited
          // moves one place down.
          entries.insert(entries.begin() + current, new_curve_record(current));
          show_error(ui, "Record inserted.");
        }
      } else if (key == EV_ALT_D) {
        if (entries.empty()) {
          ui_beep(ui);
        } else {
          // `current` stays put, so the following entry moves into view.
          entries.erase(entries.begin() + current);
          show_error(ui, "Record deleted.");
        }
      } else if (key == EV_F7) {
        // Adding ENTRY_LIMIT - 1 steps back without going negative. From entry 0 it gives the last
        // possible position, which the check at the top of the loop brings down to a new blank
        // entry after the existing ones.
        current = (current + ENTRY_LIMIT - 1) % ENTRY_LIMIT;
      } else if (key == EV_F8) {
        current = (current + 1) % ENTRY_LIMIT;
      }
    }
    remove_entry_keys(ui);
  }
  show_message(ui, "");
  if (key == EV_ESC) return EV_ESC;
  graph.curves.clear();
  for (CurveRecord& entry : entries) {
    // Blank records made by stepping or inserting are dropped here, and the entries after them
    // move up. A legend alone is enough to keep one.
    if (!entry.data_spec.empty() || !entry.legend_text.empty()) {
      graph.curves.push_back(std::move(entry));
    }
  }
  return EV_ENTER;
}
