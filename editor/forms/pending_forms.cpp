// Stand-ins for the forms not written yet: each behaves as if the user cancelled it, so that the
// commands that open them leave the display as it was. Each goes once its form exists.
#include "editor/forms/forms.h"

int edit_axis_labels(Editor&) { return EV_ESC; }
int edit_axis_limits(Editor&) { return EV_ESC; }
int edit_axis_numbering(Editor&) { return EV_ESC; }
int text_editor(Editor&, CellRect, PackedText&) { return EV_ESC; }
int rotate_object(Editor&, int) { return EV_ESC; }
