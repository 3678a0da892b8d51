/*
 * Edits one string in place through a window of cells on one text row. edit_line loops: it scrolls
 * the window to the cursor, shows the cursor, waits for an event, takes the cursor off again and
 * then ends the edit, moves the cursor or passes the key to apply_editing_key. LineState carries
 * the position between these steps and refers to the caller's string, so every change is already
 * in that string when the edit ends, with Esc too.
 */
#include "editor/ui/line_edit.h"

#include <algorithm>

#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/popup.h"
#include "platform/bios.h"

namespace {

int length_of(const std::string& text) { return static_cast<int>(text.size()); }

// These keys go back to the caller unprocessed, which decides where to move; Left, Right, Home and
// End stay inside the line.
bool ends_edit(int key) {
  switch (key) {
    case EV_TAB:
    case EV_ENTER:
    case EV_ESC:
    case EV_SHIFT_TAB:
    case EV_ALT_I:
    case EV_ALT_D:
    case EV_F3:
    case EV_F7:
    case EV_F8:
    case EV_UP:
    case EV_PGUP:
    case EV_DOWN:
    case EV_PGDN:
      return true;
    default:
      return false;
  }
}

struct LineState {
  EditCells cells;
  std::string& text;
  int capacity;
  int cursor;
  int offset = 0;  // first character shown
  bool replace;

  int window() const { return cells.last - cells.first + 1; }
};

// Writes the visible part of the text from a character on, blanks after its end.
void draw_from(EditorUi& ui, const LineState& line, int from) {
  const int start = std::max(from, line.offset);
  const int shown_end = line.offset + line.window();
  if (start >= shown_end) return;
  std::string part;
  for (int i = start; i < shown_end; ++i) {
    part += i < length_of(line.text) ? line.text[i] : ' ';
  }
  set_text_background(ui, ui.colours.highlight);
  editor_write_bios_string(ui, line.cells.first + start - line.offset, line.cells.row, part,
                           ui.colours.highlight + 128);
}

std::string visible_text(const LineState& line) {
  if (line.offset >= length_of(line.text)) return {};
  return line.text.substr(line.offset, line.window());
}

// Drawn by toggling, so the second call has to see the same text, cursor, offset and replace flag
// as the first, or marks stay behind.
void toggle_cursor(EditorUi& ui, const LineState& line) {
  if (line.replace) {
    xor_highlight_text(ui, line.cells.first, line.cells.row, visible_text(line));
  } else {
    toggle_text_cursor(ui, line.cells.first + line.cursor - line.offset, line.cells.row);
  }
}

void scroll_to_cursor(EditorUi& ui, LineState& line) {
  int offset = line.offset;
  if (line.cursor < offset) offset = line.cursor;
  // Brings the cursor into the last cell: with 8 cells, offset 0 and cursor 8 the offset becomes
  // 1.
  if (line.cursor > offset + line.window() - 1) offset = line.cursor - (line.window() - 1);
  if (offset != line.offset) {
    line.offset = offset;
    draw_from(ui, line, offset);
  }
}

void apply_editing_key(EditorUi& ui, LineState& line, int key) {
  std::string& text = line.text;
  const int capacity = line.capacity;
  const int end = length_of(text);
  switch (key) {
    case EV_HOME:
      line.cursor = 0;
      return;
    case EV_END:
      // A full text has no free position after it, so the cursor stops on its last character: 7
      // for 8 characters at capacity 8.
      line.cursor = std::min(end, capacity - 1);
      return;
    case EV_LEFT:
      line.cursor = std::max(0, line.cursor - 1);
      return;
    case EV_RIGHT:
      if (line.cursor < end && line.cursor < capacity - 1) ++line.cursor;
      return;
    case EV_DEL:
      if (line.cursor >= end) {
        ui_beep(ui);
        return;
      }
      text.erase(line.cursor, 1);
      draw_from(ui, line, line.cursor);
      return;
    case EV_BACKSPACE:
      // At the start of the text this deletes the first character.
      if (line.cursor > 0) --line.cursor;
      if (line.cursor < length_of(text)) text.erase(line.cursor, 1);
      draw_from(ui, line, line.cursor);
      return;
    default:
      break;
  }
  if (key < 32 || key > 255) return;
  text.insert(text.begin() + std::min(line.cursor, end), static_cast<char>(key));
  // Inserting into a full text pushes its last character out: at capacity 4, X typed at position 1
  // of ABCD gives AXBC.
  if (length_of(text) > capacity) text.resize(capacity);
  draw_from(ui, line, line.cursor);
  if (line.cursor + 1 < capacity) ++line.cursor;
}

}  // namespace

void redraw_field_text(EditorUi& ui, EditCells cells, std::string_view text) {
  const int width = cells.last - cells.first + 1;
  std::string shown(text.substr(0, std::max(0, width)));
  shown.resize(std::max(0, width), ' ');
  set_text_background(ui, ui.colours.highlight);
  editor_write_bios_string(ui, cells.first, cells.row, shown, ui.colours.highlight + 128);
}

int edit_line(EditorUi& ui, EditCells cells, std::string& text, int capacity, int cursor,
              bool replace) {
  capacity = std::max(1, capacity);
  if (length_of(text) > capacity) text.resize(capacity);
  LineState line{
      cells, text, capacity, std::clamp(cursor, 0, length_of(text)), 0, replace && !text.empty()};
  draw_from(ui, line, 0);
  for (;;) {
    scroll_to_cursor(ui, line);
    bios_set_cursor(cells.first + line.cursor - line.offset, cells.row);
    toggle_cursor(ui, line);
    int key = editor_wait_key_or_click(ui);
    // Taken off before the event is looked at, since everything below may change the state the
    // cursor was drawn from.
    toggle_cursor(ui, line);

    if (key == EV_RIGHT_CLICK) key = EV_ESC;
    if (key == EV_LEFT_CLICK) {
      const auto cell = editor_text_cell_at_mouse(ui);
      if (!cell) return EV_LEFT_CLICK;
      if (const int code = popup_title_hit(ui, cell->row, cell->column); code != EV_NONE) {
        return code;
      }
      if (cell->row == cells.row && cell->column >= cells.first && cell->column <= cells.last) {
        // The cell counts from the first character shown: with offset 2 and the box starting at
        // column 10, a click on column 14 means position 6, or the end of a shorter text.
        line.cursor = std::min(line.offset + cell->column - cells.first, length_of(text));
        line.cursor = std::min(line.cursor, capacity - 1);
        line.replace = false;
        continue;
      }
      return EV_LEFT_CLICK;
    }
    if (ends_edit(key)) return key;
    if (key == EV_F2) {
      line.replace = false;
      continue;
    }
    // Any key that gets this far in replace mode, a cursor key included, empties the text first
    // and is then applied to the empty line.
    if (line.replace) {
      line.replace = false;
      text.clear();
      line.cursor = 0;
      line.offset = 0;
      draw_from(ui, line, 0);
    }
    apply_editing_key(ui, line, key);
  }
}
