// The single-line editor of every edit box, the file-name prompt and the list table: a text of
// limited capacity edited in a window of cells that scrolls with the cursor.
#pragma once

#include <string>
#include <string_view>

#include "editor/ui/ui.h"

// The cells of an edit box on one text row, first and last column included.
struct EditCells {
  int row;
  int first;
  int last;
};

// Edits the text in place and returns the key that ended the edit: Tab, Enter, Esc, Shift-Tab,
// Alt+I, Alt+D, F3, F7, F8, Up, PgUp, Down, PgDn, a click elsewhere (EV_LEFT_CLICK), or a
// popup title code. In replace mode the first key that types replaces the whole text; F2 or a
// click into the box keeps it and edits from the cursor.
int edit_line(EditorUi& ui, EditCells cells, std::string& text, int capacity, int cursor,
              bool replace);

// Fills the cells with the highlight colour and writes the text, cut to them, dark on the box.
void redraw_field_text(EditorUi& ui, EditCells cells, std::string_view text);
