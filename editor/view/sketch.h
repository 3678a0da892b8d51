// The wireframe sketch: the quick picture the editor draws itself from the work file, one
// outline per object in exclusive-or colour 15, while edits wait for the renderer.
#pragma once

#include "editor/document/editor.h"

// Sketches every object of the current work file; afterwards the current object is the last
// one and the sketch is pending ("Select Redraw to view edits").
void sketch_display(Editor& editor);

// The sketch of the current object by its SelectKind (5: the current graph's legend).
void sketch_object(Editor& editor, int select_kind);

// Sets sketch_pending; when set, says "Select Redraw to view edits".
void set_sketch_pending(Editor& editor, bool pending);

// The view emptied: no sketch is left on it, so what is added next is drawn in full.
void clear_display_area(Editor& editor);
