// The drawing layer: a current path of straight segments built with moveto, lineto and
// closepath, painted with stroke or fill, and a current pen with one save slot, in the manner of
// a page-description language.
//
// Each operation first polls for the abort key; once the user has pressed Esc every operation
// returns at once, writing nothing and drawing nothing. Otherwise it appends its record to the
// plot file (when plot output is on), then applies itself to the screen. Callers work in page
// coordinates; a point is converted to device units for the plot file and to pixels for the
// screen when it is added to the path.
//
// A program makes one Drawing for its run:
//   Drawing drawing = make_drawing(make_screen_mapping(request.view, request.zoom, aspect),
//                                  screen_surface(), console_draw_services(console));
//   if (!plot_open(drawing, request.plot_output, request.plot_file)) ...;
//   ... plot_begin, plot_moveto, plot_lineto, plot_stroke ...
//   plot_end(drawing);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/draw/geometry.h"
#include "core/draw/plot_file.h"
#include "core/draw/raster.h"
#include "core/draw/transforms.h"

// The screen path holds at most this much; a longer polyline is stroked in pieces, each
// beginning at the last point of the piece before. The plot file gets every point.
inline constexpr int PATH_MAX_POINTS = 150;
inline constexpr int PATH_MAX_SUBPATHS = 8;

// Pen widths and disc radii come in object units; this makes them page units.
inline constexpr double OBJECT_TO_PAGE = 18750.0;

enum LineCap : int16_t {
  CAP_BUTT = 0,
  CAP_ROUND = 1,
  CAP_SQUARE = 2,
};

enum LineJoin : int16_t {
  JOIN_MITRE = 0,
  JOIN_ROUND = 1,
};

inline constexpr int16_t DASH_SOLID = -1;

struct Pen {
  float line_width = 0.0f;  // page units; 0 draws one-pixel lines
  int16_t colour = 0;       // display colour 0..15
  int16_t line_cap = CAP_BUTT;
  int16_t line_join = JOIN_MITRE;
  int16_t dash_mask = 0;  // 16-bit pattern, -1 solid
};

struct PathPoint {
  float page_x;  // page units, single precision
  float page_y;
  int16_t screen_x;  // pixels, converted when the point was added
  int16_t screen_y;
};

// The path and the pen: what gsave copies and grestore brings back.
struct PathState {
  int point_count = 0;
  int subpath_count = 0;
  std::array<int16_t, PATH_MAX_SUBPATHS> subpath_start{};  // index of each subpath's first point
  int dash_phase = 0;  // position in the dash pattern of the next screen line, pixels
  std::array<PathPoint, PATH_MAX_POINTS> points{};
  Pen pen;
  // A non-finite point lifted the pen: the next lineto starts a new subpath instead.
  bool pen_lifted = false;
};

// What the layer asks of the program around it.
struct DrawServices {
  // True once the user has pressed Esc; stays true until a wait for an event clears it.
  std::function<bool()> poll_abort = [] { return false; };
  // Shows a message in the status box and marks it as standing.
  std::function<void(std::string_view)> report = [](std::string_view) {};
};

// Everything one drawing works with. The renderer makes one for its run.
struct Drawing {
  DrawServices services;
  ScreenMapping mapping;
  PageRect page_window{};  // the page rectangle the view covers
  PathState path;
  PathState saved;  // the single save slot
  PlotFile plot;
  Raster raster;
  bool abort_seen = false;

  // The circle outline for the last radius used.
  double circle_radius = -1.0;
  int circle_segments = 0;
  std::array<PagePoint, 121> circle_table{};
};

Drawing make_drawing(const ScreenMapping& mapping, Surface surface, DrawServices services);

// Polls for the abort key: true when the operation must do nothing.
bool drawing_aborted(Drawing& drawing);

// Creates the plot file under its DOS name when plot output is wanted. True when plot output is
// off or the file was created; false after an abort or when it cannot be created ("Error
// opening %s" is reported).
bool plot_open(Drawing& drawing, bool plot_output, std::string_view dos_name);
// The same with a file the caller opened (tests, other sinks).
bool plot_open_file(Drawing& drawing, DosFile file, std::string_view name);

void plot_begin(Drawing& drawing);
void plot_newpath(Drawing& drawing);
void plot_moveto(Drawing& drawing, PagePoint point);
void plot_lineto(Drawing& drawing, PagePoint point);
void plot_closepath(Drawing& drawing);
void plot_stroke(Drawing& drawing);
void plot_fill(Drawing& drawing);
void plot_fill_backdrop(Drawing& drawing);
void plot_fill_glyph(Drawing& drawing);
void plot_gsave(Drawing& drawing);
void plot_grestore(Drawing& drawing);
void plot_set_colour(Drawing& drawing, int colour);
void plot_set_line_cap(Drawing& drawing, int cap);
void plot_set_line_join(Drawing& drawing, int join);
void plot_set_dash(Drawing& drawing, int mask);
// w in object units.
void plot_set_line_width(Drawing& drawing, double width);
// A filled disc in the current colour; the path is not touched. r in object units.
void plot_disc(Drawing& drawing, PagePoint centre, double radius);
// Builds a circle outline as the current path, each point clamped into the page window; sets
// join 1 and a solid dash, which stay. r in object units.
void circle_path(Drawing& drawing, PagePoint centre, double radius);
// Fills the path in colour c and leaves the path and pen as they were.
void fill_path_in_colour(Drawing& drawing, int colour);
// Writes the end record and closes the plot file. False when a write failed.
bool plot_end(Drawing& drawing);

// The page radius of a disc or circle of r object units at the current zoom.
double disc_page_radius(const Drawing& drawing, double radius);

// The path operations the layer is built of.
void path_clear(PathState& path);
void path_start_subpath(Drawing& drawing, PagePoint point);
void path_add_point(Drawing& drawing, PagePoint point);
void path_close_subpath(PathState& path);
