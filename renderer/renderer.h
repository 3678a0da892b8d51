// The renderer's state for its one run: what the render request and the settings files asked
// for, the screen geometry worked out at start-up, the console, the stroke text and the drawing,
// and the current object as the display pass reads it.
//
// Everything the renderer's routines need is reached through this record; the graph drivers get
// it too.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/console/console.h"
#include "core/display/display_records.h"
#include "core/draw/drawing.h"
#include "core/files/render_request.h"
#include "core/files/video_settings.h"
#include "core/text/stroke_font.h"
#include "core/text/text_markup.h"
#include "platform/dos_files.h"

// Page units from the eye to the page in the 3-D projection.
inline constexpr double PERSPECTIVE_DISTANCE = 56250.0;

struct Renderer {
  RenderRequest request;
  std::string home_directory;
  std::string data_directory;  // where data and colour-map files without a directory are found
  VideoSettings video;
  bool status_font_ok = false;

  // Screen geometry, from the mode in force.
  int text_cell_width = 8;  // pixels
  int text_cell_height = 14;
  int status_text_row = 24;
  double aspect = DEFAULT_ASPECT;  // the settings' aspect over (screen height / 350)
  ViewRect view;

  Console console;
  StrokeText text;
  Drawing drawing;

  // The current object. A frame, a text border or a graph's plot frame sets the line width that
  // frames, text boxes and legend boxes are drawn with (object units).
  Projection projection;
  double line_width = 0;
  BackdropBlock backdrop;
};

// The projection of a placement as this renderer draws it: rotated only when one of its view
// angles is not 0, with the renderer's perspective.
Projection projection_of(const PlacementBlock& placement);

// The abort poll of the loops that ask at every row or drawing operation: the keyboard is looked
// at on every 64th question (well under a millisecond apart), and an abort once seen is answered
// at once.
std::function<bool()> frequent_abort_poll(Renderer& renderer);

// What the text routines need of the renderer: its font, the abort poll, the status box and the
// drawing, with the object's own units placed on the page by `projection`.
TextContext renderer_text_context(Renderer& renderer, const Projection& projection);

// Shows an error in the status box and lets it stand; a newer error replaces an older one.
void show_renderer_error(Renderer& renderer, std::string_view message);

// Data-file errors are reported by the data layer (report_data_file_error in core/data).

// Sets a video mode and, in the 16-colour modes, the BIOS background 0. True when the mode is now
// in force.
bool set_renderer_video_mode(int mode);

// Opens a file the drawing cannot go on without. When it cannot be opened and `fatal` is set,
// "Error opening %s" stands and the renderer hands back to the editor; otherwise null.
DosFile open_file_or_return_to_editor(Renderer& renderer, std::string_view name, const char* mode,
                                      bool fatal);

// Replaces the renderer by the editor, resuming with "CONTINUE_GRAPH". Does not return: when the
// editor cannot be started, text mode is set, "Error reloading GRAPH.PGM" printed and the
// program ends with exit code 3.
[[noreturn]] void return_to_editor(Renderer& renderer);
