/*
 * Turns the editor's state into lines of text and reads it back item by item. The writer and the
 * reader share no table of items: they agree only because both take the same items in the same
 * order, so an item added to one must go in at the same place in the other. The reader fills an
 * editor that already holds values, and an item that does not scan leaves its value standing. The
 * work file index, the zoom depth and the zoom scales are then forced into range.
 */
#include "editor/document/editor_state_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/files/paths.h"
#include "core/files/text_scan.h"
#include "platform/video.h"

namespace {

// A name holding a blank would shift every later item, so it cannot travel.
std::string name_word(const std::string& name) {
  // An empty name would leave no word on the line and shift the items in the same way, so it
  // becomes the placeholder too. A file called "MY PLOT" therefore comes back as an empty name.
  if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos) return EMPTY_NAME_WORD;
  return name;
}

std::string name_from_word(const std::string& word) { return word == EMPTY_NAME_WORD ? "" : word; }

void append_line(std::string& out, const char* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  out += line;
}

void append_zoom(std::string& out, const ZoomState& zoom) {
  append_line(out, "%lE %lE %lE %lE\n", zoom.x_scale, zoom.y_scale, zoom.x_offset, zoom.y_offset);
}

void read_double(TextScanner& in, double& value) {
  if (const auto read = scan_double(in)) value = *read;
}

void read_int(TextScanner& in, int& value) {
  if (const auto read = scan_int(in)) value = *read;
}

// Flags are written as 0 or 1, but any nonzero number reads as true.
void read_flag(TextScanner& in, bool& value) {
  if (const auto read = scan_int(in)) value = *read != 0;
}

// A scale of zero or one that is not finite would divide by zero in every mapping back to the
// page; it reads as 1, an offset that is not finite as 0.
void read_zoom(TextScanner& in, ZoomState& zoom) {
  for (double* value : {&zoom.x_scale, &zoom.y_scale, &zoom.x_offset, &zoom.y_offset}) {
    read_double(in, *value);
  }
  for (double* scale : {&zoom.x_scale, &zoom.y_scale}) {
    if (*scale == 0 || !std::isfinite(*scale)) *scale = 1;
  }
  for (double* offset : {&zoom.x_offset, &zoom.y_offset}) {
    if (!std::isfinite(*offset)) *offset = 0;
  }
}

void read_name(TextScanner& in, std::string& name) {
  if (const auto word = scan_word(in, MAX_PATH_LENGTH)) name = name_from_word(*word);
}

}  // namespace

std::string format_editor_state(const Editor& editor) {
  const Document& doc = editor.doc;
  const ViewState& view = editor.view;
  const DataToolState& data = editor.data;
  std::string out;
  append_zoom(out, view.zoom);
  append_line(out, "%s %d %s %d\n", name_word(doc.display_file).c_str(), doc.work_file_index,
              name_word(data.data_file).c_str(), doc.edit_count);
  append_line(out, "%d %d %d %d\n", doc.current_object, view.sketch_pending ? 1 : 0,
              data.process_op, data.regression_type);
  append_line(out, "%d %d %d\n", data.data_file_index, data.data_set_number, data.reserved_a);
  append_line(out, "%d %d %d %d\n", editor.video_mode, editor.settings.settings_word_17,
              editor.settings.settings_word_18, data.reserved_b);
  // Clamped before it is written, so that the count on this line matches the number of zoom lines
  // after it and slot `depth` lies inside the array of 15.
  const int depth = std::clamp(view.zoom_depth, 0, ZOOM_STACK_SLOTS - 1);
  append_line(out, "%d %d %d %d %d\n", editor.full_screen ? 1 : 0, depth,
              editor.ui.white_text ? 1 : 0, editor.handover.last_mouse.x,
              editor.handover.last_mouse.y);
  for (int i = 0; i < depth; ++i) append_zoom(out, view.zoom_stack[i]);
  // At depth 2, slots 0 and 1 go out in full and slot 2 gives its two offsets only. At depth 0
  // this line is left out, and the reader does not look for it.
  if (depth > 0) {
    append_line(out, "%lE %lE\n", view.zoom_stack[depth].x_offset, view.zoom_stack[depth].y_offset);
  }
  return out;
}

void parse_editor_state(std::string_view text, Editor& editor) {
  Document& doc = editor.doc;
  ViewState& view = editor.view;
  DataToolState& data = editor.data;
  TextScanner in{text};
  read_zoom(in, view.zoom);
  read_name(in, doc.display_file);
  read_int(in, doc.work_file_index);
  doc.work_file_index = std::clamp(doc.work_file_index, 0, 1);
  read_name(in, data.data_file);
  read_int(in, doc.edit_count);
  read_int(in, doc.current_object);
  read_flag(in, view.sketch_pending);
  read_int(in, data.process_op);
  read_int(in, data.regression_type);
  read_int(in, data.data_file_index);
  read_int(in, data.data_set_number);
  read_int(in, data.reserved_a);
  // A mode with no screen layout keeps the one the settings gave, as a missing item does.
  int mode = editor.video_mode;
  read_int(in, mode);
  if (is_graphics_mode(mode)) editor.video_mode = mode;
  read_int(in, editor.settings.settings_word_17);
  read_int(in, editor.settings.settings_word_18);
  read_int(in, data.reserved_b);
  read_flag(in, editor.full_screen);
  read_int(in, view.zoom_depth);
  // Must come before the loop below, which uses the depth as a count and then as an index: 20 in
  // the text becomes 14, so slots 0 to 13 are read in full and the pan reference lands in slot 14,
  // the last.
  view.zoom_depth = std::clamp(view.zoom_depth, 0, ZOOM_STACK_SLOTS - 1);
  read_flag(in, editor.ui.white_text);
  int mouse = 0;  // the last mouse position is read and dropped
  read_int(in, mouse);
  read_int(in, mouse);
  for (int i = 0; i < view.zoom_depth; ++i) read_zoom(in, view.zoom_stack[i]);
  if (view.zoom_depth > 0) {  // the pan reference: the offsets of the slot above the top
    read_double(in, view.zoom_stack[view.zoom_depth].x_offset);
    read_double(in, view.zoom_stack[view.zoom_depth].y_offset);
  }
}
