/*
 * Lays out, draws and runs a vertical menu, with push buttons in the colour interface and plain
 * text otherwise. menu_layout gives each item links to its neighbours, and menu_run follows them
 * for the arrow keys, so the items and the tool grid below them need no separate handling there.
 * The button ids are EV_MENU_BUTTON_BASE plus the item index, which is how a click reported by
 * editor_wait_key_or_click finds its item. Buttons added by menu_layout have to be removed again
 * with menu_remove_buttons; MenuScope ties the two together.
 */
#include "editor/ui/menu.h"

#include <cctype>

#include "core/files/integers.h"
#include "editor/ui/buttons.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/message.h"

namespace {

int length_of(const char* text) { return static_cast<int>(std::string_view(text).size()); }

ButtonStyle style_at(int i, int count) {
  if (count == 1) return STYLE_SINGLE;
  if (i == 0) return STYLE_TOP;
  if (i == count - 1) return STYLE_BOTTOM;
  return STYLE_MIDDLE;
}

// The push buttons of one menu stand edge to edge as one column.
void add_item_button(EditorUi& ui, int i, int count, const char* text) {
  const PixelRect& panel = ui.layout.menu_panel;
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  const int r = MENU_TOP_ROW + i;
  const ButtonStyle style = style_at(i, count);
  // The default is a middle button. Its top plus height is ch * (r + 1), one pixel past the next
  // button's top, so neighbours overlap by a line. The outer ends of the column get three more
  // pixels.
  int top = ch * r - 1;
  int height = ch + 1;
  if (style == STYLE_SINGLE) {
    top = ch * r - 4;
    height = ch + 7;
  } else if (style == STYLE_TOP) {
    top = ch * r - 4;
    height = ch + 4;
  } else if (style == STYLE_BOTTOM) {
    height = ch + 4;
  }
  const int left = panel.x1 + cw / 2 + 1;
  const int width = panel.x2 - panel.x1 - cw - 1;
  button_add(ui, {left, top, width, height}, style, EV_MENU_BUTTON_BASE + i, false, text);
}

// The tools make a grid of three rows of two below the last item.
void append_tool_items(Menu& menu) {
  const int n = menu.item_count();
  const int e = n + TOOL_COUNT;
  menu.tool_count = TOOL_COUNT;
  menu.layout[0].up_link = n + TOOL_COUNT - 1;
  menu.layout[n - 1].down_link = n;
  for (int k = 0; k < TOOL_COUNT; ++k) {
    const int i = n + k;
    ItemLayout tool;
    tool.left_link = positive_modulo(i - 1, e);
    tool.right_link = positive_modulo(i + 1, e);
    tool.up_link = i == n ? n - 1 : positive_modulo(i - 2, e);
    tool.down_link = i == n + TOOL_COUNT - 1 ? 0 : positive_modulo(i + 2, e);
    // For a tool, width holds the button id and not a text width; set_highlight and menu_run read
    // it that way.
    tool.width = TOOL_BAR[k].id;
    menu.layout.push_back(tool);
  }
}

const char* help_of(const Menu& menu, int i) {
  return menu.is_tool_item(i) ? TOOL_BAR[i - menu.item_count()].help : menu.items[i].help;
}

// The highlight of item i, put on or taken off: a tool's outline (exclusive or), a menu button's
// red marker, or the item's text highlighted (exclusive or).
void set_highlight(EditorUi& ui, const Menu& menu, int i, bool on) {
  if (menu.is_tool_item(i)) {
    button_xor_outline(ui, menu.layout[i].width);
  } else if (ui.colour_ui) {
    button_draw_marker(ui, EV_MENU_BUTTON_BASE + i, on ? 12 : 0);
  } else {
    toggle_item_highlight(ui, menu.layout[i].row, menu.layout[i].column, menu.items[i].text);
  }
}

// The next item, cyclically after the current one and ending with it, whose command letter is
// the key; how many items have that letter.
struct LetterMatch {
  int first = -1;
  int count = 0;
};

LetterMatch match_letter(const Menu& menu, int current, int key) {
  if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  LetterMatch match;
  const int n = menu.item_count();
  for (int step = 1; step <= n; ++step) {
    // Starting after the current item makes a repeated letter step through its matches: with S, L,
    // S, Q and item 0 current, S finds item 2, and pressed again item 0. The count is 2 both
    // times.
    const int i = (current + step) % n;
    const auto first = static_cast<unsigned char>(menu.items[i].text[0]);
    // Only the key is raised to upper case, so an item whose text starts with a small letter is
    // not found by it. An item with an empty text is skipped.
    if (first != 0 && first == key) {
      if (match.first < 0) match.first = i;
      ++match.count;
    }
  }
  return match;
}

}  // namespace

Menu menu_layout(EditorUi& ui, std::span<const MenuItem> items) {
  Menu menu;
  menu.items.assign(items.begin(), items.end());
  const int n = menu.item_count();
  for (int i = 0; i < n; ++i) {
    ItemLayout item;
    item.column = MENU_COLUMN;
    item.row = MENU_TOP_ROW + i;
    item.right_link = item.left_link = i;
    // The modulo closes the ring: Up from item 0 leads to item n - 1.
    item.up_link = positive_modulo(i - 1, n);
    item.down_link = positive_modulo(i + 1, n);
    item.width = length_of(menu.items[i].text);
    menu.layout.push_back(item);
  }
  if (ui.colour_ui && n > 0) {
    for (int i = 0; i < n; ++i) add_item_button(ui, i, n, menu.items[i].text);
    menu.has_buttons = true;
    if (tools_enabled(ui)) append_tool_items(menu);
  }
  return menu;
}

void menu_remove_buttons(EditorUi& ui, const Menu& menu) {
  if (!menu.has_buttons) return;
  // Covers the items only; the tool buttons were not added by menu_layout and stay.
  for (int i = 0; i < menu.item_count(); ++i) button_remove(ui, EV_MENU_BUTTON_BASE + i);
}

void menu_draw(EditorUi& ui, const Menu& menu, std::string_view title) {
  clear_menu_area(ui);
  set_text_background(ui, ui.colours.panel_background);
  show_prompt(ui, title);
  for (int i = 0; i < menu.item_count(); ++i) {
    if (ui.colour_ui) {
      button_draw(ui, EV_MENU_BUTTON_BASE + i, false);
    } else {
      editor_write_bios_string(ui, menu.layout[i].column, menu.layout[i].row, menu.items[i].text,
                               ui.colours.menu_attribute);
    }
  }
}

// An index of -1 stands for no item, on either side. With from and to equal the highlight goes off
// and on again.
void menu_move_highlight(EditorUi& ui, const Menu& menu, int from, int to) {
  if (from >= 0) set_highlight(ui, menu, from, false);
  if (to >= 0) set_highlight(ui, menu, to, true);
}

int menu_item_at(const Menu& menu, int row, int column) {
  for (int i = 0; i < menu.item_count(); ++i) {
    const ItemLayout& item = menu.layout[i];
    if (item.row == row && column >= item.column && column < item.column + item.width) return i;
  }
  return -1;
}

// Returns an item index, a tool's button id or an event code. With draw false the menu has to be
// on the screen already, with no item highlighted. A chosen item keeps its highlight on return.
int menu_run(EditorUi& ui, const Menu& menu, std::string_view title, bool draw) {
  if (draw) menu_draw(ui, menu, title);
  // Comes before the first highlight, which needs an item 0.
  if (menu.item_count() == 0) return EV_ESC;
  // current is the item selected, shown the one highlighted on the screen; the top of the loop
  // brings them together and shows the help text.
  int current = 0;
  int shown = 0;
  set_highlight(ui, menu, 0, true);
  show_message(ui, "Select option or type command letter");
  int key = EV_NONE;
  for (;;) {
    if (current != shown) {
      menu_move_highlight(ui, menu, shown, current);
      show_message(ui, help_of(menu, current));
      shown = current;
    }
    key = editor_wait_key_or_click(ui);
    const int button = key - EV_MENU_BUTTON_BASE;
    if (button >= 0 && button < menu.item_count()) {
      menu_move_highlight(ui, menu, shown, button);
      return button;
    }
    if (key >= EV_PASS_THROUGH) {
      menu_move_highlight(ui, menu, shown, -1);
      return key;
    }
    if (key == EV_RIGHT_CLICK) key = EV_ESC;
    if (key == EV_LEFT_CLICK) {
      const auto cell = editor_text_cell_at_mouse(ui);
      const int item = cell ? menu_item_at(menu, cell->row, cell->column) : -1;
      if (item >= 0) {
        if (item != shown) {
          menu_move_highlight(ui, menu, shown, item);
          show_message(ui, help_of(menu, item));
        }
        return item;
      }
      break;
    }
    const LetterMatch match = match_letter(menu, current, key);
    if (match.first >= 0) current = match.first;
    // A letter that only one item has chooses it at once; one shared by several just moves the
    // highlight.
    if (match.count == 1) key = EV_ENTER;
    if (key == EV_ENTER || key == EV_ESC) break;
    const ItemLayout& here = menu.layout[current];
    if (key == EV_UP) {
      current = here.up_link;
    } else if (key == EV_LEFT) {
      current = here.left_link;
    } else if (key == EV_RIGHT) {
      current = here.right_link;
    } else if (key == EV_DOWN) {
      current = here.down_link;
    } else if (match.count == 0) {
      ui_beep(ui);
    }
  }
  if (key == EV_ESC || key == EV_LEFT_CLICK) {
    menu_move_highlight(ui, menu, shown, -1);
    return key;
  }
  // A letter may have changed current without another pass through the loop, so the highlight has
  // to catch up here.
  menu_move_highlight(ui, menu, shown, current);
  if (menu.is_tool_item(current)) {
    // The outline goes; the pressed picture marks the tool until its command has run.
    menu_move_highlight(ui, menu, current, -1);
    button_draw(ui, menu.layout[current].width, true);
    return menu.layout[current].width;
  }
  return current;
}

MenuScope::MenuScope(EditorUi& ui, std::span<const MenuItem> items)
    : ui(ui), menu(menu_layout(ui, items)) {}

MenuScope::~MenuScope() { menu_remove_buttons(ui, menu); }

int run_menu(EditorUi& ui, std::span<const MenuItem> items, std::string_view title) {
  MenuScope menu{ui, items};
  // The result is worked out before the scope ends and its destructor removes the buttons.
  return menu.run(title);
}
