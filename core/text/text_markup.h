// Marked-up stroke text: drawing one glyph in a text frame, the interpreter that walks a string
// with its markup codes, and the justification of a string.
//
// Markup inside any drawn string:
//   {U ... }  superscript: raised by half a character, at 0.667 of the size
//   {L ... }  subscript: lowered by half a character, at 0.667 of the size
//   {G ... }  Greek: 128 is added to every code ({Ga} alpha, {Gm} mu, {G#} the degree sign)
//   {Hd ... } height: d = 1..9 sets the size to d/3 of the full height
//   \c        c as a plain character
//   ESC 1 k   colour k - 1;  ESC 2 n, ESC 3 n  the legend sample (line, fill) of curve n
// Groups nest at most 9 deep. Strings carry their length: a zero byte is the curve number of
// the first curve, not an end.
//
// Measuring reuses drawing: the colour -1 moves the pen exactly as drawing does and draws
// nothing, so a measured string and a drawn one end at the same point.
#pragma once

#include <functional>
#include <string_view>

#include "core/draw/drawing.h"
#include "core/draw/geometry.h"
#include "core/draw/transforms.h"
#include "core/text/markup_codes.h"
#include "core/text/stroke_font.h"

// The frame a string is drawn in: the origin O, the baseline point P1 and the up point P2, in an
// object's own units. One glyph cell spans O..P1 along the baseline and O..P2 upwards.
struct TextFrame {
  Vec3 origin;
  Vec3 baseline;
  Vec3 up;
};

// An upright frame for one cell of height h at (x, y) in the plane z = 0.
inline TextFrame upright_text_frame(double x, double y, double h) {
  return {{x, y, 0.0}, {x + h, y, 0.0}, {x, y + h, 0.0}};
}

inline constexpr int MEASURE_ONLY = -1;  // the colour that measures

// The rectangle a legend sample fills, in the frame's plane (z = 0), and what it shows.
struct LegendSampleBox {
  double x1;
  double y1;
  double x2;
  double y2;
};
enum LegendSampleKind : int {
  SAMPLE_LINE = 2,  // a line with the curve's symbol at its middle
  SAMPLE_FILL = 3,  // a box filled as the curve's bars
};
// The renderer's legend drawing supplies this; curve is the sample's signed curve number.
using LegendSamplePainter =
    std::function<void(const LegendSampleBox& box, LegendSampleKind kind, int curve)>;

// Where the text goes and what it may ask of the program around it. A program that only
// measures (the editor) leaves `drawing` null.
struct TextContext {
  StrokeText& text;  // read by every routine; only draw_text_object sets its height
  std::function<bool()> poll_abort = [] { return false; };  // true once Esc was pressed
  TextMessageSink show_error = [](std::string_view) {};     // shows a message and lets it stand
  TextMessageSink show_status = [](std::string_view) {};    // a progress text
  LegendSamplePainter paint_sample;                         // empty: a sample leaves only its gap
  Drawing* drawing = nullptr;
  Projection projection;  // the object's own units to the page
};

// Where a measure leaves the frame's P1 and P2 at the end of the string.
enum FrameEnd {
  // The renderer: P1 the pen after the last character, P2 = P1 + the up vector.
  FRAME_END_AT_PEN,
  // The editor: P1 the far end of the last character's cell (as passed in when the string holds
  // no character), P2 the pen.
  FRAME_END_AT_LAST_CELL,
};

// Draws one glyph in the frame, which the caller has scaled for it: one cell of the font onto
// O..P1 and O..P2. Thin, round-capped, solid strokes in the colour; the pen and path are saved
// around the glyph, so a path the glyph leaves unpainted is dropped.
void draw_glyph_strokes(const TextContext& context, const Glyph& glyph, const TextFrame& frame,
                        int colour);

// Draws (or, with colour -1, measures) a marked-up string. On return O is unchanged and P1 and
// P2 are as `end` says. With an abort pending nothing happens and the frame stays as it was.
void walk_marked_up_text(const TextContext& context, std::string_view text, TextFrame& frame,
                         int colour, FrameEnd end);

inline void draw_marked_up_text(const TextContext& context, std::string_view text, TextFrame& frame,
                                int colour) {
  walk_marked_up_text(context, text, frame, colour, FRAME_END_AT_PEN);
}

// The pen after the string drawn from the frame's origin: what a measure leaves in P1.
Vec3 measure_text_end(const TextContext& context, std::string_view text, const TextFrame& frame);

// How a string stands on its origin.
enum StringJustify : int {
  STRING_JUSTIFY_LEFT = -1,
  STRING_JUSTIFY_CENTRE = 0,
  STRING_JUSTIFY_RIGHT = 1,
};

// Moves the frame so that the string starts at, centres on or ends at its origin. Left leaves
// the frame as it is; codes other than the three are taken as left.
void place_text_justified(const TextContext& context, std::string_view text, TextFrame& frame,
                          int justify);

// Fills the rectangle behind the string, grown by the margin (frame units) on every side, in
// colour 0 in the frame's own plane. The frame is not changed.
void fill_text_background_box(const TextContext& context, std::string_view text,
                              const TextFrame& frame, double margin);

// The message for a group nested too deep.
inline constexpr std::string_view MARKUP_TOO_DEEP = "Character format stack level exceeded";
inline constexpr int MARKUP_MAX_DEPTH = 9;
