// MVTEMP.000, the render request: how the editor tells the renderer what to draw and where, and
// how a few of its words survive the editor's replacement by another program.
//
// Text, 24 items on three lines, then up to three re-entry lines. Every line begins with a blank
// and items are separated by one; a string item is one word of at most 79 characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* RENDER_REQUEST_FILE = "MVTEMP.000";
inline constexpr int MAX_REENTRY_LINES = 3;
inline constexpr int MAX_REQUEST_WORD = 79;

// A pixel rectangle: left, top, right, bottom, all inclusive.
struct PixelBox {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

struct ZoomState {
  double x_scale = 1;
  double y_scale = 1;
  double x_offset = 0;
  double y_offset = 0;
};

struct RenderRequest {
  int colour_ui = 0;              // message box filled in colour 7 and written in the status font
  PixelBox view{};                // the editor's display area: the renderer's viewport
  PixelBox message{};             // the message box: the renderer's status box
  std::string display_work_file;  // "MV_WORK0" or "MV_WORK1"
  int object_index = 0;           // single-object mode: the object to draw; -1 the backdrop
  int single_object = 0;          // 1: draw that one object over the picture on the screen
  int plot_output = 0;            // 1: every drawing operation also goes into plot_file
  std::string plot_file;          // written as "." when empty
  ZoomState zoom{};
  int mouse_present = 0;
  int screen_font = 0;  // stroke font ids: 0 Simplex, 1 Modern, 2 Times
  int plot_font = 0;
  int full_screen = 0;
  std::string output_name;  // written as "NONE" when empty
  // At most 3: the command path the resumed editor re-enters. Their number is item 23.
  std::vector<std::string> reentry_lines;
};

// The text of the file, with LF line ends (written as CR LF). Nullopt when a word is longer
// than 79 characters or holds a blank, or there are more than three re-entry lines: such a file
// would be misread.
std::optional<std::string> format_render_request(const RenderRequest& request);

// Writes MVTEMP.000 in the current directory; false when it cannot be written whole.
bool write_render_request(const RenderRequest& request);

// Who reads: each takes the items it needs, in its own way (a number it does not need may be
// passed over as a word).
enum RequestReader {
  RENDERER_READS,      // items 1-23
  EDITOR_READS,        // items 14, 19, 23, 24 and the re-entry lines
  MESSAGE_TOOL_READS,  // items 1-9 and 19
};

// Reads the request. Nullopt when the file cannot be opened. Reading stops at the first item
// that does not read as its kind; the items after it keep the defaults of RenderRequest. A word
// is cut to 79 characters, the re-entry count to 0..3, an integer to 16 bits, and a scale that
// is zero or not finite reads as 1, an offset that is not finite as 0. Only the editor's reader
// reads the re-entry lines.
std::optional<RenderRequest> read_render_request(std::string_view file_name, RequestReader reader);
RenderRequest parse_render_request(std::string_view text, RequestReader reader);
