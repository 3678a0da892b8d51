// Text blocks: measuring a block of lines, drawing a text object in its box, drawing an axis
// title on a plane in space, and building a graph's legend as a block.
//
// A block is centred on its object's origin with local y up. Line i has its baseline i + 1 line
// heights and half a descent below the box's top, so empty lines keep their place; the box
// reaches a descent and a half below the last baseline, so that descenders stay inside it.
#pragma once

#include <functional>
#include <optional>

#include "core/display/display_records.h"
#include "core/text/text_grid.h"
#include "core/text/text_markup.h"

// The extents of a measured block, in object units.
struct TextBlockLayout {
  double text_box_left = 0.0;
  double text_box_right = 0.0;
  double text_box_top = 0.0;
  double text_box_bottom = 0.0;
};

// How wide a line measures: the renderer's lines end at the pen after the last character, the
// editor's at the far end of the last character's cell, which is a little wider.
enum LineWidthRule {
  WIDTH_TO_PEN,
  WIDTH_TO_LAST_CELL,
};

// The width of one marked-up line at the context's text height.
double measure_line_width(const TextContext& context, std::string_view line, LineWidthRule rule);

// The block's extents at the context's text height, or nothing when no line has a width.
std::optional<TextBlockLayout> measure_text_block(const TextContext& context, const TextGrid& grid,
                                                  LineWidthRule rule);

// The box of a text object: border type in the low byte of the style, background colour in the
// high byte.
struct TextBoxStyle {
  int16_t box_style = 0;  // BoxStyle
  int border_colour = 15;
};

// Draws the box of a text object or legend: the renderer's frame drawing, over the rectangle
// (left, top) to (right, bottom) with the border type, border colour and a FillWord.
using TextBoxPainter = std::function<void(const TextBlockLayout& box, int border_type,
                                          int border_colour, int16_t fill_word)>;

// Draws a text object or legend in its own coordinates (the context's projection places them):
// the box, always filled, then each line in its cell colours. It sets the text height to 30
// points: a text object is laid out at that height and sized on the page by its placement. An
// empty block draws nothing, not even its box.
void draw_text_object(TextContext& context, const PackedText& packed, const TextBoxStyle& style,
                      const TextBoxPainter& paint_box);

// Draws a block on the plane through A, B and C: centred on the line A-B, up towards C, standing
// on the line (above) or hanging from it. faces_away tells whether a line's frame is seen from
// behind; such lines are mirrored so that they read from the viewer's side. Uses the context's
// text height; the projection's sizes keep the text's proportions on an unequal object.
using PlaneFacingTest = std::function<bool(const TextFrame& frame)>;
void draw_text_block_3d(const TextContext& context, const PackedText& packed, Vec3 a, Vec3 b,
                        Vec3 c, bool above, const PlaneFacingTest& faces_away);

// A graph's legend as a text block: one left-justified line per described curve, at most 10,
// each a sample (ESC, 3 for bar, column and pie graphs and 2 otherwise, the curve number) and the
// description in the legend colour. A pie graph has no legend lines. The renderer draws the
// samples flat: it resets the current curve's data projection before it draws the legend.
struct LegendText {
  int line_count = 0;
  TextGrid grid;
  PackedText packed;  // the grid encoded; only when line_count is not 0
  TextBoxStyle box;   // the graph's legend box and colour
};
LegendText build_legend_text_grid(const GraphPart& graph);

// ---- Legend samples: what the renderer's sample painter draws for ESC 2 and ESC 3 ----------

// The curve a sample names, or null when the graph has no such curve: a sample never reads
// outside the graph's curve records.
const CurveRecord* legend_sample_curve(const GraphPart& graph, int curve);

// A fill sample's pattern by the graph's fill mode (bar_fill, or pie_fill for a pie): solid (2)
// gives 99, pattern (1) gives curve mod 6 + 1, so that the seventh curve starts again at 1, and
// blank gives 0.
inline constexpr int LEGEND_FILL_PATTERN_MODE = 1;
inline constexpr int LEGEND_FILL_SOLID_MODE = 2;
inline constexpr int SOLID_FILL_PATTERN = 99;
int legend_fill_pattern(int fill_mode, int curve);

// A line sample: a line 2.5 box widths long through the box's middle, with the curve's symbol
// at its midpoint. It is stroked with the curve's width, colour and texture, cap 2 and join 0.
struct LineSampleGeometry {
  Vec3 from;
  Vec3 to;
  Vec3 symbol;
};
LineSampleGeometry line_sample_geometry(const LegendSampleBox& box);
