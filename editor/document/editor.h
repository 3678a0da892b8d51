// The editor's state, in one record that the program owns and passes to every command: the
// toolkit, the settings, the display document with its current object, the view and zoom, the
// text measuring state and what survives a hand-over to another program.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/display/display_records.h"
#include "core/files/render_request.h"
#include "core/files/video_settings.h"
#include "core/text/stroke_font.h"
#include "core/text/text_block.h"
#include "editor/ui/ui.h"

// MERIDOVA.INI: the user's lasting choices. Word offsets in the file are in product_settings.h.
struct ProductSettings {
  int auto_redraw = 0;    // 1: every edit is drawn by the renderer at once
  int create_backup = 1;  // 1: a display save keeps the old file as .BAK
  int screen_font = FONT_SIMPLEX;
  int print_font = FONT_MODERN;
  int long_menus = 0;
  int snap_grid = 1;
  int snap_grid_pixels = 5;
  int settings_word_17 = 1;  // carried; also in the editor state
  int settings_word_18 = 0;
  std::string data_directory;  // DOS path, at most 65 characters
};

// The display in the work files and the one object held in memory.
struct Document {
  int work_file_index = 0;  // 0: MV_WORK0 holds the display, 1: MV_WORK1
  int object_count = 0;
  int graph_count = 0;      // graphs met by the last full reading pass
  int current_object = -1;  // index of the object `current` holds; -1 none
  int edit_count = 0;       // rewrites since the display was started, loaded, erased or saved
  DisplayHeader header;
  BackdropBlock backdrop;
  std::string display_file;  // the display's name; empty before one is given

  DisplayObject current;   // the current object: kind, placement and part
  ViewAngles view_angles;  // degrees, from the current placement's matrix
  ViewAngles legend_angles;
  bool legend_shown = false;  // the current graph's legend has text (set by the sketch test)
};

inline constexpr int ZOOM_STACK_SLOTS = 15;

struct ViewState {
  ZoomState zoom;
  std::array<ZoomState, ZOOM_STACK_SLOTS> zoom_stack{};
  int zoom_depth = 0;           // 0..14; the offsets of slot zoom_depth are the pan reference
  bool sketch_pending = false;  // the screen shows a sketch, not the renderer's picture
};

// The editor's copy of the renderer's text state, for measuring only.
struct EditorText {
  StrokeText stroke;
  TextBlockLayout block;  // the block measured last, object units
};

// The data tools' words that travel in the editor state.
struct DataToolState {
  std::string data_file;  // the current data or output file
  int process_op = 0;
  int regression_type = 0;
  int data_file_index = 0;
  int data_set_number = 0;
  int reserved_a = 0;
  int reserved_b = 1;
  bool process_successful = false;  // "successful" on the command line
  bool spreadsheet_altered = false;
};

// What the render request carries besides the screen layout, and the re-entry words.
struct HandOver {
  bool plot_output = false;
  std::string plot_file;
  std::string output_name;
  int mouse_present = 0;
  std::vector<std::string> reentry_lines;  // at most 3 words of at most 79 characters
  MousePosition last_mouse;                // written to the state, read back and dropped
};

struct Editor {
  EditorUi ui;
  VideoSettings video;       // MVVIDEO.INI: mode, aspect and mouse item
  int video_mode = 6;        // the mode in force; white_text is the toolkit's
  bool full_screen = false;  // "/full": the renderer draws on a screen of its own
  // The resume words of the command line; the first set, in this order, picks the start path.
  bool continue_graph = false;
  bool continue_process = false;
  bool continue_spreadsheet = false;

  ProductSettings settings;
  Document doc;
  ViewState view;
  EditorText text;
  DataToolState data;
  // The angle unit of the curve the editor read last, from its field or its comments; a new
  // formula starts from it.
  bool reading_degrees = true;
  HandOver handover;
  bool quit_confirmed = false;
};
