// The File command and its neighbours on the main menu: the default data directory, erasing a
// file of one of the program's kinds, loading and saving the display, saving a graph as a
// library graph, and printing (the display drawn again by the renderer into a plot file).
#pragma once

#include "editor/document/editor.h"

// FILE menu: Directory, Erase, Load, Save.
void file_command(Editor& editor);

// The "DEFAULT DATA DIRECTORY" popup; a directory that cannot be entered is refused and the
// edit offered again. The process's own directory is the same afterwards.
void set_data_directory(Editor& editor);

// FILE ERASE: the kind, then the name; "File deleted" only when the file was.
void erase_file_command(Editor& editor);

// Asks "Save edits?" when needed, then the name; a failed load keeps the display as it was.
// EV_ESC when cancelled.
int load_display_command(Editor& editor);

// The display save of File > Save and of the "Yes" to "Save edits?": asks for the name (the
// display's by default, extension DCF), asks before replacing a file, keeps the old one as .BAK
// when backups are on. EV_NONE when saved; EV_ESC when cancelled or failed (the edit count
// then stays).
int save_display_command(Editor& editor);

// The main menu's Library: picks a graph of the display and saves it as a library graph.
void library_command(Editor& editor);
// The same for the current object, which is a graph (the object popup's Library).
int save_current_graph_to_library(Editor& editor);

// Print: asks for the plot file (the display's name with PLT by default), asks before replacing
// it, and hands the display to the renderer with plot output. Returns only when the hand-over
// could not happen or was cancelled.
void print_command(Editor& editor);
