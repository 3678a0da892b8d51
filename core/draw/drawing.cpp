// The drawing layer's operations: each polls for an abort, writes its plot record, then changes
// the path or pen and paints the screen.
#include "core/draw/drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Feeds one sequence of drawing calls to two outputs, records for the plot file and pixels for the
// raster. Movetos and linetos gather in a bounded PathState, their pixels worked out on entry;
// stroke and fill paint that state and then empty it, and a path that fills up is stroked early.
// The pen sits in the same PathState, so one save covers both. The circle and coloured-fill
// helpers go through the public operations, which give them their abort checks and records.
constexpr std::string_view DISK_FULL = "Error writing to disk - disk full";
// Page values are kept as floats; anything beyond this is far off every view anyway.
constexpr double PAGE_LIMIT = 1e30;
// Zoom scales at which pens become thin lines and discs keep their device size.
constexpr double HIGH_MAGNIFICATION = 100.0;

// One failed write gives one message here: plot_file_record returns false only for the record
// whose flush failed, and true for the records dropped after it or while no file is open.
void write_record(Drawing& d, PlotOpcode opcode, std::initializer_list<int16_t> arguments = {}) {
  if (!plot_file_record(d.plot, opcode, arguments)) d.services.report(DISK_FULL);
}

void write_point(Drawing& d, PlotOpcode opcode, PagePoint point) {
  if (!plot_file_is_open(d.plot)) return;
  DevicePoint device = page_to_device(d.mapping.zoom, point);
  write_record(d, opcode, {device.x, device.y});
}

bool finite(PagePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The clamp precedes the narrowing because converting a double beyond float's range is undefined;
// 1e30 fits, as float reaches about 3.4e38. The pixel is taken from the clamped point too.
PathPoint make_path_point(const ScreenMapping& mapping, PagePoint p) {
  p.x = std::clamp(p.x, -PAGE_LIMIT, PAGE_LIMIT);
  p.y = std::clamp(p.y, -PAGE_LIMIT, PAGE_LIMIT);
  PixelPoint pixel = page_to_screen(mapping, p);
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<int16_t>(pixel.x),
          static_cast<int16_t>(pixel.y)};
}

int last_subpath_size(const PathState& path) {
  if (path.subpath_count == 0) return 0;
  return path.point_count - path.subpath_start[path.subpath_count - 1];
}

void stroke_and_clear(Drawing& d) {
  path_stroke_on_screen(d);
  path_clear(d.path);
}

// Closing comes before painting so that the outline and the crossings include the last edge: a
// subpath A, B, C gains A as a fourth point. The public fills differ only in the opcode they
// record.
void fill_with(Drawing& d, PlotOpcode opcode) {
  if (drawing_aborted(d)) return;
  write_record(d, opcode);
  path_close_subpath(d.path);
  path_fill_on_screen(d);
  path_clear(d.path);
}

}  // namespace

Drawing make_drawing(const ScreenMapping& mapping, Surface surface, DrawServices services) {
  Drawing drawing;
  drawing.services = std::move(services);
  drawing.mapping = mapping;
  // The page window, the raster's view and the cached circle and pen outlines all rest on this
  // mapping, and those outlines are keyed by size alone. The mapping must therefore stay fixed for
  // the life of the Drawing.
  drawing.page_window = page_window_of(mapping);
  drawing.raster = make_raster(surface, mapping.view);
  return drawing;
}

bool drawing_aborted(Drawing& d) {
  if (!d.services.poll_abort()) {
    // When the poll turns false again, the next abort counts as a new one and flushes once more.
    d.abort_seen = false;
    return false;
  }
  // The records written before the abort reach the file; nothing after it does.
  if (!d.abort_seen && !plot_file_flush(d.plot)) d.services.report(DISK_FULL);
  d.abort_seen = true;
  return true;
}

bool plot_open_file(Drawing& d, DosFile file, std::string_view name) {
  if (drawing_aborted(d)) return false;
  if (file == nullptr) {
    d.services.report("Error opening " + std::string(name));
    return false;
  }
  plot_file_attach(d.plot, std::move(file), std::string(name));
  return true;
}

bool plot_end(Drawing& d) {
  if (drawing_aborted(d)) return true;
  if (!plot_file_is_open(d.plot)) return true;
  // Read before the end record is written, so that a failure already reported during the drawing
  // does not bring another message on closing; the result is still false.
  bool failed_before = d.plot.failed;
  write_record(d, PLOT_END);
  bool written = plot_file_close(d.plot);
  if (!written && !failed_before) d.services.report(DISK_FULL);
  return written;
}

// ---- Path ------------------------------------------------------------------------------------

void path_clear(PathState& path) {
  // Zeroing the counts is enough, as entries beyond them are not read. The pen and dash phase
  // stay.
  path.point_count = 0;
  path.subpath_count = 0;
}

void path_start_subpath(Drawing& d, PagePoint point) {
  PathState& path = d.path;
  // Consecutive movetos keep only the last.
  if (last_subpath_size(path) == 1) {
    --path.point_count;
    --path.subpath_count;
  }
  // Tested after the replacement above, so a repeated moveto in the eighth subpath just takes its
  // place. A real ninth subpath has the eight before it stroked and becomes subpath 0.
  if (path.subpath_count == PATH_MAX_SUBPATHS || path.point_count == PATH_MAX_POINTS) {
    stroke_and_clear(d);
  }
  path.subpath_start[path.subpath_count++] = static_cast<int16_t>(path.point_count);
  path.points[path.point_count++] = make_path_point(d.mapping, point);
  path.dash_phase = 0;
}

void path_add_point(Drawing& d, PagePoint point) {
  PathState& path = d.path;
  if (last_subpath_size(path) == 0) return;  // a lineto without a moveto
  path.points[path.point_count++] = make_path_point(d.mapping, point);
  if (path.point_count == PATH_MAX_POINTS) {
    // A long polyline goes on from its last point without a gap.
    stroke_and_clear(d);
    path_start_subpath(d, point);
  }
}

void path_close_subpath(PathState& path) {
  if (last_subpath_size(path) < 2) return;
  const PathPoint& first = path.points[path.subpath_start[path.subpath_count - 1]];
  const PathPoint& last = path.points[path.point_count - 1];
  // Compared in pixels, not page units: ends that fall on the same pixel count as closed and gain
  // no point.
  if (first.screen_x == last.screen_x && first.screen_y == last.screen_y) return;
  if (path.point_count == PATH_MAX_POINTS) {
    path.points[path.point_count - 1] = first;
  } else {
    path.points[path.point_count++] = first;
  }
}

// ---- Operations ------------------------------------------------------------------------------

void plot_begin(Drawing& d) {
  if (drawing_aborted(d)) return;
  write_record(d, PLOT_BEGIN);
  // The values must match what PLOT_BEGIN stands for, since the record carries no arguments. This
  // reset also makes lines visible: a fresh Pen has dash mask 0, which draws no line pixels.
  d.path.pen = {.line_width = 0.0f,
                .colour = 15,
                .line_cap = CAP_BUTT,
                .line_join = JOIN_MITRE,
                .dash_mask = DASH_SOLID};
  d.path.pen_lifted = false;
  path_clear(d.path);
}

void plot_newpath(Drawing& d) {
  if (drawing_aborted(d)) return;
  write_record(d, PLOT_NEWPATH);
  path_clear(d.path);
}

void plot_moveto(Drawing& d, PagePoint point) {
  if (drawing_aborted(d)) return;
  if (!finite(point)) {
    // A point that is not a number draws nothing: the line resumes at the next good point.
    d.path.pen_lifted = true;
    return;
  }
  d.path.pen_lifted = false;
  write_point(d, PLOT_MOVETO, point);
  path_start_subpath(d, point);
}

void plot_lineto(Drawing& d, PagePoint point) {
  if (drawing_aborted(d)) return;
  if (!finite(point)) {
    d.path.pen_lifted = true;
    return;
  }
  if (d.path.pen_lifted) {
    // The break goes to both outputs. Linetos to B, a NaN point, C and D are recorded as lineto B,
    // moveto C, lineto D.
    d.path.pen_lifted = false;
    write_point(d, PLOT_MOVETO, point);
    path_start_subpath(d, point);
    return;
  }
  write_point(d, PLOT_LINETO, point);
  path_add_point(d, point);
}

void plot_closepath(Drawing& d) {
  if (drawing_aborted(d)) return;
  write_record(d, PLOT_CLOSEPATH);
  path_close_subpath(d.path);
}

void plot_stroke(Drawing& d) {
  if (drawing_aborted(d)) return;
  write_record(d, PLOT_STROKE);
  stroke_and_clear(d);
}

void plot_fill(Drawing& d) { fill_with(d, PLOT_FILL); }
void plot_fill_backdrop(Drawing& d) { fill_with(d, PLOT_FILL_BACKDROP); }
void plot_fill_glyph(Drawing& d) { fill_with(d, PLOT_FILL_GLYPH); }

void plot_gsave(Drawing& d) {
  if (drawing_aborted(d)) return;
  write_record(d, PLOT_GSAVE);
  // Copies points, pen, dash phase and the lifted flag. There is one slot, so a second gsave
  // overwrites the first; grestore leaves the slot filled and can be repeated.
  d.saved = d.path;
}

void plot_grestore(Drawing& d) {
  if (drawing_aborted(d)) return;
  write_record(d, PLOT_GRESTORE);
  d.path = d.saved;
}

void plot_set_colour(Drawing& d, int colour) {
  if (drawing_aborted(d)) return;
  auto value = static_cast<int16_t>(colour);
  write_record(d, PLOT_COLOUR, {value});
  d.path.pen.colour = value;
}

void plot_set_line_cap(Drawing& d, int cap) {
  if (drawing_aborted(d)) return;
  auto value = static_cast<int16_t>(cap);
  write_record(d, PLOT_LINE_CAP, {value});
  // On the screen only mitred wide strokes read the cap, and only CAP_SQUARE alters their ends.
  d.path.pen.line_cap = value;
}

void plot_set_line_join(Drawing& d, int join) {
  if (drawing_aborted(d)) return;
  auto value = static_cast<int16_t>(join);
  write_record(d, PLOT_LINE_JOIN, {value});
  // A wide stroke on the screen paints for joins 0 and 1 only; another value draws nothing.
  d.path.pen.line_join = value;
}

void plot_set_dash(Drawing& d, int mask) {
  if (drawing_aborted(d)) return;
  // Record and pen share the narrowed value, so they agree: a mask of 0xFFFF becomes -1, which is
  // DASH_SOLID.
  auto value = static_cast<int16_t>(mask);
  write_record(d, PLOT_DASH, {value});
  d.path.pen.dash_mask = value;
}

void plot_set_line_width(Drawing& d, double width) {
  if (drawing_aborted(d)) return;
  const ZoomState& zoom = d.mapping.zoom;
  float page_width = 0.0f;
  // A negative or non-finite width counts as the thinnest line.
  if (zoom.x_scale < HIGH_MAGNIFICATION && zoom.y_scale < HIGH_MAGNIFICATION && width > 0.0 &&
      std::isfinite(width)) {
    // Below the zoom limit a width of 0.01 gives 187.5 page units; with either scale at 100 it
    // stays 0, a hairline.
    page_width = static_cast<float>(std::min(OBJECT_TO_PAGE * width, 1e9));
  }
  write_record(d, PLOT_LINE_WIDTH, {device_length(zoom, page_width)});
  d.path.pen.line_width = page_width;
}

// Dividing by the larger scale cancels the zoom. A radius of 0.01 is 187.5 page units at zoom 1;
// with both scales at 200 it is 0.9375, which times 200 is 187.5 again.
double disc_page_radius(const Drawing& d, double radius) {
  const ZoomState& zoom = d.mapping.zoom;
  double page_radius = OBJECT_TO_PAGE * radius;
  // Only the y scale is tested here, unlike the width rule.
  if (zoom.y_scale >= HIGH_MAGNIFICATION) page_radius /= std::max(zoom.x_scale, zoom.y_scale);
  return page_radius;
}

void plot_disc(Drawing& d, PagePoint centre, double radius) {
  if (drawing_aborted(d)) return;
  double page_radius = disc_page_radius(d, radius);
  // Must come before the clamp, which would turn an infinite radius into 1e9. A radius of 0 still
  // paints the centre's pixel when that lies in the view.
  if (!finite(centre) || !std::isfinite(page_radius)) return;
  page_radius = std::clamp(page_radius, 0.0, 1e9);  // a negative size counts as 0
  DevicePoint device = page_to_device(d.mapping.zoom, centre);
  write_record(d, PLOT_DISC, {device.x, device.y, device_length(d.mapping.zoom, page_radius)});
  disc_on_screen(d, centre, page_radius);
}

namespace {

// The outline's points about the centre for the page radius, 6 to 120 segments by its size in
// pixels, the last point equal to the first.
void build_circle_table(Drawing& d, double page_radius) {
  PixelPoint far = page_to_screen(d.mapping, {page_radius, page_radius});
  PixelPoint zero = page_to_screen(d.mapping, {0.0, 0.0});
  int extent_x = std::clamp(std::abs(far.x - zero.x), 1, 20);
  int extent_y = std::clamp(std::abs(far.y - zero.y), 1, 20);
  // Extents of 5 pixels each way give 30 segments and 31 points. The upper clamp of 20 is tied to
  // circle_table's 121 entries: raising one needs the other raised.
  int n = 3 * (extent_x + extent_y);
  for (int i = 0; i <= n; ++i) {
    double angle = i * 2.0 * std::numbers::pi / n;
    d.circle_table[i] = {static_cast<float>(std::sin(angle) * page_radius),
                         static_cast<float>(std::cos(angle) * page_radius)};
  }
  d.circle_segments = n;
  d.circle_radius = page_radius;
}

PagePoint clamp_into(const PageRect& window, PagePoint p) {
  return {std::clamp(p.x, window.x_min, window.x_max), std::clamp(p.y, window.y_min, window.y_max)};
}

}  // namespace

void circle_path(Drawing& d, PagePoint centre, double radius) {
  double page_radius = disc_page_radius(d, radius);
  if (!finite(centre) || !std::isfinite(page_radius)) return;
  // The table holds offsets from the centre, so circles of one size share it wherever they stand.
  if (page_radius != d.circle_radius) build_circle_table(d, page_radius);
  plot_set_line_join(d, JOIN_ROUND);
  plot_set_dash(d, DASH_SOLID);
  const auto& table = d.circle_table;
  // Clamping flattens the outline along the window's edges instead of cutting it open. Started on
  // an empty path, its 121 points at most stay under PATH_MAX_POINTS, so it is not stroked midway.
  plot_moveto(d, clamp_into(d.page_window, {centre.x + table[0].x, centre.y + table[0].y}));
  for (int i = 1; i <= d.circle_segments; ++i) {
    plot_lineto(d, clamp_into(d.page_window, {centre.x + table[i].x, centre.y + table[i].y}));
  }
}

void fill_path_in_colour(Drawing& d, int colour) {
  // Saved first because the fill empties the path and the colour changes the pen; restoring lets
  // the caller stroke the same outline next. This takes the only save slot, replacing what an
  // earlier gsave kept.
  plot_gsave(d);
  plot_set_colour(d, colour);
  plot_fill(d);
  plot_grestore(d);
}
