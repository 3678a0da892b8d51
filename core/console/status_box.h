// The status box: the message box of the editor's screen, where the renderer and the message-line
// tool show progress and errors. With the colour interface it is filled in colour 7 and written
// in the status font; otherwise it is cleared to 0 and written in BIOS text.
#pragma once

#include <string_view>

#include "core/files/render_request.h"

struct Console;

inline constexpr const char* STATUS_FONT_OPTIONS = "t'helv'h12w10b";

struct StatusLine {
  PixelBox box{};              // the message box of the render request
  bool colour_ui = false;      // the render request's colour-interface flag
  bool status_font = false;    // the status font is registered and set
  bool bios_fallback = false;  // colour interface without the font: BIOS text (message tool)
  int bios_row = 24;           // text row for BIOS text
  int cell_width = 8;          // pixels
  int bios_attribute = 14;
  bool full_screen = false;  // a full-screen drawing shows no status texts
  // An error message is shown and keeps later status texts off the box until the next event.
  bool error_standing = false;
};

// Registers the .FON files of the home directory and selects the status font; true when both
// succeed.
bool register_status_font(std::string_view home_directory);

// Clears the box and writes the text into it, cut at the box.
void draw_status_text(const Console& console, const StatusLine& status, std::string_view text);

// The renderer's status texts: nothing while an error stands or in a full-screen drawing.
void show_status_message(Console& console, std::string_view text);
// Shows an error and lets it stand.
void show_status_error(Console& console, std::string_view text);
void report_insufficient_memory(Console& console);
