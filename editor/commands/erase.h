// The Erase command: the whole display, or one object of it.
#pragma once

#include "editor/document/editor.h"

void erase_command(Editor& editor);
// Erases the object of the SelectKind held as the current one (a legend is hidden in its
// graph), or with -1 the one the user picks, and shows the display again.
void erase_object(Editor& editor, int select_kind);
