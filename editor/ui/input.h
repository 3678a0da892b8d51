// The editor's input: one wait and one poll that turn keys, clicks and clicks on on-screen buttons
// into one event code, on top of the console's key queue and mouse. Every menu, form and prompt
// reads through them.
#pragma once

#include <optional>

#include "editor/ui/ui.h"

// The next event, waiting for it. A click on a button gives its id (a popup's 1150 and 1151 as 13
// and 27); any other click gives EV_LEFT_CLICK or EV_RIGHT_CLICK once released. A key, a queued
// code or a right click also clears a standing error from the message line.
int editor_wait_key_or_click(EditorUi& ui);

// The pending event without waiting, or EV_NONE; x and y get the mouse position. A popup's OK and
// Esc read as 1150 and 1151 here, so that a running operation tells them from Enter and Esc.
int editor_poll_key_or_click(EditorUi& ui, int& x, int& y);

// Appends a held mouse button to the key queue, once for as long as it is held.
void editor_queue_mouse_buttons(EditorUi& ui);

// The text cell under the last mouse position; nothing without a mouse.
struct CellPosition {
  int row;
  int column;
};
std::optional<CellPosition> editor_text_cell_at_mouse(const EditorUi& ui);

// Sets the mouse up with the arrow cursor in the middle of the screen, when it is enabled.
void editor_init_mouse(EditorUi& ui);
