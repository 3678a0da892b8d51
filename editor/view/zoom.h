// Zoom: part of the page shown enlarged. The ZOOM menu's steps change only the editor's zoom
// state and its stack of levels, then hand the display to the renderer through `redraw` (the
// commands' redraw, which lives above the view). Also the View panel's indicator.
#pragma once

#include "editor/view/view_geometry.h"

using ZoomRedraw = void (*)(Editor& editor);

// The ZOOM menu: 27 when left with Esc, 0 by Continue.
int zoom_command(Editor& editor, ZoomRedraw redraw);
// Zoom in on a region picked by the mouse or the keys (the zoom-in tool runs it directly).
int zoom_in(Editor& editor, ZoomRedraw redraw);
int zoom_out(Editor& editor, ZoomRedraw redraw);
int zoom_full_view(Editor& editor, ZoomRedraw redraw);
int pan_view(Editor& editor, ZoomRedraw redraw);

// The new zoom of a region with corners (x1, y1) and (x2, y2) in page units, in either order:
// the region fills the view in each direction.
ZoomState zoom_of_region(const ZoomState& current, PagePoint a, PagePoint b);

// The View panel in the BIOS-text look: 0 erases it, 1 draws the page and the visible part.
void draw_view_indicator(Editor& editor, int mode);
