// Colours stored in a display are display colours and are drawn as they stand.
#include "renderer/page_objects.h"

#include <algorithm>

#include "core/draw/draw_3d.h"
#include "core/text/text_block.h"
#include "platform/graphics.h"
#include "renderer/graph_drivers.h"

namespace {

// Frame boxes: the second outline of a double box and the shadow lie this far out (local units).
constexpr double BOX_OFFSET = 0.01;

// Arrows (local units).
constexpr double SHAFT_HALF_WIDTH = 0.001;
constexpr double HEAD_HALF_WIDTH = 0.015;
constexpr double HEAD_LENGTH = 0.02;

// The bevel of a backdrop keeps its width on the screen under zoom: page units per inch at
// zoom 1, and tenths of a point per inch.
constexpr double PAGE_UNITS_PER_INCH = 3000.0;
constexpr double POINT_TENTHS_PER_INCH = 720.0;

bool aborted(Renderer& r) { return poll_abort_key(r.console) == EV_ESC; }

void page_path(Drawing& d, std::initializer_list<PagePoint> points) {
  bool first = true;
  for (PagePoint p : points) {
    if (first) {
      plot_moveto(d, p);
    } else {
      plot_lineto(d, p);
    }
    first = false;
  }
  plot_closepath(d);
}

void box_path(Renderer& r, double x1, double y1, double x2, double y2) {
  quad_path_3d(r.drawing, r.projection, {x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0});
}

// A line in the curve's pen, 2.5 sample widths long, with the curve's symbol at its middle.
void draw_legend_line_sample(Renderer& r, const GraphPart& graph, const CurveRecord& curve,
                             const LegendSampleBox& box) {
  Drawing& d = r.drawing;
  plot_begin(d);
  plot_set_line_width(d, curve.curve_line_width);
  plot_set_colour(d, curve.primary_colour);
  plot_set_dash(d, curve.curve_line_texture);
  plot_set_line_cap(d, CAP_SQUARE);
  plot_set_line_join(d, JOIN_MITRE);
  plot_newpath(d);
  LineSampleGeometry line = line_sample_geometry(box);
  move_to_3d(d, r.projection, line.from);
  line_to_3d(d, r.projection, line.to);
  plot_stroke(d);
  draw_legend_symbol(r, graph, curve, line.symbol);
}

TextContext text_context(Renderer& r, const GraphPart* graph) {
  TextContext context = renderer_text_context(r, r.projection);
  if (graph != nullptr) {
    context.paint_sample = [&r, graph](const LegendSampleBox& box, LegendSampleKind kind,
                                       int curve) {
      // Samples name curves of this graph only; any other number draws nothing.
      const CurveRecord* record = legend_sample_curve(*graph, curve);
      if (record == nullptr) return;
      if (kind == SAMPLE_FILL) {
        draw_legend_fill_sample(r, *graph, curve, box);
      } else {
        draw_legend_line_sample(r, *graph, *record, box);
      }
    };
  }
  return context;
}

void draw_text_block(Renderer& r, const PackedText& packed, const TextBoxStyle& style,
                     const GraphPart* graph) {
  TextContext context = text_context(r, graph);
  draw_text_object(context, packed, style,
                   [&r](const TextBlockLayout& box, int border_type, int colour, int16_t fill) {
                     draw_frame_box(r, box.text_box_left, box.text_box_top, box.text_box_right,
                                    box.text_box_bottom, border_type, colour, DASH_SOLID, fill);
                   });
}

}  // namespace

void clear_viewport(const Renderer& r) {
  MouseHidden hidden{r.console};
  int saved_colour = current_colour();
  set_fill_mask(std::nullopt);
  set_colour(0);
  draw_rectangle(SHAPE_FILL, r.view.x1, r.view.y1, r.view.x2, r.view.y2);
  set_colour(saved_colour);
}

void draw_backdrop(Renderer& r, const BackdropBlock& b) {
  if (aborted(r) || b.backdrop_on == 0) return;
  const ZoomState& zoom = r.drawing.mapping.zoom;
  const PageRect& w = r.drawing.page_window;
  double inches = b.edge_width / POINT_TENTHS_PER_INCH;
  // A bevel wider than half the page, or a negative one, would draw its faces crossed.
  double dx = std::clamp(inches * PAGE_UNITS_PER_INCH / zoom.x_scale, 0.0, (w.x_max - w.x_min) / 2);
  double dy = std::clamp(inches * PAGE_UNITS_PER_INCH / zoom.y_scale, 0.0, (w.y_max - w.y_min) / 2);
  show_status_message(r.console, "Drawing backdrop...");

  // Alone, the backdrop goes under the picture already on the screen: the picture is kept and
  // put back over it by exclusive or.
  bool keep_picture = r.request.single_object != 0;
  SavedRect picture;
  if (keep_picture) {
    MouseHidden hidden{r.console};
    picture = save_screen_rect(r.drawing.raster, r.view.x1, r.view.y1, r.view.x2, r.view.y2);
  }
  clear_viewport(r);
  Drawing& d = r.drawing;
  plot_begin(d);

  double xl = w.x_min, yt = w.y_min, xr = w.x_max, yb = w.y_max;
  if (b.edge_type == EDGE_NONE) {
    plot_set_colour(d, b.backdrop_colour);
    page_path(d, {{xl, yt}, {xr, yt}, {xr, yb}, {xl, yb}});
    plot_fill_backdrop(d);
  } else if (b.edge_type == EDGE_RAISED || b.edge_type == EDGE_LIGHTED) {
    plot_set_colour(d, b.backdrop_colour);
    page_path(d, {{xl + dx, yt + dy}, {xr - dx, yt + dy}, {xr - dx, yb - dy}, {xl + dx, yb - dy}});
    plot_fill_backdrop(d);

    // The top and left bevel catches the light: white when lighted.
    plot_set_colour(d, b.edge_type == EDGE_LIGHTED ? 15 : b.edge_colour);
    page_path(
        d,
        {{xl, yt}, {xr, yt}, {xr - dx, yt + dy}, {xl + dx, yt + dy}, {xl + dx, yb - dy}, {xl, yb}});
    plot_gsave(d);
    plot_fill(d);
    plot_grestore(d);
    plot_moveto(d, {xl, yt});
    plot_lineto(d, {xl + dx, yt + dy});
    plot_set_colour(d, 0);
    plot_stroke(d);

    plot_set_colour(d, b.edge_colour);
    page_path(
        d,
        {{xr, yb}, {xr, yt}, {xr - dx, yt + dy}, {xr - dx, yb - dy}, {xl + dx, yb - dy}, {xl, yb}});
    plot_gsave(d);
    plot_fill(d);
    plot_grestore(d);
    plot_moveto(d, {xr, yb});
    plot_lineto(d, {xr - dx, yb - dy});
    plot_set_colour(d, 0);
    plot_stroke(d);
  }

  if (keep_picture) {
    MouseHidden hidden{r.console};
    restore_screen_rect(d.raster, picture, PUT_XOR);
  }
}

void draw_frame_box(Renderer& r, double x1, double y1, double x2, double y2, int border_type,
                    int colour, int dash_mask, int16_t fill_word) {
  Drawing& d = r.drawing;
  constexpr double o = BOX_OFFSET;
  plot_begin(d);
  plot_set_colour(d, colour);
  plot_set_line_width(d, r.line_width);
  plot_set_dash(d, dash_mask);
  plot_set_line_cap(d, CAP_SQUARE);
  plot_set_line_join(d, JOIN_MITRE);
  switch (border_type) {
    case BORDER_SINGLE:
      box_path(r, x1, y1, x2, y2);
      if (is_filled(fill_word)) fill_path_in_colour(d, fill_colour(fill_word));
      plot_stroke(d);
      break;
    case BORDER_DOUBLE:
      box_path(r, x1 - o, y1 + o, x2 + o, y2 - o);
      if (is_filled(fill_word)) fill_path_in_colour(d, fill_colour(fill_word));
      plot_stroke(d);
      box_path(r, x1, y1, x2, y2);
      plot_stroke(d);
      break;
    case BORDER_SHADOW:
      // The shadow is the box moved right and down; the box, always filled, covers it.
      quad_path_3d(d, r.projection, {x1 + o, y1 - o, 0}, {x1 + o, y2 - o, 0}, {x2 + o, y2 - o, 0},
                   {x2 + o, y1 - o, 0});
      fill_path_in_colour(d, colour);
      plot_stroke(d);
      box_path(r, x1, y1, x2, y2);
      fill_path_in_colour(d, fill_colour(fill_word));
      plot_stroke(d);
      break;
    default:
      break;
  }
}

void draw_frame(Renderer& r, const FramePart& f) {
  if (f.frame_type == BORDER_NONE || aborted(r)) return;
  show_status_message(r.console, "Drawing frame...");
  // Corner 1 is the lower left; the box takes the upper left first.
  draw_frame_box(r, f.corner_1_x, f.corner_2_y, f.corner_2_x, f.corner_1_y, f.frame_type,
                 f.frame_colour, f.frame_texture, f.frame_fill);
}

void draw_arrow(Renderer& r, const ArrowPart& arrow) {
  if (aborted(r)) return;
  show_status_message(r.console, "Drawing arrow...");
  bool pointed = arrow.arrow_type == ARROW_POINTED;
  double s = SHAFT_HALF_WIDTH;
  double h = pointed ? HEAD_HALF_WIDTH : SHAFT_HALF_WIDTH;
  double length = pointed ? HEAD_LENGTH : 0;
  // Along local x at y = 0: the direction lies in the placement.
  double a = arrow.head_x, b = arrow.tail_x;
  Drawing& d = r.drawing;
  plot_begin(d);
  plot_set_colour(d, arrow.arrow_colour);
  const Vec3 outline[] = {{b, 0, 0}, {b, -s, 0},         {a + length, -s, 0}, {a + length, -h, 0},
                          {a, 0, 0}, {a + length, h, 0}, {a + length, s, 0},  {b, s, 0}};
  move_to_3d(d, r.projection, outline[0]);
  for (size_t i = 1; i < std::size(outline); ++i) line_to_3d(d, r.projection, outline[i]);
  plot_closepath(d);
  plot_gsave(d);
  plot_fill(d);
  plot_grestore(d);
  plot_stroke(d);
}

void draw_text_part(Renderer& r, const TextPart& text) {
  WidthColour border = decode_width_colour(text.text_border);
  r.line_width = border.width;
  draw_text_block(r, text.text, {.box_style = text.text_box, .border_colour = border.colour},
                  nullptr);
}

void draw_graph(Renderer& r, const GraphPart& graph) {
  if (aborted(r)) return;
  show_status_message(r.console, "Drawing graph...");
  draw_graph_object(r, graph);
  draw_legend(r, graph);
}

void draw_legend(Renderer& r, const GraphPart& graph) {
  if (decode_width_colour(graph.header.legend_style).colour == 0) return;
  LegendText legend = build_legend_text_grid(graph);
  if (legend.line_count == 0) return;
  Projection graph_projection = r.projection;
  r.projection = projection_of(graph.legend_placement);
  draw_text_block(r, legend.packed, legend.box, &graph);
  r.projection = graph_projection;
}
