// Stand-ins for the forms not written yet: each behaves as if the user cancelled it, so that the
// commands that open them leave the display as it was. Each goes once its form exists.
#include "editor/forms/forms.h"

int edit_graph_options(Editor&) { return EV_ESC; }
int edit_pie_options(Editor&) { return EV_ESC; }
int edit_arrow_options(Editor&) { return EV_ESC; }
int edit_frame_options(Editor&) { return EV_ESC; }
int edit_edge_options(Editor&, std::string_view) { return EV_ESC; }
int edit_border_options(Editor&, std::string_view, int16_t&, int16_t&) { return EV_ESC; }
int edit_axis_labels(Editor&) { return EV_ESC; }
int edit_axis_limits(Editor&) { return EV_ESC; }
int edit_axis_numbering(Editor&) { return EV_ESC; }
int text_editor(Editor&, CellRect, PackedText&) { return EV_ESC; }
int rotate_object(Editor&, int) { return EV_ESC; }
