/*
 * Gathers what must survive while another program runs in the editor's place, and puts it back on
 * return. On leaving, the settings are written before the state, and the render request is built
 * by a call of its own from the layout, the view and the hand-over words. On return the state is
 * parsed first and the request read after it; without a state file the request is not touched.
 */
#include "editor/document/handover.h"

#include "editor/document/document.h"
#include "editor/document/editor_state_file.h"
#include "editor/document/product_settings.h"
#include "editor/ui/message.h"
#include "platform/dos_files.h"

namespace {

PixelBox box_of(const PixelRect& rect) { return {rect.x1, rect.y1, rect.x2, rect.y2}; }

}  // namespace

bool write_editor_state(Editor& editor) {
  if (const auto mouse = last_mouse_position(editor.ui.console))
    editor.handover.last_mouse = *mouse;
  // The result is not used: a failed save has already shown its own error and must not keep the
  // state from being written.
  write_product_settings(editor);
  return write_work_file(editor.ui, EDITOR_STATE_FILE, format_editor_state(editor), true,
                         REACH_NEXT_PROGRAM);
}

bool read_editor_state(Editor& editor) {
  const auto bytes = read_file_with_retry(editor.ui, EDITOR_STATE_FILE, true);
  if (!bytes) return false;
  parse_editor_state(*bytes, editor);
  editor_read_render_request(editor);
  return true;
}

bool write_render_request(Editor& editor, int object_index, bool single_object) {
  const ScreenLayout& layout = editor.ui.layout;
  const HandOver& handover = editor.handover;
  RenderRequest request{
      .colour_ui = editor.ui.colour_ui ? 1 : 0,
      .view = box_of(layout.view),
      .message = box_of(layout.message_box),
      .display_work_file = current_work_file(editor.doc),
      .object_index = object_index,
      .single_object = single_object ? 1 : 0,
      .plot_output = handover.plot_output ? 1 : 0,
      .plot_file = handover.plot_file,
      .zoom = editor.view.zoom,
      .mouse_present = is_mouse_present(editor.ui.console) ? 1 : 0,
      .screen_font = editor.settings.screen_font,
      .plot_font = editor.settings.print_font,
      .full_screen = editor.full_screen ? 1 : 0,
      .output_name = handover.output_name,
      .reentry_lines = handover.reentry_lines,
  };
  return write_render_request(request);
}

void editor_read_render_request(Editor& editor) {
  HandOver& handover = editor.handover;
  // Cleared before the read, so that a missing request leaves no words from an earlier hand-over.
  handover.reentry_lines.clear();
  const auto request = read_render_request(RENDER_REQUEST_FILE, EDITOR_READS);
  if (!request) return;
  // The request has "." for no plot file and, below, "NONE" for no output name; the editor holds
  // both as empty strings.
  handover.plot_file = request->plot_file == "." ? "" : request->plot_file;
  handover.mouse_present = request->mouse_present;
  handover.output_name = request->output_name == "NONE" ? "" : request->output_name;
  handover.reentry_lines = request->reentry_lines;
}
