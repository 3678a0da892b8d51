// The list table: an editable grid of up to four text columns in a popup window, ten rows in
// view, moved through with Tab, the arrows, the page keys and the mouse; F3 puts a file chosen
// from the directory into the first column. The slide-reel editor uses it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/ui.h"

inline constexpr int LIST_MAX_COLUMNS = 4;
inline constexpr int LIST_VISIBLE_ROWS = 10;

struct ListColumn {
  int width = 8;          // characters a cell holds and shows
  int screen_column = 0;  // text column of the cells; set by list_window_open
  std::string heading;
  std::vector<std::string> cells;  // one per row
};

struct ListTable {
  int rows = LIST_VISIBLE_ROWS;  // at least ten
  int top_row = 0;               // text row of the first visible row; set by list_window_open
  std::vector<ListColumn> columns;
};

// A table of rows (at least ten) and columns of these widths (more than four count as four),
// every cell empty.
ListTable make_list_table(int rows, std::vector<ListColumn> columns);

// The window of the table from (left, top): the number column and each column's heading and box.
// Sets each column's screen column. Close it with popup_close.
void list_window_open(EditorUi& ui, ListTable& table, int left, int top, std::string_view title);

// Edits the cells in the window list_window_open opened: EV_ENTER or EV_ESC. F3 lists the files
// of the data directory with the picker's extension under the picker's title; the chosen one
// goes into the first column.
int list_table_edit(EditorUi& ui, ListTable& table, std::string_view picker_title,
                    std::string_view picker_extension);
