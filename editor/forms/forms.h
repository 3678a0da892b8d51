// The editor's forms: the windows in which the user sets an object's options, a graph's data
// files and axes, and the words of a text. Each works on the current object of the document and
// gives 27 (EV_ESC) when cancelled, leaving the current object as it was.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/display/display_records.h"
#include "editor/document/editor.h"

// Option forms of the current object: 1 when accepted. A pie graph gets the pie form.
int edit_graph_options(Editor& editor);
int edit_pie_options(Editor& editor);
int edit_arrow_options(Editor& editor);
int edit_frame_options(Editor& editor);
// The backdrop's edge and colours (the document's backdrop block); title "ADD BACKDROP" or
// "CHANGE BACKDROP".
int edit_edge_options(Editor& editor, std::string_view title);
// A border's colour and width (a WidthColourWord) and its box style, for "TEXT OPTIONS" and
// "LEGEND OPTIONS".
int edit_border_options(Editor& editor, std::string_view title, int16_t& border_word,
                        int16_t& box_style);

// The current graph's data-file table, opened at an entry (its curve count for a new one): 13
// when the changes were kept, 27 when they were discarded.
int edit_data_file_table(Editor& editor, int first_entry);

// The axis forms of the current graph: 27 when a window was cancelled.
int edit_axis_labels(Editor& editor);
int edit_axis_limits(Editor& editor);
int edit_axis_numbering(Editor& editor);

// The text editor in a window of text cells: 0 when accepted (the text rewritten), 27 when
// aborted (the text unchanged).
int text_editor(Editor& editor, CellRect window, PackedText& text);
// The same in a window with the given title, left open for the caller's cascade of windows.
int label_editor(Editor& editor, CellRect window, std::string_view title, PackedText& text);

// Scales the current graph's axes that are set to scale themselves from its data; 0.
int autoscale_axes(Editor& editor);

// Turns the current object (5: the current graph's legend) by the Rotate panel: 1 when
// accepted, 27 when cancelled with the matrix as before.
int rotate_object(Editor& editor, int select_kind);
