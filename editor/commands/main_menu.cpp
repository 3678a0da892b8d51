/*
 * Runs the editor's home loop: lay out the menu, wait for a choice, run the command, lay out the
 * menu again. A choice is either a row of the command table, a left click in the view, which opens
 * the object popup, or a tool button code, looked up in a second table. Commands share the one
 * Editor and report nothing back to the loop. The same code supplies the data tools with their
 * hooks for picking graphs, autoscaling and redrawing, and asks the save question that guards
 * unsaved edits.
 */
#include "editor/commands/main_menu.h"

#include <algorithm>
#include <string>

#include "editor/commands/add.h"
#include "editor/commands/change.h"
#include "editor/commands/erase.h"
#include "editor/commands/file_menu.h"
#include "editor/commands/options.h"
#include "editor/commands/redraw.h"
#include "editor/commands/slides.h"
#include "editor/data/data_tools.h"
#include "editor/document/document.h"
#include "editor/forms/forms.h"
#include "editor/ui/buttons.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/object_table.h"
#include "editor/view/sketch.h"
#include "editor/view/view_geometry.h"
#include "editor/view/xor_outlines.h"
#include "editor/view/zoom.h"

namespace {

using CommandRun = void (*)(Editor&);

// A command of the main menu. Quit and Redraw are the menu's own.
struct MainCommand {
  MenuItem item;
  CommandRun run;
};

// Fills the Quit row so that the table has a function for each item; main_menu tests for QUIT_ITEM
// first and never calls it.
void quit_item(Editor&) {}

void data_item(Editor& editor) { data_command(editor, data_tool_hooks()); }
void worksheet_item(Editor& editor) { worksheet_command(editor, data_tool_hooks()); }
void formula_tool(Editor& editor) { data_formula_command(editor); }
void cursor_tool(Editor& editor) { data_cursor_command(editor, data_tool_hooks()); }
void process_tool(Editor& editor) { data_process_command(editor, data_tool_hooks()); }
void change_item(Editor& editor) { change_command(editor, CHANGE_PICK); }
// Declared ahead because the two zoom wrappers pass it on as their redraw callback.
void redraw_item(Editor& editor);
void zoom_item(Editor& editor) { zoom_command(editor, redraw_item); }
void zoom_in_tool(Editor& editor) { zoom_in(editor, redraw_item); }
void redraw_item(Editor& editor) {
  // Leftover re-entry words could send the editor back into an earlier menu after the renderer has
  // drawn.
  editor.handover.reentry_lines.clear();
  clear_display_area(editor);
  redraw_display(editor);
}

// Index of the Quit row in MAIN_COMMANDS, counted from 0 (Add is 0, Print 7, Quit 8). Adding,
// removing or moving a row above Quit means changing this number too.
constexpr int QUIT_ITEM = 8;

// The row order is the menu order: the index that menu_run returns picks the function from the
// same row.
constexpr MainCommand MAIN_COMMANDS[] = {
    {{"Add", "Add new object to screen (e.g., graph, arrow, text, etc.)"}, add_command},
    {{"Change", "Change the format or appearance of an object"}, change_item},
    {{"Data", "Process or analyze on-screen data"}, data_item},
    {{"Erase", "Erase an object"}, erase_command},
    {{"File", "Load, save, erase files or change default directory"}, file_command},
    {{"Library", "Save graph as a new library type"}, library_command},
    {{"Options", "Change or reset screen, font, and backup options"}, options_command},
    {{"Print", "Print or export graphics"}, print_command},
    {{"Quit", "Exit to DOS"}, quit_item},
    {{"Redraw", "Redraw display"}, redraw_item},
    {{"Slides", "Save or recall screen-capture slides or view reel"}, slides_command},
    {{"Worksheet", "Access spreadsheet to edit, import, or export data"}, worksheet_item},
    {{"Zoom", "Zoom in, out, or pan on screen region"}, zoom_item},
};

// The tool buttons of the 3-D look, which pass through every menu.
struct ToolCommand {
  int code;
  CommandRun run;
};

constexpr ToolCommand TOOL_COMMANDS[] = {
    {EV_TOOL_ZOOM_IN, zoom_in_tool}, {EV_TOOL_FORMULA, formula_tool},
    {EV_TOOL_CURSOR, cursor_tool},   {EV_TOOL_ADD_GRAPH, add_graph_menu},
    {EV_TOOL_PROCESS, process_tool}, {EV_TOOL_PRINT, print_command},
};

// Finds the function for a button code by search, since these codes are not table indexes. The
// button is drawn again after the tool has returned; a code without a row does nothing.
void run_tool(Editor& editor, int code) {
  for (const ToolCommand& tool : TOOL_COMMANDS) {
    if (tool.code != code) continue;
    if (code == EV_TOOL_ZOOM_IN) clear_menu_area(editor.ui);
    tool.run(editor);
    button_draw(editor.ui, code, false);
  }
}

// Looks through the outline records instead of loading graphs, so the current object is not needed
// for the answer.
bool display_has_pie(Editor& editor) {
  const ObjectTable table = build_object_table(editor, TABLE_GRAPHS_AND_LEGENDS);
  return std::ranges::any_of(table.records, [](const OutlineRecord& record) {
    return record.select_kind == SELECT_GRAPH && record.graph_type == GRAPH_PIE;
  });
}

}  // namespace

DataToolHooks data_tool_hooks() {
  return {
      .select_graph =
          [](Editor& editor, std::string_view prompt, GraphPick pick) {
            // The cheap test comes first: when pies are unwanted, no object table is built.
            // Without a pie on the display the plain graph table is enough, and legends stay out
            // of the pick.
            if (pick == GRAPH_PICK_WITHOUT_PIES || !display_has_pie(editor)) {
              return select_object(editor, prompt, TABLE_GRAPHS, false) == SELECT_GRAPH ? 1
                                                                                        : EV_ESC;
            }
            // The only table that offers pies offers legends too; a legend stands for its
            // graph, which the pick has loaded.
            const int kind = select_object(editor, prompt, TABLE_GRAPHS_AND_LEGENDS, false);
            return kind == SELECT_GRAPH || kind == SELECT_LEGEND ? 1 : EV_ESC;
          },
      .autoscale_axes = [](Editor& editor) { autoscale_axes(editor); },
      .redraw_or_sketch = redraw_or_sketch,
  };
}

// The answer is the button's index: 0 (Yes) or Enter saves and passes on the save's own result, 1
// (No) goes on without saving, and 2 (Cancel) or another key gives EV_ESC. Callers must stop on
// EV_ESC, or unsaved edits are lost.
int confirm_save_edits(Editor& editor) {
  if (editor.doc.edit_count == 0) return EV_NONE;
  const int answer = message_box(editor.ui, "", "Save edits?", {"Yes", "No", "Cancel"});
  if (answer == 1) return EV_NONE;
  if (answer == 0 || answer == EV_ENTER) return save_display_command(editor);
  return EV_ESC;
}

void main_menu(Editor& editor) {
  EditorUi& ui = editor.ui;
  std::vector<MenuItem> items;
  for (const MainCommand& command : MAIN_COMMANDS) items.push_back(command.item);
  for (;;) {
    // The tool buttons are enabled just while this menu waits, and disabled again before a command
    // runs.
    button_enable_tools(ui, true);
    const Menu menu = menu_layout(ui, items);
    const int choice = menu_run(ui, menu, "", true);
    button_enable_tools(ui, false);
    menu_remove_buttons(ui, menu);
    // The work files went with a deleted directory, and nothing may be written elsewhere.
    if (!dos_current_directory_exists() && ui.exit_editor) {
      ui.exit_editor("the working directory was deleted");
    }
    // Quit must be tested before the general range check, because 8 is also a valid table index
    // and would run the empty quit_item. A cancelled or failed save falls through to the next turn
    // of the loop.
    if (choice == QUIT_ITEM) {
      if (confirm_save_edits(editor) == EV_NONE) return;
    } else if (choice >= 0 && choice < static_cast<int>(std::size(MAIN_COMMANDS))) {
      MAIN_COMMANDS[choice].run(editor);
    } else if (choice == EV_LEFT_CLICK) {
      const auto mouse = last_mouse_position(ui.console);
      // The click must lie inside the view, and a mouse position must be available; otherwise the
      // menu simply comes up again.
      if (mouse && rect_holds(ui.layout.view, mouse->x, mouse->y)) object_popup_menu(editor);
    } else if (is_tool_code(choice)) {
      run_tool(editor, choice);
    }
  }
}
