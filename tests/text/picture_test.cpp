// Stroke text through the real rasteriser: a picture of each font to look at, lines one cell
// apart that must not touch, and legends in their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/draw/draw_3d.h"
#include "core/text/text_block.h"
#include "tests/support/palette_png.h"
#include "text_fixtures.h"

namespace {

// Draws text and legends into a 640 by 480 palette image and judges the result by the pixels that
// carry a given colour. Each test opens a capture, builds a font, makes a TextContext from both
// and draws, then has ink_rows find the extent of a colour. Things to be told apart, such as two
// neighbouring lines or a box and its text, are therefore drawn in different colours. Some
// captures are also written as PNG pictures for viewing.
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// A screen-sized drawing with objects at the default size, (0, 0) at the page's top left.
void open_screen(PlotCapture& capture) {
  open_capture(capture);
  capture.projection.origin_x = 0;
  capture.projection.origin_y = 0;
  // At this size one object unit covers 18750 page units. A pixel of the 640-pixel view is 30000 /
  // 640 = 46.875 page units, so a unit is 400 pixels and a pixel 0.0025 units.
  capture.projection.size_x = capture.projection.size_y = capture.projection.size_z = 18750;
}

// Object units per pixel at the default object size on a 640-pixel view.
constexpr double UNITS_PER_PIXEL = 30000.0 / 640 / 18750;

void draw_line_at(TextContext& context, std::string_view line, double x_pixels, double y_pixels,
                  int colour) {
  // Pixel rows count downwards while object y grows upwards, hence the minus sign: row 200 is y
  // -0.5. The position given is the start of the baseline, and the cell rises from there by the
  // text height.
  TextFrame frame = upright_text_frame(x_pixels * UNITS_PER_PIXEL, -y_pixels * UNITS_PER_PIXEL,
                                       context.text.text_height);
  draw_marked_up_text(context, line, frame, colour);
}

// The extent of one colour, with both ends inclusive. The starting values lie outside the image on
// the wrong sides, so the first matching pixel replaces all four, and a bottom of -1 means the
// colour was not found.
struct InkRows {
  int top = HEIGHT;
  int bottom = -1;
  int left = WIDTH;
  int right = -1;
};
InkRows ink_rows(const std::vector<uint8_t>& pixels, uint8_t colour) {
  InkRows rows;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      // Only an exact palette index counts, so a pixel later painted in another colour no longer
      // belongs to this one.
      if (pixels[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)] != colour) continue;
      rows.top = std::min(rows.top, y);
      rows.bottom = std::max(rows.bottom, y);
      rows.left = std::min(rows.left, x);
      rows.right = std::max(rows.right, x);
    }
  }
  return rows;
}

// A graph whose curves carry these legend descriptions.
GraphPart legend_graph(int graph_type, const std::vector<const char*>& descriptions) {
  GraphPart graph;
  graph.header.graph_type = static_cast<int16_t>(graph_type);
  // The low byte sets the colour of the descriptions, 14, which the tests look for in the pixels.
  graph.header.legend_style = 0x000E;
  for (const char* description : descriptions) {
    CurveRecord curve;
    curve.legend_text = description;
    graph.curves.push_back(curve);
  }
  return graph;
}

// Draws the legend centred at (15000, 8000) with its box outlined in the border colour.
void draw_outlined_legend(TextContext& context, PlotCapture& capture, const LegendText& legend,
                          const TextBoxStyle& style) {
  // These are page units: 15000 / 46.875 puts the legend's centre at pixel column 320, the middle
  // of the view, and 8000 puts it near row 171.
  context.projection.origin_x = 15000;
  context.projection.origin_y = 8000;
  // The legend is drawn from its packed form and not from its grid, so a fault in the packing
  // would show in the picture too.
  draw_text_object(context, legend.packed, style,
                   [&](const TextBlockLayout& box, int, int colour, int16_t) {
                     // The callback strokes the box's outline itself, whatever the box style asks
                     // for, so that its edges can be found in the pixels.
                     Drawing& d = capture.drawing;
                     plot_begin(d);
                     plot_set_colour(d, colour);
                     plot_newpath(d);
                     // The corners go round the box in order, top left, top right, bottom right,
                     // bottom left; another order would cross the outline.
                     quad_path_3d(d, context.projection, {box.text_box_left, box.text_box_top, 0},
                                  {box.text_box_right, box.text_box_top, 0},
                                  {box.text_box_right, box.text_box_bottom, 0},
                                  {box.text_box_left, box.text_box_bottom, 0});
                     plot_stroke(d);
                   });
}

}  // namespace

TEST(TextPicture, EachFontWithGreekAndTheDegreeSign) {
  PlotCapture capture;
  open_screen(capture);
  const char* names[] = {"Simplex", "Modern", "Times"};
  for (int font = 0; font < STROKE_FONT_COUNT; ++font) {
    StrokeText text = built_font(font);
    TextContext context = capture_context(text, capture);
    set_text_height_points(text, 24);
    // Each font gets a band 150 pixels high with baselines at 0, 40 and 80 below its top. The
    // third font's last line is thus at 340 + 80 = 420, inside the 480 rows.
    double top = 40 + font * 150;
    draw_line_at(context, names[font] + std::string(": The quick brown fox, 25{G#}C"), 20, top, 15);
    draw_line_at(context, "{Ga} {Gb} {Gp} {Gm} {GW}   {Gabgdezhqiklmnxoprstufcyw}", 20, top + 40,
                 14);
    set_text_height_points(text, 18);
    draw_line_at(context, "x{U2}+y{L0} = r{U2}   {H6Big}   {GDFSW}   \\{braces\\}  10{U-3}", 20,
                 top + 80, 11);
  }
  std::string path = std::string(TEXT_PICTURE_DIR) + "/text_fonts.png";
  ASSERT_TRUE(write_palette_png(path, capture.pixels, WIDTH, HEIGHT)) << path;
  std::printf("picture: %s\n", path.c_str());
  // Colour 15 is the first line of each font; the Greek and markup lines, in 14 and 11, are there
  // for the eye.
  InkRows ink = ink_rows(capture.pixels, 15);
  EXPECT_LT(ink.top, ink.bottom);  // something was drawn
}

TEST(TextPicture, LinesOneCellApartDoNotTouch) {
  for (int font = 0; font < STROKE_FONT_COUNT; ++font) {
    SCOPED_TRACE(STROKE_FONT_NAMES[font]);
    for (double points : {12.0, 24.0, 30.0, 48.0}) {
      SCOPED_TRACE(points);
      // A fresh capture for each size, so that ink from an earlier round is not measured.
      PlotCapture capture;
      open_screen(capture);
      StrokeText text = built_font(font);
      set_text_height_points(text, points);
      TextContext context = capture_context(text, capture);
      // The second baseline lies exactly one text height below the first. At 0.0025 units a pixel,
      // a height of 0.1 would be 40 pixels.
      const double cell_pixels = text.text_height / UNITS_PER_PIXEL;
      // The deepest descenders above the tallest strokes, as a text block sets them.
      draw_line_at(context, "gjpqy_|(){}[]{Gm}", 20, 200, 1);
      draw_line_at(context, "|(){}[]Tdlbkh'^{GW}", 20, 200 + cell_pixels, 2);
      InkRows upper = ink_rows(capture.pixels, 1);
      InkRows lower = ink_rows(capture.pixels, 2);
      // Without these two checks a line that drew nothing would pass, as its bottom of -1 or its
      // top of 480 satisfies the comparison below.
      ASSERT_GE(upper.bottom, 0);
      ASSERT_GE(lower.bottom, 0);
      // The lines may not share even a pixel row, which is stricter than asking that no strokes
      // meet.
      EXPECT_LT(upper.bottom, lower.top);
      // The file name is fixed, so one combination is saved; otherwise each round would overwrite
      // the last.
      if (points == 30.0 && font == FONT_SIMPLEX) {
        write_palette_png(std::string(TEXT_PICTURE_DIR) + "/text_lines.png", capture.pixels, WIDTH,
                          HEIGHT);
      }
    }
  }
}

TEST(TextPicture, ALegendLineWithItsSample) {
  // A legend's first line is curve 0's sample: it must be drawn, with its description.
  PlotCapture capture;
  open_screen(capture);
  StrokeText text = built_font(FONT_SIMPLEX);
  TextContext context = capture_context(text, capture);
  int samples = 0;
  context.paint_sample = [&](const LegendSampleBox& box, LegendSampleKind, int curve) {
    // The painter must be called for curve 0 first and then curve 1, so the running count is also
    // the curve expected next.
    EXPECT_EQ(curve, samples);
    ++samples;
    Drawing& d = capture.drawing;
    plot_begin(d);
    // Colours 10 and 11 keep the samples apart from each other and from the text in 14.
    plot_set_colour(d, 10 + curve);
    double ym = (box.y1 + box.y2) / 2;
    plot_newpath(d);
    move_to_3d(d, context.projection, {box.x1, ym, 0});
    // The box is one advance wide and the sample's gap is three, so a line of 2.5 widths stops
    // half an advance short of the description.
    line_to_3d(d, context.projection, {box.x1 + 2.5 * (box.x2 - box.x1), ym, 0});
    plot_stroke(d);
  };
  LegendText legend = build_legend_text_grid(legend_graph(GRAPH_XY, {"Sine", "Cosine"}));
  draw_outlined_legend(context, capture, legend, legend.box);
  EXPECT_EQ(samples, 2);
  write_palette_png(std::string(TEXT_PICTURE_DIR) + "/text_legend.png", capture.pixels, WIDTH,
                    HEIGHT);
  EXPECT_GE(ink_rows(capture.pixels, 10).bottom, 0);  // curve 0's sample is on the screen
  EXPECT_GE(ink_rows(capture.pixels, 14).bottom, 0);  // and the descriptions
}

TEST(TextPicture, ALegendBoxHoldsItsTextOnEverySide) {
  // Barley's y hangs below the last baseline, and a superscript at a line's end reaches furthest
  // right: in every font the box takes them in.
  struct Case {
    int graph_type;
    std::vector<const char*> descriptions;
  };
  const Case cases[] = {
      {GRAPH_COLUMN, {"Oats", "Rye", "Barley"}},
      {GRAPH_XY, {"Damped wave", "Envelope e{U-t/3}"}},
  };
  for (int font = 0; font < STROKE_FONT_COUNT; ++font) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(STROKE_FONT_NAMES[font]) + " " + c.descriptions[0]);
      PlotCapture capture;
      open_screen(capture);
      StrokeText text = built_font(font);
      TextContext context = capture_context(text, capture);
      LegendText legend = build_legend_text_grid(legend_graph(c.graph_type, c.descriptions));
      constexpr int BOX_COLOUR = 15;
      // The border gets a colour of its own in place of the legend's, so that outline and text can
      // be measured apart.
      draw_outlined_legend(context, capture, legend, {legend.box.box_style, BOX_COLOUR});
      if (font == FONT_SIMPLEX) {
        // The graph type in the name keeps the two cases from overwriting each other's picture.
        write_palette_png(std::string(TEXT_PICTURE_DIR) + "/text_legend_box_" +
                              std::to_string(c.graph_type) + ".png",
                          capture.pixels, WIDTH, HEIGHT);
      }
      const InkRows box = ink_rows(capture.pixels, BOX_COLOUR);
      const InkRows ink = ink_rows(capture.pixels, 14);
      // Missing text would pass all four comparisons below, since its starting extent of 480, -1,
      // 640 and -1 meets each of them. A missing box needs no such check: no text row can be
      // greater than a top of 480.
      ASSERT_GE(ink.bottom, 0);
      // The comparisons are strict, so text that reaches the outermost row or column of the
      // outline fails.
      EXPECT_GT(ink.top, box.top);
      EXPECT_LT(ink.bottom, box.bottom);
      EXPECT_GT(ink.left, box.left);
      EXPECT_LT(ink.right, box.right);
    }
  }
}
