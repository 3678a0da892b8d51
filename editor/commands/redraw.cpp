#include "editor/commands/redraw.h"

#include "core/files/render_request.h"
#include "editor/document/document.h"
#include "editor/document/editor_state_file.h"
#include "editor/document/handover.h"
#include "editor/ui/message.h"
#include "editor/view/sketch.h"
#include "platform/programs.h"

namespace {

// A hand-over whose files could not be written: the display is all in the work file still, so
// the sketch shows it, under the failure that stands on the message line.
void stay_after_failed_write(Editor& editor, const std::string& failure) {
  EditorUi& ui = editor.ui;
  init_mouse_arrow(ui.console, ui.mouse_enabled);
  clear_display_area(editor);
  sketch_display(editor);
  ui.message_pending = false;
  show_error(ui, failure);
}

// Replaces the editor by the renderer; back here only on failure.
void hand_over_to_renderer(Editor& editor, int object_index, bool single_object) {
  EditorUi& ui = editor.ui;
  hide_mouse_cursor(ui.console);
  init_mouse_hourglass(ui.console, ui.mouse_enabled);
  if (!write_editor_state(editor)) {
    return stay_after_failed_write(editor, std::string("Error writing ") + EDITOR_STATE_FILE);
  }
  if (!write_render_request(editor, object_index, single_object)) {
    return stay_after_failed_write(editor, std::string("Error writing ") + RENDER_REQUEST_FILE);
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
