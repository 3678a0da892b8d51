// The Add command: a new arrow, backdrop, frame, graph or text for the display, or data, axis
// labels or a legend for one of its graphs; each set up with defaults, placed by the user,
// appended to the display and shown. Also the popup of an object clicked in the view.
#pragma once

#include "editor/document/editor.h"

void add_command(Editor& editor);
// A click in the view: picks the object nearest the mouse and offers Change, Erase and, for a
// graph, Library.
void object_popup_menu(Editor& editor);

void add_arrow(Editor& editor);
void add_backdrop(Editor& editor);
void add_data(Editor& editor);
void add_frame(Editor& editor);
void add_graph_menu(Editor& editor);  // also the Add graph tool button
void add_axis_labels(Editor& editor);
void add_legend(Editor& editor);
void add_text(Editor& editor);

// Lets the user move or stretch a new graph (SELECT_GRAPH), text or legend into place:
// EV_ENTER when placed, EV_ESC when cancelled.
int place_new_object(Editor& editor, int select_kind);

// The cells of the text editor's window for the words of a text.
CellRect text_editor_window();

// The defaults of a new graph of the current object's graph type, and of a new backdrop.
void set_new_graph_defaults(Editor& editor);
void set_backdrop_defaults(Editor& editor);
