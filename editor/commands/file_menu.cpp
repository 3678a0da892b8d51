#include "editor/commands/file_menu.h"

#include <string>

#include "core/files/paths.h"
#include "core/files/render_request.h"
#include "editor/commands/main_menu.h"
#include "editor/commands/redraw.h"
#include "editor/document/document.h"
#include "editor/ui/cells.h"
#include "editor/ui/line_edit.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"
#include "editor/view/object_table.h"
#include "editor/view/sketch.h"
#include "editor/view/zoom.h"
#include "platform/dos_files.h"

namespace {

constexpr MenuItem FILE_ITEMS[] = {
    {"Directory", "Change default data and graph directory"},
    {"Erase", "Erase a file"},
    {"Load", "Load a new display file"},
    {"Save", "Save the current display to a file"},
};

// The kinds of file that Erase offers, each with its default extension.
struct EraseKind {
  MenuItem item;
  const char* extension;
};

constexpr EraseKind ERASE_KINDS[] = {
    {{"Data", "Erase a data file"}, "DAT"},
    {{"Graph", "Erase a graphical display file"}, "DCF"},
    {{"Library", "Erase a library graph"}, "LCF"},
    {{"Output", "Erase an output control file"}, "OCF"},
    {{"Reel", "Erase a screen-capture reel file"}, "RCF"},
    {{"Slide", "Erase a screen-capture slide file"}, "SCF"},
};

// The popup of the data directory, on text cells.
constexpr CellRect DIRECTORY_WINDOW{20, 12, 65, 16};
constexpr EditCells DIRECTORY_FIELD{15, 33, 63};

std::string strip_options(std::string_view name) {
  return std::string(name.substr(0, std::min(name.find('/'), name.size())));
}

// Asks for a file name, completed with the data directory and the extension; empty when the
// user cancelled or gave none.
std::string ask_file_name(Editor& editor, std::string_view title, std::string name,
                          std::string_view extension) {
  if (prompt_filename(editor.ui, title, name, extension, false) == EV_ESC) return {};
  return name;
}

// The display name with another extension: where Print puts its plot file by default.
std::string with_extension(std::string_view path, std::string_view extension) {
  if (path.empty()) return {};
  const PathParts parts = split_path(path);
  return parts.drive + parts.directory + parts.base + "." + std::string(extension);
}

// The default extension of the kind of file chosen; empty when cancelled.
std::string ask_erase_kind(EditorUi& ui) {
  std::vector<MenuItem> items;
  for (const EraseKind& erase : ERASE_KINDS) items.push_back(erase.item);
  show_message(ui, "Select type of file to delete");
  const int kind = run_menu(ui, items, "FILE ERASE");
  if (kind < 0 || kind >= static_cast<int>(std::size(ERASE_KINDS))) return {};
  return ERASE_KINDS[kind].extension;
}

}  // namespace

void set_data_directory(Editor& editor) {
  EditorUi& ui = editor.ui;
  const std::string remembered = dos_current_directory();
  {
    Popup popup{ui, DIRECTORY_WINDOW, "DEFAULT DATA DIRECTORY"};
    set_text_background(ui, ui.colours.popup_background);
    editor_write_bios_string(ui, 22, DIRECTORY_FIELD.row, "Directory:", ui.colours.menu_attribute);
    set_colour(ui.colours.highlight);
    draw_cell_box(ui, DIRECTORY_FIELD.first, DIRECTORY_FIELD.row, DIRECTORY_FIELD.last,
                  DIRECTORY_FIELD.row);
    redraw_field_text(ui, DIRECTORY_FIELD, editor.settings.data_directory);
    show_message(ui, "Enter name of default data directory");
    std::string name = editor.settings.data_directory;
    for (;;) {
      const int key = edit_line(ui, DIRECTORY_FIELD, name, MAX_DIRECTORY_LENGTH, 0, true);
      if (key == EV_ESC || key == EV_LEFT_CLICK || key == EV_RIGHT_CLICK) break;
      if (key != EV_ENTER) continue;
      if (name.empty() || name.find(' ') != std::string::npos || !dos_change_directory(name)) {
        ui_beep(ui);
        show_error(ui, "Illegal pathname or path not found");
        continue;
      }
      editor.settings.data_directory = name;
      ui.data_directory = name;
      break;
    }
  }
  ui.message_pending = false;
  show_message(ui, "");
  dos_change_directory(remembered);
}

void erase_file_command(Editor& editor) {
  EditorUi& ui = editor.ui;
  const std::string extension = ask_erase_kind(ui);
  if (extension.empty()) return;
  editor.data.data_file.clear();
  const std::string path = ask_file_name(editor, "FILE TO BE DELETED", "", extension);
  if (path.empty()) {
    show_error(ui, "No files deleted");
    return;
  }
  const std::string file = strip_options(path);
  if (!dos_file_exists(file)) {
    show_error(ui, "Error: " + display_base_name(file) + " not found");
  } else if (!dos_remove(file)) {
    show_error(ui, "Unable to delete " + file);
  } else {
    show_error(ui, "File deleted");
  }
}

int load_display_command(Editor& editor) {
  EditorUi& ui = editor.ui;
  if (confirm_save_edits(editor) == EV_ESC) return EV_ESC;
  const std::string path =
      ask_file_name(editor, "LOAD DISPLAY FILE", editor.doc.display_file, "DCF");
  if (path.empty()) return EV_ESC;
  editor.handover.reentry_lines.clear();
  // A missing file is said so at once, not offered for a retry.
  if (!dos_file_exists(path)) show_error(ui, "Error: " + path + " not found");
  if (!dos_file_exists(path) || !load_display_file(editor, path)) {
    // The display stays as it was, and so does the screen, so the message can be read.
    ui_beep(ui);
    return EV_ESC;
  }
  // Before the picture: a redraw hands over to the renderer, and the frame stays as it is.
  draw_view_indicator(editor, 1);  // the loaded display is shown whole
  show_display_name(editor);
  redraw_or_sketch(editor);
  return EV_NONE;
}

int save_display_command(Editor& editor) {
  EditorUi& ui = editor.ui;
  const std::string path =
      ask_file_name(editor, "SAVE DISPLAY FILE", editor.doc.display_file, "DCF");
  if (path.empty()) return EV_ESC;
  if (confirm_file_replace(ui, path, false, false) == EV_ESC) return EV_ESC;
  if (!save_display_file(editor, path)) return EV_ESC;
  // It stands, so that the menu's help line does not take its place at once.
  show_error(ui, "Display saved as " + display_base_name(path));
  return EV_NONE;
}

int save_current_graph_to_library(Editor& editor) {
  EditorUi& ui = editor.ui;
  const std::string path = ask_file_name(editor, "SAVE LIBRARY GRAPH", "", "LCF");
  if (path.empty()) return EV_ESC;
  if (confirm_file_replace(ui, path, false, false) == EV_ESC) return EV_ESC;
  if (!save_library_graph(editor, path)) return EV_ESC;
  show_error(ui, "Graph saved as library graph " + display_base_name(path));
  return EV_NONE;
}

void library_command(Editor& editor) {
  const int kind = select_object(editor, "Select graph [%d: %s]", TABLE_GRAPHS_AND_LEGENDS, false);
  if (kind == EV_ESC) {
    if (editor.doc.graph_count == 0) message_box_ok(editor.ui, "No graphs on display");
    return;
  }
  if (kind != SELECT_GRAPH && kind != SELECT_LEGEND) return;
  save_current_graph_to_library(editor);
}

void print_command(Editor& editor) {
  EditorUi& ui = editor.ui;
  const std::string path = ask_file_name(editor, "PLOT FILE NAME",
                                         with_extension(editor.doc.display_file, "PLT"), "PLT");
  if (path.empty()) return;
  if (path.size() > MAX_PATH_LENGTH) {
    show_error(ui, "Invalid filename");
    return;
  }
  if (confirm_file_replace(ui, path, false, false) == EV_ESC) return;
  HandOver& handover = editor.handover;
  handover.plot_output = true;
  handover.plot_file = path;
  handover.reentry_lines.clear();
  clear_display_area(editor);
  redraw_display(editor);
  // Back here only when the renderer could not be started; the next redraw is to the screen.
  handover.plot_output = false;
  handover.plot_file.clear();
}

void file_command(Editor& editor) {
  switch (run_menu(editor.ui, FILE_ITEMS, "FILE")) {
    case 0:
      set_data_directory(editor);
      break;
    case 1:
      erase_file_command(editor);
      break;
    case 2:
      load_display_command(editor);
      break;
    case 3:
      save_display_command(editor);
      break;
    default:
      break;
  }
}
