// The Change command: one object of the display is picked (or given by the object popup, or
// taken back after a Redraw) and edited in the CHANGE menu of its kind. Edits are made on the
// current object and written back by one rewrite when the user leaves with Continue; Esc drops
// them. A Redraw from inside a CHANGE menu writes the edits, parks the object, and the editor
// comes back into the same menu once the renderer has drawn.
#pragma once

#include "editor/document/editor.h"

enum ChangeMode : int {
  CHANGE_PICK = 0,        // the user picks the object
  CHANGE_RESUME = 1,      // back from the renderer: the kind is the second re-entry word
  CHANGE_GIVEN_KIND = 2,  // the object popup has loaded it
};

void change_command(Editor& editor, int mode, int select_kind = -1);

// The backdrop's form; written and shown when accepted.
void change_backdrop(Editor& editor);

// Clears the view and sketches the whole display from the work file, keeping the current
// object and its edits; nothing when the screen already holds a sketch.
void resketch_around_object(Editor& editor, int select_kind);

// "GRAPH LIBRARY FILENAME" and the library graph read into the current object: 1 loaded,
// EV_ESC not.
int graph_library_command(Editor& editor);
