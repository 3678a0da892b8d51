// Arranging the current object: to the back or the front of the drawing order, moved by a
// handle, stretched by a handle, scaled step by step with the keys, and an arrow's drawn vector
// turned into its stored form. The Add and Change commands share them.
//
// The kind is a SelectKind; for SELECT_LEGEND the current graph's legend placement is the one
// changed. Every routine that draws leaves the exclusive-or sketch of the object at its new
// place in the parity it found (drawn when it was drawn), and makes the outline anew.
#pragma once

#include "editor/document/editor.h"
#include "editor/view/xor_outlines.h"

// Writes the current object first (bury) or last (uncover) in the display; 0 when refused
// because the display has fewer than two objects, else 1.
int bury_object(Editor& editor, int select_kind);
int uncover_object(Editor& editor, int select_kind);

// Moves the object by the outline point `handle`: EV_ENTER, or EV_ESC with the origin as it was.
int move_object_position(Editor& editor, int select_kind, OutlineRecord& outline, int handle);
// Stretches a box or a round chart by the outline point `handle` from the opposite corner or
// the centre: EV_ENTER with new origin and sizes, or EV_ESC when cancelled or when the shape is
// not stretched this way (3-D boxes, lines).
int stretch_object_shape(Editor& editor, int select_kind, OutlineRecord& outline, int handle);
// The SCALE dialogue: 1 with the sizes kept, EV_ESC with all three put back.
int scale_object(Editor& editor, int select_kind, OutlineRecord& outline);

// The scale steps of the SCALE dialogue.
inline constexpr double SCALE_UP = 1.05;
inline constexpr double SCALE_DOWN = 0.9523809523809523;  // 1 / 1.05

// A frame's corner 1 gets the smaller x and the smaller y, each exchanged on its own.
void order_frame_corners(FramePart& frame);

// The arrow's head and tail, relative to its origin, become (-L, 0) and (L, 0) with the
// direction put into the matrix, so that the projection still shows the head where it was.
void normalise_arrow_vector(Editor& editor);
