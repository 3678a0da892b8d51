// Showing the display: the full redraw and the single-object drawing through the renderer, to
// which the editor hands over by replacing itself, and the choice between that and a sketch.
#pragma once

#include "editor/document/editor.h"

// Full redraw by MVIMAGE.PGM; returns only when the request cannot be written or the program
// cannot be started (then with the message).
void redraw_display(Editor& editor);
// The renderer draws one object (-1: the backdrop alone) over the picture on the screen.
void draw_object_via_renderer(Editor& editor, int object_index);
// Clears the view, then sketches (auto-redraw off, or full screen) or redraws in full.
void redraw_or_sketch(Editor& editor);

inline constexpr const char* RENDERER_PROGRAM = "MVIMAGE.PGM";
