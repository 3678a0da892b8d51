// Popup windows: laid out on text cells over the picture, each saving the screen below it when it
// opens and putting it back exactly when it closes, so nothing below is redrawn. Windows nest and
// close in the reverse order of their opening.
#pragma once

#include <string_view>

#include "editor/ui/ui.h"

enum PopupButtons : int {
  POPUP_WITH_BUTTONS = 0,  // the 3-D look adds OK and Esc on the title row
  POPUP_NO_BUTTONS = 1,
};

// Saves the screen below the window, draws it with its title and pushes its inner bounds. A save
// that fails is reported and the window is drawn all the same.
void popup_open(EditorUi& ui, CellRect cells, std::string_view title, PopupButtons buttons);
// Saves the screen below the cells and pushes their bounds, drawing nothing; whatever the
// screen-saving switch says.
void popup_push_region(EditorUi& ui, CellRect cells);
// Pops the innermost window and puts its screen back; nothing when no window is open.
void popup_close(EditorUi& ui);
void popup_close_all(EditorUi& ui);
int popup_depth(const EditorUi& ui);

// True when the cell lies inside the current window or in the one-cell margin about it.
bool popup_contains_cell(const EditorUi& ui, int row, int column);
// On the title row (give or take one row): EV_ENTER on its first four columns ("(Ok)"), EV_ESC
// on its last five ("(Esc)"), EV_F3 in between; EV_NONE elsewhere.
int popup_title_hit(const EditorUi& ui, int row, int column);

// The pixel rectangle that a window on these cells covers (and saves).
PixelRect popup_pixels(const ScreenLayout& layout, CellRect cells);

// A window that closes when its scope ends: `Popup popup{ui, cells, title};`.
struct Popup {
  Popup(EditorUi& ui, CellRect cells, std::string_view title,
        PopupButtons buttons = POPUP_WITH_BUTTONS);
  ~Popup();
  Popup(const Popup&) = delete;
  Popup& operator=(const Popup&) = delete;
  void close();  // early; the scope's end then does nothing

  EditorUi& ui;
  bool open = true;
};
