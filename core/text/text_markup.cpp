// The stroke-text interpreter: glyphs in frames, markup groups, escapes and justification.
#include "core/text/text_markup.h"

#include <array>
#include <cmath>

#include "core/draw/draw_3d.h"

namespace {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }

// What an open group saved. S and V are kept in single precision, as stored displays were
// drawn with, and come back as doubles.
struct MarkupState {
  bool greek;
  float size;
  float offset;
};

// The interpreter's state while a string is read.
struct MarkupWalk {
  int colour;
  double size = 1.0;    // S: multiplies the frame for each glyph and each advance
  double offset = 0.0;  // V: in units of the up vector as passed in
  bool greek = false;
  std::array<MarkupState, MARKUP_MAX_DEPTH> stack{};
  int depth = 0;
};

// The advance of a glyph without strokes, in cells: that of "t", or one cell without a font.
double default_advance(const GlyphTable& font) {
  if (font.cell_units == 0) return 1.0;
  return static_cast<double>(font.glyphs['t'].advance) / font.cell_units;
}

void open_group(MarkupWalk& walk, uint8_t letter, std::string_view rest, size_t& at) {
  walk.stack[static_cast<size_t>(walk.depth++)] = {walk.greek, static_cast<float>(walk.size),
                                                   static_cast<float>(walk.offset)};
  switch (letter) {
    case 'U':
    case 'u':
      walk.offset += 0.5 * walk.size;
      walk.size *= 0.667;
      break;
    case 'L':
    case 'l':
      walk.offset -= 0.5 * walk.size;
      walk.size *= 0.667;
      break;
    case 'G':
    case 'g':
      walk.greek = true;
      break;
    case 'H':
    case 'h':
      // The digit sets the size outright, not relative to the enclosing group.
      if (at < rest.size()) {
        walk.size = (static_cast<uint8_t>(rest[at++]) - 48) / 3.0;
      } else {
        walk.size = 1.0;
      }
      break;
    default:
      break;  // a group that changes nothing
  }
}

void close_group(MarkupWalk& walk) {
  const MarkupState& saved = walk.stack[static_cast<size_t>(--walk.depth)];
  walk.greek = saved.greek;
  walk.size = saved.size;
  walk.offset = saved.offset;
}

}  // namespace

void draw_glyph_strokes(const TextContext& context, const Glyph& glyph, const TextFrame& frame,
                        int colour) {
  if (context.drawing == nullptr || context.poll_abort()) return;
  const int cell = context.text.font.cell_units;
  Drawing& drawing = *context.drawing;
  const Vec3 b = frame.baseline - frame.origin;
  const Vec3 u = frame.up - frame.origin;

  plot_gsave(drawing);
  plot_set_colour(drawing, colour);
  plot_set_line_width(drawing, 0.0);
  plot_set_line_cap(drawing, CAP_ROUND);
  plot_set_line_join(drawing, JOIN_ROUND);
  plot_set_dash(drawing, DASH_SOLID);
  for (size_t s = 0; s < glyph.ops.size(); ++s) {
    const uint8_t op_byte = glyph.ops[s];
    const int op = op_byte & GLYPH_OP_MASK;
    if (op == GLYPH_MOVE || op == GLYPH_LINE) {
      if (cell == 0) continue;  // a font without a cell has no points
      double along = static_cast<double>(glyph.left_bearing + glyph.xs[s]) / cell;
      double above = static_cast<double>(cell - glyph_element_y(op_byte, glyph.ys[s])) / cell;
      Vec3 point = frame.origin + along * b + above * u;
      if (op == GLYPH_MOVE) {
        move_to_3d(drawing, context.projection, point);
      } else {
        line_to_3d(drawing, context.projection, point);
      }
      continue;
    }
    switch (op) {
      case GLYPH_STROKE:
        plot_stroke(drawing);
        break;
      case GLYPH_FILL:
        plot_fill_glyph(drawing);
        break;
      case GLYPH_NEWPATH:
        plot_newpath(drawing);
        break;
      case GLYPH_CLOSEPATH:
        plot_closepath(drawing);
        break;
      default:
        break;  // not an op of the format
    }
  }
  plot_grestore(drawing);
}

void walk_marked_up_text(const TextContext& context, std::string_view text, TextFrame& frame,
                         int colour, FrameEnd end) {
  if (context.poll_abort()) return;
  const GlyphTable& font = context.text.font;
  const Vec3 start = frame.origin;
  const Vec3 b = frame.baseline - frame.origin;
  const Vec3 u = frame.up - frame.origin;
  const double w = default_advance(font);
  const bool drawing = colour != MEASURE_ONLY;

  MarkupWalk walk{colour};
  Vec3 pen = start;
  Vec3 last_cell_end = frame.baseline;
  size_t at = 0;
  while (at < text.size()) {
    uint8_t c = static_cast<uint8_t>(text[at++]);
    if (c == MARKUP_ESC) {
      if (at >= text.size()) break;
      uint8_t code = static_cast<uint8_t>(text[at++]);
      if (code == ESC_COLOUR) {
        if (at >= text.size()) break;
        walk.colour = static_cast<uint8_t>(text[at++]) - 1;
      } else if (code == ESC_LINE_SAMPLE || code == ESC_FILL_SAMPLE) {
        if (at >= text.size()) break;
        int byte = static_cast<uint8_t>(text[at++]);
        int curve = byte < 128 ? byte : byte - 256;  // the curve byte is signed
        if (drawing && context.paint_sample) {
          LegendSampleBox box{pen.x, pen.y + 0.1 * u.y, pen.x + walk.size * w * b.x,
                              pen.y + 0.9 * u.y};
          context.paint_sample(box, static_cast<LegendSampleKind>(code), curve);
        }
        pen = pen + (3.0 * walk.size * w) * b;
      }
      continue;
    }
    if (c == '}' && walk.depth > 0) {
      close_group(walk);
      continue;
    }
    if (c == '{' && at < text.size()) {
      uint8_t letter = static_cast<uint8_t>(text[at++]);
      if (walk.depth == MARKUP_MAX_DEPTH) {
        context.show_error(MARKUP_TOO_DEEP);
      } else {
        open_group(walk, letter, text, at);
      }
      continue;
    }
    if (c == '\\') {
      if (at >= text.size()) break;
      c = static_cast<uint8_t>(text[at++]);
    }
    // A Greek code beyond the table has no glyph: it advances as a blank.
    int code = c + (walk.greek ? 128 : 0);
    static const Glyph NO_GLYPH{};
    const Glyph& glyph = code < GLYPH_CODES ? font.glyphs[static_cast<size_t>(code)] : NO_GLYPH;
    TextFrame cell{pen, pen + walk.size * b, pen + walk.size * u};
    last_cell_end = cell.baseline;
    if (drawing) {
      Vec3 lift = walk.offset * u;
      draw_glyph_strokes(context, glyph, {cell.origin + lift, cell.baseline + lift, cell.up + lift},
                         walk.colour);
    }
    double advance = (font.cell_units != 0 && !glyph.ops.empty())
                         ? static_cast<double>(glyph.advance) / font.cell_units
                         : w;
    pen = pen + (walk.size * advance) * b;
  }

  frame.origin = start;
  if (end == FRAME_END_AT_PEN) {
    frame.baseline = pen;
    frame.up = pen + u;
  } else {
    frame.baseline = last_cell_end;
    frame.up = pen;
  }
}

Vec3 measure_text_end(const TextContext& context, std::string_view text, const TextFrame& frame) {
  TextFrame copy = frame;
  walk_marked_up_text(context, text, copy, MEASURE_ONLY, FRAME_END_AT_PEN);
  return copy.baseline;
}

void place_text_justified(const TextContext& context, std::string_view text, TextFrame& frame,
                          int justify) {
  double factor = 0.0;
  if (justify == STRING_JUSTIFY_CENTRE) factor = -0.5;
  if (justify == STRING_JUSTIFY_RIGHT) factor = -1.0;
  if (factor == 0.0) return;
  TextFrame copy = frame;
  walk_marked_up_text(context, text, copy, MEASURE_ONLY, FRAME_END_AT_PEN);
  const Vec3 shift = factor * (copy.baseline - copy.origin);
  frame.origin = frame.origin + shift;
  frame.baseline = frame.baseline + shift;
  frame.up = frame.up + shift;
}

void fill_text_background_box(const TextContext& context, std::string_view text,
                              const TextFrame& frame, double margin) {
  if (context.drawing == nullptr) return;
  // The box lies in the frame's own plane, so that a text standing in a 3-D graph is blanked
  // where it stands.
  TextFrame box = frame;
  walk_marked_up_text(context, text, box, MEASURE_ONLY, FRAME_END_AT_PEN);
  Vec3 o = box.origin;
  Vec3 p1 = box.baseline;
  Vec3 p2 = box.up;
  Vec3 c = o + (p2 - p1);

  // The margin goes along the string and across it, whichever way the frame is turned: each
  // corner moves outwards by the margin along both unit vectors of the box.
  Vec3 b = p1 - o;
  Vec3 u = p2 - p1;
  double lb = std::hypot(b.x, b.y, b.z);
  double lu = std::hypot(u.x, u.y, u.z);
  Vec3 along{};
  Vec3 across{};
  if (lb != 0.0 && lu != 0.0) {
    along = (margin / lb) * b;
    across = (margin / lu) * u;
  }
  o = o - along - across;
  p1 = p1 + along - across;
  p2 = p2 + along + across;
  c = c - along + across;

  Drawing& drawing = *context.drawing;
  plot_newpath(drawing);
  move_to_3d(drawing, context.projection, o);
  line_to_3d(drawing, context.projection, p1);
  line_to_3d(drawing, context.projection, p2);
  line_to_3d(drawing, context.projection, c);
  fill_path_in_colour(drawing, 0);
}
