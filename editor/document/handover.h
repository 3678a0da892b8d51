// What the editor leaves behind when it replaces itself by another program, and takes back when
// it is started again: the settings, its state in MV_WORK3 and the render request MVTEMP.000.
#pragma once

#include "editor/document/editor.h"

// MERIDOVA.INI and then MV_WORK3, before every exec. A state file that cannot be written asks
// "Retry" or "Abort"; false when it was not written.
bool write_editor_state(Editor& editor);
// MV_WORK3 back, then what the editor needs of the render request. False when it cannot be read.
bool read_editor_state(Editor& editor);

// MVTEMP.000 for the renderer: the view and message box of the layout, the current work file,
// the object (single_object: only that one, over the picture) and the hand-over words.
// False when it cannot be written whole.
bool write_render_request(Editor& editor, int object_index, bool single_object);
// The plot file, the mouse flag, the output name and the re-entry words of MVTEMP.000; the
// re-entry words are empty when the file is missing.
void editor_read_render_request(Editor& editor);
