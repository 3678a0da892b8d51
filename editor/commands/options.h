// The Options command: the Options form over the product settings and the video mode, and Reset,
// which puts the settings back to their defaults.
#pragma once

#include "editor/document/editor.h"

// OPTIONS menu: Change, Reset.
void options_command(Editor& editor);

// The Options form and what follows its acceptance: the stroke font, a new screen mode (the
// frame laid out and drawn again, the display shown again) and a redraw when auto-redraw was
// turned on over a sketch. EV_ESC when cancelled.
int edit_options_form(Editor& editor);

// Deletes MERIDOVA.INI, reads the defaults (the snap grid kept, the current directory as data
// directory), writes them and loads the screen font.
void reset_options(Editor& editor);
