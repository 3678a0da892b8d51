// The main menu, the editor's home: every command runs its own menus and forms and comes back
// here. It runs until a Quit is confirmed.
#pragma once

#include <string_view>

#include "editor/data/data_tools.h"
#include "editor/document/editor.h"

void main_menu(Editor& editor);

// Quit's question: EV_NONE (0) to go on, EV_ESC to stay. Asked only when there are unsaved
// edits; "Yes" and Enter save the display first and stay when the save fails. Also used by
// Erase All and by Load.
int confirm_save_edits(Editor& editor);

// What the data tools need from the commands: the graph pick, autoscaling and the redraw.
DataToolHooks data_tool_hooks();
