// Bar menus: one-word items in the Menu panel, a title in the prompt box and a help line on the
// message line; BIOS text items, or a column of push buttons in the 3-D look. Keys, command
// letters and the mouse pick an item. Menus and forms share the item layout.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/ui.h"

// A command's menu is a table of these; the first letter of the text is the command letter.
struct MenuItem {
  const char* text;
  const char* help;
};

// Where an item stands and which items the arrow keys reach from it.
struct ItemLayout {
  int column = 0;  // text cell of the first character
  int row = 0;
  int right_link = 0;
  int left_link = 0;
  int up_link = 0;
  int down_link = 0;
  int width = 0;     // cells of the item; a tool item's button id
  int capacity = 0;  // characters an edit box may hold (forms only)
};

// A laid-out menu: its items, their places and, behind them, the tool items when the tool
// buttons are enabled.
struct Menu {
  std::vector<MenuItem> items;
  std::vector<ItemLayout> layout;  // items.size() + tool_count entries
  int tool_count = 0;
  bool has_buttons = false;  // the 3-D look made one push button per item

  int item_count() const { return static_cast<int>(items.size()); }
  bool is_tool_item(int i) const { return i >= item_count(); }
};

inline constexpr int MENU_COLUMN = 2;
inline constexpr int MENU_TOP_ROW = 2;

// Lays the items out in the Menu panel; in the 3-D look makes their push buttons and, when the
// tool buttons are enabled, appends the tool items.
Menu menu_layout(EditorUi& ui, std::span<const MenuItem> items);
// Runs the menu, drawing it first when asked: the index of the item chosen, EV_ESC, EV_LEFT_CLICK
// for a click outside the items, or a passed-through code of 1100 and above (a tool's id).
int menu_run(EditorUi& ui, const Menu& menu, std::string_view title, bool draw);
void menu_remove_buttons(EditorUi& ui, const Menu& menu);

// A laid-out menu whose push buttons go when the scope ends, for a caller that runs it more than
// once or must act between the run and the removal: `MenuScope menu{ui, ERASE_ITEMS};`.
struct MenuScope {
  MenuScope(EditorUi& ui, std::span<const MenuItem> items);
  ~MenuScope();
  MenuScope(const MenuScope&) = delete;
  MenuScope& operator=(const MenuScope&) = delete;
  int run(std::string_view title, bool draw = true) { return menu_run(ui, menu, title, draw); }

  EditorUi& ui;
  Menu menu;
};

// The whole round: lay out, run with the title drawn, remove the buttons.
int run_menu(EditorUi& ui, std::span<const MenuItem> items, std::string_view title);

void menu_draw(EditorUi& ui, const Menu& menu, std::string_view title);
// Moves the highlight; -1 for either item skips it.
void menu_move_highlight(EditorUi& ui, const Menu& menu, int from, int to);
// The menu item whose text covers the cell, or -1.
int menu_item_at(const Menu& menu, int row, int column);
