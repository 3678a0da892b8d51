#include "editor/commands/redraw.h"

#include "core/files/render_request.h"
#include "editor/document/document.h"
#include "editor/document/handover.h"
#include "editor/ui/message.h"
#include "editor/view/sketch.h"
#include "platform/programs.h"

namespace {

// Replaces the editor by the renderer; back here only on failure.
void hand_over_to_renderer(Editor& editor, int object_index, bool single_object) {
  EditorUi& ui = editor.ui;
  hide_mouse_cursor(ui.console);
  init_mouse_hourglass(ui.console, ui.mouse_enabled);
  if (!write_editor_state(editor)) return;
  if (!write_render_request(editor, object_index, single_object)) {
    show_error(ui, std::string("Error writing ") + RENDER_REQUEST_FILE);
    init_mouse_arrow(ui.console, ui.mouse_enabled);
    return;
  }
  // Keys typed meanwhile belong to the next program.
  return_queued_keys(ui.console);
  const int error = dos_exec(RENDERER_PROGRAM, {RENDERER_PROGRAM, RENDER_REQUEST_FILE});
  init_mouse_arrow(ui.console, ui.mouse_enabled);
  report_exec_error(ui, error, RENDERER_PROGRAM);
}

}  // namespace

void redraw_display(Editor& editor) {
  show_message(editor.ui, editor.handover.plot_output ? "Redrawing display to output file..."
                                                      : "Drawing display...");
  set_sketch_pending(editor, false);
  editor.doc.current_object = -1;
  editor.doc.graph_count = 0;
  show_display_name(editor);
  hand_over_to_renderer(editor, 0, false);
}

void draw_object_via_renderer(Editor& editor, int object_index) {
  HandOver& handover = editor.handover;
  handover.output_name.clear();
  handover.reentry_lines.clear();
  handover.plot_output = false;
  hand_over_to_renderer(editor, object_index, true);
}

void redraw_or_sketch(Editor& editor) {
  clear_display_area(editor);
  if (editor.settings.auto_redraw == 0 || editor.full_screen) {
    sketch_display(editor);
  } else {
    redraw_display(editor);
  }
}
