// The text editor: the lines of a text block typed in a window of text cells, one cell per grid
// cell with its colour and one mark per line for its justification. Ranges are marked with F6
// or a mouse drag; Esc opens a small menu to abort, colour a range or justify lines. The packed
// text is rewritten only when the edit is accepted.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/console/bevels.h"
#include "core/data/curve_data.h"
#include "core/text/text_grid.h"
#include "editor/forms/forms.h"
#include "editor/forms/palettes.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/line_edit.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr int MAX_EDIT_LINES = 6;
constexpr int MARK_COLUMNS = 256;
constexpr int MARK_COLOUR = 9;
// A click taken whole: the button was released where it was pressed.
constexpr int EV_CLICK_RELEASED = 1005;
constexpr int EV_F6 = EV_EXTENDED + 0x40;
// A polling loop that finds nothing sleeps until input arrives or this many milliseconds pass.
constexpr int IDLE_WAIT_MS = 100;
constexpr int BIOS_LOOK_ATTRIBUTE = 131;
// Key codes that type themselves: the printable characters of the code page.
constexpr int FIRST_TYPED_CHARACTER = 32;
constexpr int LAST_TYPED_CHARACTER = 255;

constexpr MenuItem TEXT_ENTRY_ITEMS[] = {
    {"Abort", "Ignore edits and return"},
    {"Color", "Change color of a range of characters"},
    {"Justify", "Change justification of a range of lines"},
};
constexpr MenuItem JUSTIFY_ITEMS[] = {
    {"Center", "Center a line of text"},
    {"Left", "Make line of text flush-left"},
    {"Right", "Make line of text flush-right"},
};

struct Cell {
  int column;
  int row;
};
bool operator==(Cell a, Cell b) { return a.column == b.column && a.row == b.row; }
bool reads_before(Cell a, Cell b) {
  return a.row < b.row || (a.row == b.row && a.column < b.column);
}

struct TextEdit {
  Editor& editor;
  EditorUi& ui;
  TextGrid grid;
  // The window's inner columns c1..c2 and rows r1..r2 (r1 the title row) and the text area.
  int c1, r1, c2, r2;
  int left, right, top, bottom;
  Cell cursor;
  Cell anchor;
  bool marking = false;
  std::array<std::array<uint8_t, MARK_COLUMNS>, MAX_EDIT_LINES> marked{};
  int typing_colour = 15;
  bool accepted = false;
  bool aborted = false;
  Menu menu;
  bool hint_shown = false;

  int visible_columns() const { return right - left + 1; }
  TextGridCell& cell_at(Cell c) {
    return grid.cells[static_cast<size_t>(c.row - top)][static_cast<size_t>(c.column - left)];
  }
};

void draw_text_cell(TextEdit& e, int column, int row, const TextGridCell& cell) {
  EditorUi& ui = e.ui;
  fill_pixel_rect(cells_to_pixels(ui.layout, column, row, column, row), 0);
  set_text_background(ui, 0);
  const char character = cell.character == 0 ? ' ' : static_cast<char>(cell.character);
  const int attribute =
      ui.colour_ui ? (cell.colour & 15) : (cell.colour != 0 ? BIOS_LOOK_ATTRIBUTE : 0);
  editor_write_bios_string(ui, column, row, std::string(1, character), attribute);
}

void redraw_text_cells(TextEdit& e, int column1, int row1, int column2, int row2) {
  MouseHidden hidden{e.ui.console};
  for (int row = row1; row <= row2; ++row) {
    for (int column = column1; column <= column2; ++column) {
      draw_text_cell(e, column, row, e.cell_at({column, row}));
    }
  }
}

void draw_line_justification_marks(TextEdit& e) {
  static constexpr const char* BIOS_MARKS[] = {"C>", "L>", "R>"};
  static constexpr const char* MARKS_3D[] = {"C", "L", "R"};
  set_text_background(e.ui, e.ui.colours.popup_background);
  for (int row = e.top; row <= e.bottom; ++row) {
    const int justify = std::clamp<int>(e.grid.justify[static_cast<size_t>(row - e.top)], 0, 2);
    editor_write_bios_string(e.ui, e.c1, row,
                             e.ui.colour_ui ? MARKS_3D[justify] : BIOS_MARKS[justify],
                             e.ui.colours.form_text_attribute);
  }
}

void toggle_mark_cell(TextEdit& e, int column, int row) {
  const int cw = e.ui.layout.cw, ch = e.ui.layout.ch;
  xor_fill_rect(e.ui, {column * cw, row * ch, column * cw + cw - 1, row * ch + ch - 1},
                MARK_COLOUR);
  uint8_t& m = e.marked[static_cast<size_t>(row - e.top)][static_cast<size_t>(column - e.left)];
  m = static_cast<uint8_t>(1 - m);
}

// Marks the cells between the two ends (either may come first) and unmarks every other.
void highlight_text_range(TextEdit& e, Cell a, Cell b, int value) {
  if (reads_before(b, a)) std::swap(a, b);
  MouseHidden hidden{e.ui.console};
  for (int row = e.top; row <= e.bottom; ++row) {
    for (int column = e.left; column <= e.right; ++column) {
      const Cell c{column, row};
      const bool inside = !reads_before(c, a) && !reads_before(b, c);
      const int wanted = inside ? value : 1 - value;
      if (e.marked[static_cast<size_t>(row - e.top)][static_cast<size_t>(column - e.left)] !=
          wanted) {
        toggle_mark_cell(e, column, row);
      }
    }
  }
}

void clear_text_mark(TextEdit& e) {
  highlight_text_range(e, {e.left, e.top}, {e.right, e.bottom}, 0);
  e.marking = false;
}

void pull_cursor_left(TextEdit& e) {
  while (e.cursor.column > e.left &&
         e.cell_at({e.cursor.column - 1, e.cursor.row}).character == 0) {
    --e.cursor.column;
  }
}

void clamp_cursor(TextEdit& e) {
  Cell& c = e.cursor;
  c.row = std::max(c.row, e.top);
  c.column = std::max(c.column, e.left);
  c.row = std::min(c.row, e.bottom);
  if (c.column > e.right) {
    if (c.row < e.bottom) {
      c.column = e.left;
      ++c.row;
    } else {
      c.column = e.right;
    }
  }
}

// Deletes n cells at (column, row) over the whole grid line; the end fills with empty cells.
void delete_line_cells(TextEdit& e, Cell at, int n) {
  auto& line = e.grid.cells[static_cast<size_t>(at.row - e.top)];
  const int k = at.column - e.left;
  for (int j = k; j < TEXT_GRID_COLUMNS; ++j) {
    line[static_cast<size_t>(j)] = j + n < TEXT_GRID_COLUMNS
                                       ? line[static_cast<size_t>(j) + static_cast<size_t>(n)]
                                       : TextGridCell{0, static_cast<int16_t>(e.typing_colour)};
  }
  redraw_text_cells(e, at.column, at.row, e.right, at.row);
}

// The marked range in reading order, or the cursor's cell alone.
std::pair<Cell, Cell> current_range(TextEdit& e) {
  if (!e.marking) return {e.cursor, e.cursor};
  Cell a = e.anchor, b = e.cursor;
  if (reads_before(b, a)) std::swap(a, b);
  clear_text_mark(e);
  return {a, b};
}

void delete_at_cursor(TextEdit& e) {
  if (!e.marking) {
    delete_line_cells(e, e.cursor, 1);
    return;
  }
  const auto [a, b] = current_range(e);
  if (a.row == b.row) {
    delete_line_cells(e, a, b.column - a.column + 1);
    return;
  }
  delete_line_cells(e, a, e.right - a.column + 1);
  for (int row = a.row + 1; row < b.row; ++row) {
    delete_line_cells(e, {e.left, row}, e.visible_columns());
  }
  delete_line_cells(e, {e.left, b.row}, b.column - e.left + 1);
}

void move_text_cursor(TextEdit& e, int code) {
  Cell& c = e.cursor;
  switch (code) {
    case EV_BACKSPACE:
      --c.column;
      clamp_cursor(e);
      pull_cursor_left(e);
      delete_at_cursor(e);
      return;
    case EV_DEL:
      delete_at_cursor(e);
      break;
    case EV_TAB:
      c.column += 5;
      break;
    case EV_SHIFT_TAB:
      c.column -= 5;
      break;
    case EV_ENTER:
      ++c.row;
      c.column = e.left;
      break;
    case EV_HOME:
      c.column = e.left;
      break;
    case EV_UP:
      --c.row;
      break;
    case EV_DOWN:
      ++c.row;
      break;
    case EV_LEFT:
      --c.column;
      break;
    case EV_RIGHT:
      ++c.column;
      break;
    case EV_END: {
      const int line = std::clamp(c.row - e.top, 0, MAX_EDIT_LINES - 1);
      c.column = std::min(e.left + line_cell_count(e.grid, line), e.right);
      break;
    }
    default:
      break;
  }
  clamp_cursor(e);
  pull_cursor_left(e);
}

// Shifts a line right from column k within the visible width: the cell pushed out, if any.
std::optional<TextGridCell> shift_line_right(TextEdit& e, int line, int k) {
  auto& cells = e.grid.cells[static_cast<size_t>(line)];
  const int last = e.visible_columns() - 1;
  std::optional<TextGridCell> overflow;
  if (cells[static_cast<size_t>(last)].character != 0) overflow = cells[static_cast<size_t>(last)];
  for (int j = last; j > k; --j) cells[static_cast<size_t>(j)] = cells[static_cast<size_t>(j - 1)];
  cells[static_cast<size_t>(k)] = TextGridCell{0, static_cast<int16_t>(e.typing_colour)};
  return overflow;
}

void insert_text_char(TextEdit& e, int character) {
  const int l0 = e.cursor.row - e.top;
  const int k0 = e.cursor.column - e.left;
  const int lines = e.bottom - e.top + 1;
  std::array<std::optional<TextGridCell>, MAX_EDIT_LINES> overflow{};
  int shifted = 1;
  overflow[0] = shift_line_right(e, l0, k0);
  while (overflow[static_cast<size_t>(shifted - 1)] && shifted < MAX_EDIT_LINES &&
         l0 + shifted < lines) {
    overflow[static_cast<size_t>(shifted)] = shift_line_right(e, l0 + shifted, 0);
    ++shifted;
  }
  e.grid.cells[static_cast<size_t>(l0)][static_cast<size_t>(k0)] = {
      static_cast<int16_t>(character), static_cast<int16_t>(e.typing_colour)};
  for (int s = shifted - 1; s >= 1; --s) {
    if (overflow[static_cast<size_t>(s - 1)]) {
      e.grid.cells[static_cast<size_t>(l0) + static_cast<size_t>(s)][0] =
          *overflow[static_cast<size_t>(s) - 1];
    }
  }
  for (int s = 0; s < shifted; ++s) {
    redraw_text_cells(e, s == 0 ? e.cursor.column : e.left, e.top + l0 + s, e.right,
                      e.top + l0 + s);
  }
  move_text_cursor(e, EV_RIGHT);
}

void show_text_entry_menu(TextEdit& e) {
  e.menu = menu_layout(e.ui, TEXT_ENTRY_ITEMS);
  menu_draw(e.ui, e.menu, "TEXT ENTRY");
}

void draw_cursor(TextEdit& e) { toggle_text_cursor(e.ui, e.cursor.column, e.cursor.row); }

// Colours the range in the colour picked from the Menu panel's palette or typed.
void edit_text_colour(TextEdit& e) {
  EditorUi& ui = e.ui;
  clear_menu_area(ui);
  show_prompt(ui, "EDIT TEXT COLOR");
  set_text_background(ui, ui.colours.panel_background);
  editor_write_bios_string(ui, 2, 4, "(0-15):", ui.colours.menu_attribute);
  const ScreenLayout& l = ui.layout;
  if (ui.colour_ui) {
    for (int i = 0; i < 16; ++i) {
      const int column = i < 8 ? 2 : 8;
      const int row = i < 8 ? i + 6 : i - 2;
      char number[4];
      std::snprintf(number, sizeof number, "%d", i);
      editor_write_bios_string(ui, column, row, number, ui.colours.menu_attribute);
      const PixelRect swatch{l.cw * (column + 3), row * l.ch, l.cw * (column + 5),
                             (row + 1) * l.ch - 1};
      fill_pixel_rect(swatch, COLOUR_TABLE[static_cast<size_t>(i)]);
      draw_sunken_border(swatch.x1 + 2, swatch.y1 + 2, swatch.x2 - 2, swatch.y2 - 2);
    }
  }
  std::string text = std::to_string(colour_to_swatch(e.typing_colour & 15) & 15);
  draw_cell_box(ui, 10, 4, 12, 4);
  int key = edit_line(ui, {4, 10, 12}, text, 256, 0, true);
  if (key == EV_LEFT_CLICK) {
    key = EV_ESC;
    if (auto cell = editor_text_cell_at_mouse(ui)) {
      const int g = (cell->column - 2) / 6;
      const int r = cell->row - 6;
      if ((g == 0 || g == 1) && r >= 0 && r <= 7 && cell->column >= 2) {
        text = std::to_string(8 * g + r);
        key = EV_ENTER;
      }
    }
  }
  clear_menu_area(ui);
  if (key == EV_ESC) return;
  const int n = std::clamp(std::atoi(text.c_str()), 0, 15);
  e.typing_colour = (e.typing_colour & ~15) | (COLOUR_TABLE[static_cast<size_t>(n)] & 15);
  const auto [a, b] = current_range(e);
  for (Cell c = a;;) {
    e.cell_at(c).colour = static_cast<int16_t>(e.typing_colour);
    draw_text_cell(e, c.column, c.row, e.cell_at(c));
    if (c == b) break;
    if (++c.column > e.right) {
      c.column = e.left;
      if (++c.row > e.bottom) break;
    }
  }
}

void justify_text_lines(TextEdit& e) {
  const int a = run_menu(e.ui, JUSTIFY_ITEMS, "JUSTIFY");
  if (a < 0 || a > 2) return;
  const auto [first, last] = current_range(e);
  for (int row = first.row; row <= last.row; ++row) {
    e.grid.justify[static_cast<size_t>(row - e.top)] = static_cast<int16_t>(a);
  }
  draw_line_justification_marks(e);
}

void run_text_entry_item(TextEdit& e, int item) {
  switch (item) {
    case 0:
      e.aborted = true;
      break;
    case 1:
      edit_text_colour(e);
      break;
    case 2:
      justify_text_lines(e);
      break;
    default:
      break;
  }
}

Cell clamped_to_area(const TextEdit& e, Cell c) {
  return {std::clamp(c.column, e.left, e.right), std::clamp(c.row, e.top, e.bottom)};
}

// A click in the text: the cursor goes there, or a drag marks from there to the release.
void mouse_select_text(TextEdit& e, Cell click) {
  click = clamped_to_area(e, click);
  e.cursor = click;
  draw_cursor(e);
  bool dragged = false;
  Cell last = click;
  int x = 0, y = 0;
  // A held button reads as a left click on every poll; anything else is its release.
  while (editor_poll_key_or_click(e.ui, x, y) == EV_LEFT_CLICK) {
    const auto cell = editor_text_cell_at_mouse(e.ui);
    wait_for_input(IDLE_WAIT_MS);
    if (!cell) continue;
    const Cell now = clamped_to_area(e, {cell->column, cell->row});
    if (now == last) continue;
    if (!dragged) draw_cursor(e);
    dragged = true;
    e.marking = true;
    highlight_text_range(e, click, now, 1);
    last = now;
  }
  if (dragged) {
    e.anchor = click;
    e.cursor = last;
  } else {
    draw_cursor(e);
    e.cursor = click;
    move_text_cursor(e, EV_LEFT_CLICK);
  }
}

// Where the cursor was last drawn, while it still stands there.
struct DrawnCursor {
  bool shown = false;
  Cell at{0, 0};
};

// The block cursor, or the marked range, where the cursor now stands; drawn again only after it
// moved or a key took it away.
void show_text_cursor(TextEdit& e, DrawnCursor& drawn) {
  if (drawn.shown && drawn.at == e.cursor) return;
  if (e.marking) {
    highlight_text_range(e, e.anchor, e.cursor, 1);
  } else {
    draw_cursor(e);
    e.anchor = e.cursor;
  }
  drawn = {true, e.cursor};
}

void show_entry_hint(TextEdit& e) {
  if (e.hint_shown) return;
  // A note left standing by the sketch behind the window would hide how to use it.
  e.ui.message_pending = false;
  show_message(e.ui, "Press F6 to mark text, Esc to use menu");
  e.hint_shown = true;
}

// The next key or click, with the cell a click fell on. A left click that cannot start a drag
// (while marking, or outside the text) is taken whole, as EV_CLICK_RELEASED once the button is
// let go.
int next_entry_event(TextEdit& e, std::optional<CellPosition>& clicked) {
  int x = 0, y = 0;
  int code = editor_poll_key_or_click(e.ui, x, y);
  if (code == EV_LEFT_CLICK || code == EV_RIGHT_CLICK) clicked = editor_text_cell_at_mouse(e.ui);
  if (code == EV_LEFT_CLICK && clicked) {
    const bool in_text = clicked->row >= e.top && clicked->row <= e.bottom &&
                         clicked->column >= e.c1 && clicked->column <= e.right;
    if (e.marking || !in_text) {
      // A held button reads as a left click on every poll: sleep until the next change, so
      // that holding it costs nothing.
      while (editor_poll_key_or_click(e.ui, x, y) == EV_LEFT_CLICK) wait_for_input(IDLE_WAIT_MS);
      code = EV_CLICK_RELEASED;
    }
  }
  return code;
}

// Runs one item of the menu, then puts the menu and the hint back.
void run_entry_item(TextEdit& e, int item) {
  menu_remove_buttons(e.ui, e.menu);
  run_text_entry_item(e, item);
  show_text_entry_menu(e);
  e.hint_shown = false;
}

// A click taken whole: on the title's buttons, on a menu item, or in the window to place the
// cursor there.
void act_on_click_released(TextEdit& e, CellPosition clicked) {
  const int hit = popup_title_hit(e.ui, clicked.row, clicked.column);
  const int item = menu_item_at(e.menu, clicked.row, clicked.column);
  if (hit == EV_ENTER) {
    e.accepted = true;
  } else if (hit == EV_ESC) {
    e.aborted = true;
  } else if (hit == EV_F3) {
    // The rest of the title row does nothing.
  } else if (item >= 0 && item < e.menu.item_count()) {
    run_entry_item(e, item);
  } else if (popup_contains_cell(e.ui, clicked.row, clicked.column)) {
    if (e.marking) clear_text_mark(e);
    e.cursor = {clicked.column, clicked.row};
    move_text_cursor(e, EV_LEFT_CLICK);
  }
}

void act_on_entry_event(TextEdit& e, int code, const std::optional<CellPosition>& clicked) {
  switch (code) {
    case EV_ENTER:
      if (e.ui.mouse_enabled) {
        move_text_cursor(e, EV_ENTER);
      } else {
        e.accepted = true;
      }
      break;
    case EV_OK_BUTTON:
      e.accepted = true;
      break;
    case EV_ESC:
      // Standing, so that the menu's own line does not cover how to get back to the text.
      show_error(e.ui, "Select option or press Esc to return to edit");
      run_entry_item(e, menu_run(e.ui, e.menu, "", false));
      break;
    case EV_F6:
      if (e.marking) {
        clear_text_mark(e);
      } else {
        e.anchor = e.cursor;
        e.marking = true;
      }
      break;
    case EV_LEFT_CLICK:
      if (clicked) mouse_select_text(e, {clicked->column, clicked->row});
      break;
    case EV_CLICK_RELEASED:
      if (clicked) act_on_click_released(e, *clicked);
      break;
    case EV_RIGHT_CLICK:
    case EV_ESC_BUTTON:
      e.aborted = true;
      break;
    default:
      if (code >= FIRST_TYPED_CHARACTER && code <= LAST_TYPED_CHARACTER) {
        if (e.marking) clear_text_mark(e);
        insert_text_char(e, code);
      } else {
        move_text_cursor(e, code);
      }
      break;
  }
}

int text_entry_loop(TextEdit& e) {
  show_text_entry_menu(e);
  e.cursor = {e.left, e.top};
  DrawnCursor drawn;
  while (!e.accepted && !e.aborted) {
    show_text_cursor(e, drawn);
    show_entry_hint(e);
    std::optional<CellPosition> clicked;
    const int code = next_entry_event(e, clicked);
    if (code == EV_NONE) {
      wait_for_input(IDLE_WAIT_MS);
      continue;
    }
    if (!e.marking) draw_cursor(e);  // the block cursor goes while the key acts
    drawn.shown = false;
    if (code >= EV_MENU_BUTTON_BASE && code < EV_MENU_BUTTON_BASE + e.menu.item_count()) {
      run_entry_item(e, code - EV_MENU_BUTTON_BASE);
    } else {
      act_on_entry_event(e, code, clicked);
    }
  }
  menu_remove_buttons(e.ui, e.menu);
  show_message(e.ui, "");
  return e.aborted ? EV_ESC : 0;
}

int run_text_editor(Editor& editor, CellRect window, std::string_view title, PackedText& text,
                    bool close) {
  EditorUi& ui = editor.ui;
  clear_menu_area(ui);
  popup_open(ui, window, title, POPUP_WITH_BUTTONS);
  const CellRect inner = ui.popup_bounds;
  TextEdit e{.editor = editor,
             .ui = ui,
             .grid = decode_text_grid(text),
             .c1 = inner.column1,
             .r1 = inner.row1,
             .c2 = inner.column2,
             .r2 = inner.row2,
             .left = inner.column1 + 2,
             .right = inner.column2 - 1,
             .top = inner.row1 + 2,
             .bottom = std::min(inner.row2, inner.row1 + 1 + MAX_EDIT_LINES),
             .cursor = {},
             .anchor = {}};
  const int cw = ui.layout.cw, ch = ui.layout.ch;
  {
    MouseHidden hidden{ui.console};
    const PixelRect area{e.left * cw, e.top * ch, e.c2 * cw - 1, (e.bottom + 1) * ch - 1};
    fill_pixel_rect(area, 0);
    if (ui.colour_ui) draw_sunken_border(area.x1 - 2, area.y1 - 2, area.x2 + 2, area.y2 + 2);
  }
  ui.popup_bounds.column2 -= 1;
  draw_line_justification_marks(e);
  redraw_text_cells(e, e.left, e.top, e.right, e.bottom);
  const int result = text_entry_loop(e);
  if (result != EV_ESC) text = encode_text_grid(e.grid);
  ui.popup_bounds.column2 += 1;
  if (close) popup_close(ui);
  return result;
}

}  // namespace

int text_editor(Editor& editor, CellRect window, PackedText& text) {
  return run_text_editor(editor, window, "TEXT", text, true);
}

int label_editor(Editor& editor, CellRect window, std::string_view title, PackedText& text) {
  return run_text_editor(editor, window, title, text, false);
}
