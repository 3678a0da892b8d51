// MV_WORK3, the editor's state across a hand-over: text lines of numbers and words that the
// editor writes before it replaces itself by another program and reads back when it is started
// again with a resume word. No other program reads it.
//
//   1  x_scale y_scale x_offset y_offset                       ("%lE")
//   2  display_file work_file_index data_file edit_count       (empty names as "...")
//   3  current_object sketch_pending process_op regression_type
//   4  data_file_index data_set_number reserved_a
//   5  video_mode settings_word_17 settings_word_18 reserved_b
//   6  full_screen zoom_depth white_text mouse_x mouse_y
//   then zoom_depth lines of a saved zoom, and, when zoom_depth > 0, the pan reference.
#pragma once

#include <string>
#include <string_view>

#include "editor/document/editor.h"

inline constexpr const char* EDITOR_STATE_FILE = "MV_WORK3";
inline constexpr const char* EMPTY_NAME_WORD = "...";

// The text of the file with LF line ends (the file has CR LF).
std::string format_editor_state(const Editor& editor);

// Takes the items back into the editor; the state's video mode, full-screen and white flags
// replace the command line's. Items that do not read keep their values. Names are cut to their
// capacity, the zoom depth to 0..14 and the work file index to 0..1.
void parse_editor_state(std::string_view text, Editor& editor);
