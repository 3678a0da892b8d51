// Drawing the objects of a page: the backdrop, frames, arrows, text objects, and a graph with its
// legend. Each routine draws through the drawing layer, so it reaches the screen and, when asked,
// the plot file. Objects are drawn in their own units through the current projection; the
// backdrop is drawn in page units over the whole view.
#pragma once

#include "core/display/display_records.h"
#include "renderer/renderer.h"

// Fills the view with colour 0 through the graphics library, so nothing of it reaches the plot
// file.
void clear_viewport(const Renderer& renderer);

void draw_backdrop(Renderer& renderer, const BackdropBlock& backdrop);

// The box of frames, text boxes and legend boxes: (x1, y1) the upper left and (x2, y2) the lower
// right corner in local units (local y grows upward, so y1 > y2), drawn with the current line
// width.
void draw_frame_box(Renderer& renderer, double x1, double y1, double x2, double y2, int border_type,
                    int colour, int dash_mask, int16_t fill_word);

void draw_frame(Renderer& renderer, const FramePart& frame);
void draw_arrow(Renderer& renderer, const ArrowPart& arrow);
void draw_text_part(Renderer& renderer, const TextPart& text);

// The graph by its type, then its legend.
void draw_graph(Renderer& renderer, const GraphPart& graph);
void draw_legend(Renderer& renderer, const GraphPart& graph);
