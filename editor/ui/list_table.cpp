/*
 * Builds, draws and edits a grid of text cells in a popup. The calls have an order:
 * make_list_table sizes the cells, list_window_open works out the screen columns and the top row,
 * and list_table_edit relies on both. Editing alternates between edit_line, which changes the
 * current cell's string directly, and move_for_key, which turns the key that ended it into a new
 * cell or a result. Cells keep what was typed even when the result is EV_ESC, so a caller that
 * wants to discard changes needs its own copy.
 */
#include "editor/ui/list_table.h"

#include <algorithm>
#include <cstdio>

#include "core/console/bevels.h"
#include "core/files/paths.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/line_edit.h"
#include "editor/ui/pick_list.h"
#include "editor/ui/popup.h"

namespace {

// The window's rows, counted from its top: the headings, then the ten visible rows.
constexpr int HEADING_ROW = 3;
constexpr int FIRST_CELL_ROW = 5;
constexpr int WINDOW_HEIGHT = 15;
// The row numbers stand in the window's columns 3 to 5; the first column of cells at 9.
constexpr int NUMBER_COLUMN = 3;
constexpr int FIRST_CELL_COLUMN = 9;
constexpr int COLUMN_GAP = 3;

int length_of(std::string_view text) { return static_cast<int>(text.size()); }

// Where the table stands on the screen while it is edited.
struct ListView {
  int top_row = 0;  // text row of the first visible row
  int first = 0;    // the table row shown at the top
  int row = 0;      // the current cell
  int column = 0;
  int cursor = 0;
};

void fill_cells_pixels(EditorUi& ui, const PixelRect& rect, int colour, bool sunken) {
  fill_pixel_rect(rect, colour);
  if (sunken && ui.colour_ui) {
    MouseHidden hidden{ui.console};
    draw_sunken_border_edge(rect.x1, rect.y1, rect.x2, rect.y2, true, true);
  }
}

void draw_visible_rows(EditorUi& ui, const ListTable& table, const ListView& view) {
  // Works back from the first column to the window's left edge, which is not stored: a first
  // column at 19 puts the numbers at 13. There has to be at least one column.
  const int number_column =
      table.columns.front().screen_column - (FIRST_CELL_COLUMN - NUMBER_COLUMN);
  for (int k = 0; k < LIST_VISIBLE_ROWS; ++k) {
    const int row = view.first + k;
    const int screen_row = view.top_row + k;
    char number[16];
    std::snprintf(number, sizeof number, "%3d", row + 1);
    set_text_background(ui, ui.colours.popup_background);
    editor_write_bios_string(ui, number_column, screen_row, number, ui.colours.form_text_attribute);
    set_text_background(ui, ui.colours.highlight);
    for (const ListColumn& column : table.columns) {
      std::string text = column.cells[static_cast<size_t>(row)];
      // Pads a short text with blanks, so that scrolling leaves nothing of the row shown there
      // before, and cuts a long one to its box.
      text.resize(static_cast<size_t>(column.width), ' ');
      editor_write_bios_string(ui, column.screen_column, screen_row, text,
                               ui.colours.highlight + 128);
    }
  }
}

// The cell a click inside the window points at; false for a click that cancels.
bool cell_at_click(const EditorUi& ui, const ListTable& table, ListView& view) {
  const auto cell = editor_text_cell_at_mouse(ui);
  if (!cell || !popup_contains_cell(ui, cell->row, cell->column)) return false;
  // A click above or below the grid but inside the window counts as the nearest visible row.
  const int visible = std::clamp(cell->row - view.top_row, 0, LIST_VISIBLE_ROWS - 1);
  view.row = view.first + visible;
  view.column = static_cast<int>(table.columns.size()) - 1;
  for (size_t j = 0; j < table.columns.size(); ++j) {
    const ListColumn& column = table.columns[j];
    // The first column that ends to the right of the click takes it, so a gap belongs to the
    // column after it: with cells at 19 to 26 and the next at 30, a click on 28 means the second
    // column. The row numbers count as the first column, and anything further right as the last.
    if (cell->column < column.screen_column + column.width) {
      view.column = static_cast<int>(j);
      break;
    }
  }
  view.cursor = 0;
  return true;
}

enum EditStep : int {
  STEP_ON = 0,
  STEP_DONE = 1,
};

// Moves the current cell for the key that ended the edit; beeps where it cannot move.
EditStep move_for_key(EditorUi& ui, ListTable& table, ListView& view, int key, int& result,
                      std::string_view picker_title, std::string_view picker_extension) {
  const int columns = static_cast<int>(table.columns.size());
  const int last_row = table.rows - 1;
  // The cursor the last edit started with, not where it ended, since edit_line does not report its
  // final position.
  const int before = view.cursor;
  view.cursor = 0;
  switch (key) {
    case EV_TAB:
      if (view.column + 1 < columns) {
        ++view.column;
      } else if (view.row < last_row) {
        view.column = 0;
        ++view.row;
      } else {
        ui_beep(ui);
      }
      return STEP_ON;
    case EV_SHIFT_TAB: {
      if (view.column > 0) {
        --view.column;
      } else if (view.row > 0) {
        view.column = columns - 1;
        --view.row;
      } else {
        ui_beep(ui);
        return STEP_ON;
      }
      // Going backwards enters the cell at the end of its text, but not beyond its last character
      // position: 7 for a full cell of width 8.
      const ListColumn& column = table.columns[static_cast<size_t>(view.column)];
      view.cursor =
          std::min(length_of(column.cells[static_cast<size_t>(view.row)]), column.width - 1);
      return STEP_ON;
    }
    case EV_UP:
    case EV_DOWN: {
      const int next = view.row + (key == EV_UP ? -1 : 1);
      if (next < 0 || next > last_row) {
        ui_beep(ui);
      } else {
        view.row = next;
      }
      const ListColumn& column = table.columns[static_cast<size_t>(view.column)];
      // A shorter text in the new row pulls the cursor back to its end.
      view.cursor = std::min(before, length_of(column.cells[static_cast<size_t>(view.row)]));
      return STEP_ON;
    }
    case EV_PGUP:
      if (view.row == 0) ui_beep(ui);
      // Moves row and window together so that the cell keeps its place on the screen. From row 4
      // with first 0 this gives -6 and -10, which the caller turns into 0 and 0.
      view.row -= LIST_VISIBLE_ROWS;
      view.first -= LIST_VISIBLE_ROWS;
      return STEP_ON;
    case EV_PGDN:
      if (view.row == last_row) ui_beep(ui);
      view.row += LIST_VISIBLE_ROWS;
      view.first += LIST_VISIBLE_ROWS;
      return STEP_ON;
    case EV_F3: {
      const std::string pattern = build_search_pattern("", ui.data_directory, picker_extension);
      std::string name;
      if (show_directory_list(ui, picker_title, pattern, name) == EV_ENTER) {
        // The file lies in the data directory, which completes a cell's name anyway; without
        // it the name fits the cell.
        const PathParts parts = split_path(name);
        // The name goes into the first column of the current row whichever column is being edited,
        // and the current cell stays where it was.
        ListColumn& first = table.columns[0];
        first.cells[static_cast<size_t>(view.row)] =
            (parts.base + parts.extension).substr(0, static_cast<size_t>(first.width));
      }
      return STEP_ON;
    }
    case EV_LEFT_CLICK:
      if (cell_at_click(ui, table, view)) return STEP_ON;
      result = EV_ESC;
      return STEP_DONE;
    case EV_ENTER:
      result = EV_ENTER;
      return STEP_DONE;
    case EV_ESC:
    case EV_RIGHT_CLICK:
      result = EV_ESC;
      return STEP_DONE;
    default:
      ui_beep(ui);
      return STEP_ON;
  }
}

}  // namespace

ListTable make_list_table(int rows, std::vector<ListColumn> columns) {
  ListTable table;
  // Ten rows at least, so that each visible line has a table row behind it and drawing needs no
  // end check.
  table.rows = std::max(rows, LIST_VISIBLE_ROWS);
  if (columns.size() > LIST_MAX_COLUMNS) columns.resize(LIST_MAX_COLUMNS);
  for (ListColumn& column : columns) {
    // A width of 1 or more keeps width - 1, used as a cursor limit and for the last cell, from
    // going negative.
    column.width = std::max(column.width, 1);
    // Replaces whatever cells the caller passed in.
    column.cells.assign(static_cast<size_t>(table.rows), std::string());
  }
  table.columns = std::move(columns);
  return table;
}

void list_window_open(EditorUi& ui, ListTable& table, int left, int top, std::string_view title) {
  // Widths of 8 and 12 give 8 + 11 + 15 = 34. The cells then stand at left + 9 to 16 and left + 20
  // to 31, three columns short of the right edge.
  int total = 8;
  for (const ListColumn& column : table.columns) total += column.width + COLUMN_GAP;
  popup_open(ui, {left, top, left + total, top + WINDOW_HEIGHT}, title, POPUP_WITH_BUTTONS);
  table.top_row = top + FIRST_CELL_ROW;

  const ScreenLayout& layout = ui.layout;
  const int cw = layout.cw;
  const int ch = layout.ch;
  const int y1 = ch * (top + FIRST_CELL_ROW) - 2;
  const int y2 = ch * (top + WINDOW_HEIGHT);
  set_text_background(ui, ui.colours.popup_background);
  editor_write_bios_string(ui, left + NUMBER_COLUMN, top + HEADING_ROW, "No.",
                           ui.colours.popup_title_attribute);
  if (ui.colour_ui) {
    fill_cells_pixels(ui, {(left + 2) * cw, y1, (left + 6) * cw, y2}, ui.colours.popup_background,
                      true);
  }
  int x = left + FIRST_CELL_COLUMN;
  for (ListColumn& column : table.columns) {
    column.screen_column = x;
    const int heading_column = x + (column.width - length_of(column.heading)) / 2;
    set_text_background(ui, ui.colours.popup_background);
    // A heading wider than its column would centre to the left of it, so it starts at x instead
    // and is cut to the width.
    editor_write_bios_string(ui, std::max(heading_column, x), top + HEADING_ROW,
                             std::string_view(column.heading).substr(0, column.width),
                             ui.colours.popup_title_attribute);
    fill_cells_pixels(ui, {x * cw - 2, y1, (x + column.width) * cw + 1, y2}, ui.colours.highlight,
                      true);
    x += column.width + COLUMN_GAP;
  }
}

int list_table_edit(EditorUi& ui, ListTable& table, std::string_view picker_title,
                    std::string_view picker_extension) {
  if (table.columns.empty()) return EV_ESC;
  ListView view;
  view.top_row = table.top_row;
  draw_visible_rows(ui, table, view);
  for (;;) {
    ListColumn& column = table.columns[static_cast<size_t>(view.column)];
    std::string& text = column.cells[static_cast<size_t>(view.row)];
    const EditCells cells{view.top_row + view.row - view.first, column.screen_column,
                          column.screen_column + column.width - 1};
    // Each cell is entered in replace mode: typing overwrites it, while F2 or a click into it
    // keeps its text.
    const int key = edit_line(ui, cells, text, column.width, view.cursor, true);
    int result = EV_ESC;
    const int first = view.first;
    if (move_for_key(ui, table, view, key, result, picker_title, picker_extension) == STEP_DONE) {
      return result;
    }
    view.row = std::clamp(view.row, 0, table.rows - 1);
    // The row is settled first, then the window is pulled around it, then kept inside the table.
    // Tab from row 9 to row 10 with first 0 gives first 1. With 25 rows, PgDn from row 12 with
    // first 8 gives row 22 and first 18, which ends as 15.
    view.first = std::clamp(view.first, view.row - LIST_VISIBLE_ROWS + 1, view.row);
    view.first = std::clamp(view.first, 0, table.rows - LIST_VISIBLE_ROWS);
    // F3 may have changed a cell other than the current one, which edit_line would not redraw.
    if (view.first != first || key == EV_F3) draw_visible_rows(ui, table, view);
  }
}
