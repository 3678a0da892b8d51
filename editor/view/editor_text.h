// The editor's text measuring: it draws no text, but its outlines and sketches must enclose what
// the renderer will draw, so it loads the same stroke font, lays text out at the same height and
// measures blocks with the core's routines. Its lines reach the far end of the last character's
// cell, a little wider than the renderer's.
#pragma once

#include "core/text/text_block.h"
#include "editor/document/editor.h"

enum EditorFontLoad : int {
  EDITOR_FONT_LOADED = 0,
  EDITOR_FONT_MISSING = 1,  // "Error finding %s" stands; measuring goes on without glyphs
};

// The font number itself when it is already loaded (the height then stays), else the result
// of the load, after which the height is 30 points.
int editor_load_stroke_font(Editor& editor, int font);
void editor_set_text_height_points(Editor& editor, double points);

// Measures the block into editor.text.block; false (and extents of 0) when no line has content.
bool editor_measure_text_block(Editor& editor, const PackedText& packed);

// The current graph's legend laid out as a text block; no lines for a pie graph.
LegendText editor_build_legend_text_grid(const Editor& editor);
