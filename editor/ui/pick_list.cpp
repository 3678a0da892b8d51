/*
 * Draws texts in a popup grid, scrolls them or lets one be chosen, and runs the directory picker
 * on that grid. pick_list fills a PickGrid and passes it to run_viewer or run_chooser, which move
 * its first index by the keys and redraw when it changes; the cell helpers work out each position
 * from that index. The picker turns a name into a search pattern, lists the files found by base
 * name, and uses the chosen index to get back to the whole name.
 */
#include "editor/ui/pick_list.h"

#include <algorithm>
#include <cctype>

#include "core/files/paths.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/popup.h"
#include "platform/dos_files.h"

namespace {

// The grid's window and where its first cell stands.
constexpr CellRect PICK_WINDOW{10, 4, 70, 17};
// The ten rows take 7 to 16 and the 57 cells take columns 12 to 68, inside the window's edges at
// row 17 and column 70.
constexpr int GRID_COLUMN = 12;
constexpr int GRID_ROW = 7;
constexpr int GRID_WIDTH = 57;  // cells shared by the columns
constexpr size_t TITLE_CAPACITY = 59;

// The state of one run of the grid.
struct PickGrid {
  std::span<const std::string> texts;
  int count = 0;
  int columns = 1;
  int width = 1;  // cells per column
  int first = 0;  // index of the text in the top-left cell

  int page() const { return PICK_ROWS * columns; }
};

// A text longer than its column is cut one cell short of the next column, so that the two stay
// apart.
std::string cell_text(const PickGrid& grid, int index) {
  // An index past the end gives a blank cell, so drawing a page also wipes old text. At width 11 a
  // text of 11 or more characters keeps 10; at width 1 the cut is skipped, as it would leave
  // nothing.
  std::string text = index < grid.count ? grid.texts[index] : std::string();
  if (grid.width > 1 && static_cast<int>(text.size()) >= grid.width) {
    text.resize(static_cast<size_t>(grid.width - 1));
  }
  text.resize(static_cast<size_t>(grid.width), ' ');
  return text;
}

// Texts run down a column before the next one starts. With first 3 and width 11, index 23 is 20
// places on: column 12 + 20 / 10 * 11 = 34, row 7 + 20 % 10 = 7.
int cell_column(const PickGrid& grid, int index) {
  return GRID_COLUMN + (index - grid.first) / PICK_ROWS * grid.width;
}
int cell_row(const PickGrid& grid, int index) {
  return GRID_ROW + (index - grid.first) % PICK_ROWS;
}

void draw_grid(EditorUi& ui, const PickGrid& grid) {
  set_text_background(ui, ui.colours.popup_background);
  for (int i = grid.first; i < grid.first + grid.page(); ++i) {
    editor_write_bios_string(ui, cell_column(grid, i), cell_row(grid, i), cell_text(grid, i),
                             ui.colours.form_text_attribute);
  }
}

// The highlight leaves the last cell of a column out, so that neighbours stay apart.
void toggle_highlight(EditorUi& ui, const PickGrid& grid, int index) {
  const std::string text = cell_text(grid, index).substr(0, static_cast<size_t>(grid.width - 1));
  toggle_item_highlight(ui, cell_row(grid, index), cell_column(grid, index), text);
}

// The index of the text under the mouse, or -1.
int index_at_mouse(const EditorUi& ui, const PickGrid& grid) {
  const auto cell = editor_text_cell_at_mouse(ui);
  if (!cell) return -1;
  const int row = cell->row - GRID_ROW;
  const int column = cell->column - GRID_COLUMN;
  if (row < 0 || row >= PICK_ROWS || column < 0 || column >= grid.width * grid.columns) return -1;
  // Reverses cell_column and cell_row: with first 0 and width 11, row 10 and column 34 give 22 /
  // 11 * 10 + 3 = 23.
  const int index = grid.first + column / grid.width * PICK_ROWS + row;
  return index < grid.count ? index : -1;
}

// The viewer: the keys scroll the grid. EV_ENTER or EV_ESC.
int run_viewer(EditorUi& ui, PickGrid& grid) {
  for (;;) {
    const int key = editor_wait_key_or_click(ui);
    int first = grid.first;
    switch (key) {
      case EV_ENTER:
      case EV_LEFT_CLICK:
        return EV_ENTER;
      case EV_ESC:
      case EV_RIGHT_CLICK:
        return EV_ESC;
      case EV_HOME:
        first = 0;
        break;
      case EV_UP:
        first -= 1;
        break;
      case EV_DOWN:
        first += 1;
        break;
      case EV_PGUP:
        first -= grid.page();
        break;
      case EV_PGDN:
        first += grid.page();
        break;
      case EV_END:
        first = grid.count - grid.page();
        break;
      default:
        ui_beep(ui);
        break;
    }
    // Keeps the last page full: with 60 texts and a page of 50, first stops at 10. With less than
    // a page of texts the upper bound is negative and first becomes 0.
    first = std::max(0, std::min(first, grid.count - grid.page()));
    if (first != grid.first) {
      grid.first = first;
      draw_grid(ui, grid);
    }
  }
}

// Where the highlight goes for a key; the index itself when the key does not move it, -1 for a
// key the grid does not know.
int moved_index(const PickGrid& grid, int index, int key, int& first) {
  // Up from index 0 and Page Up from an index below one page also come out negative, so the
  // chooser beeps and stays. Results past the end are left for the chooser to clamp.
  switch (key) {
    case EV_HOME:
      return 0;
    case EV_END:
      return grid.count - 1;
    case EV_UP:
      return index - 1;
    case EV_DOWN:
      return index + 1;
    case EV_LEFT:
      // Left and Right keep the row, so a step that would leave the texts stays put instead of
      // being clamped to another row.
      return index - PICK_ROWS >= 0 ? index - PICK_ROWS : index;
    case EV_RIGHT:
      return index + PICK_ROWS < grid.count ? index + PICK_ROWS : index;
    case EV_PGUP:
      first -= grid.page();
      return index - grid.page();
    case EV_PGDN:
      first += grid.page();
      return index + grid.page();
    default:
      return -1;
  }
}

// The chooser: EV_ENTER with the index chosen, or EV_ESC.
int run_chooser(EditorUi& ui, PickGrid& grid, int& index) {
  toggle_highlight(ui, grid, index);
  for (;;) {
    const int key = editor_wait_key_or_click(ui);
    if (key == EV_ENTER) return EV_ENTER;
    if (key == EV_ESC || key == EV_RIGHT_CLICK) return EV_ESC;
    if (key == EV_LEFT_CLICK) {
      const int clicked = index_at_mouse(ui, grid);
      if (clicked < 0) continue;
      index = clicked;
      return EV_ENTER;
    }
    int first = grid.first;
    int next = moved_index(grid, index, key, first);
    if (next < 0) {
      ui_beep(ui);
      continue;
    }
    next = std::max(0, std::min(next, grid.count - 1));
    first = std::max(0, std::min(first, grid.count - 1));
    // Scrolls just far enough to show the highlight: with first 0 and a page of 50, Down from 49
    // gives next 50 and first 1.
    if (next < first) first = next;
    if (next >= first + grid.page()) first = next - grid.page() + 1;
    // The old highlight must come off before grid.first changes, because its cell is worked out
    // from grid.first; the new one goes on after the redraw, which would overwrite it.
    toggle_highlight(ui, grid, index);
    index = next;
    if (first != grid.first) {
      grid.first = first;
      draw_grid(ui, grid);
    }
    toggle_highlight(ui, grid, index);
  }
}

struct FoundFile {
  std::string base;  // what the list shows
  std::string name;  // the whole name, which the choice gives
};

// The limit applies in the order the search gives the files, before the sort, so a fuller
// directory shows the first ones found, not the first by name.
std::vector<FoundFile> find_files(std::string_view pattern) {
  std::vector<FoundFile> found;
  DosFind find;
  for (auto entry = dos_find_first(pattern, DOS_ATTR_NORMAL, find);
       entry && found.size() < DIRECTORY_LIST_CAPACITY; entry = dos_find_next(find)) {
    std::string name = upper_case(entry->name);
    // The extension is the text after the last dot, so that a host name with more dots is
    // shown whole.
    const size_t dot = name.rfind('.');
    // A name whose only dot leads it stays whole; cutting there would leave an empty base.
    std::string base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    found.push_back({std::move(base), std::move(name)});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const FoundFile& a, const FoundFile& b) { return a.base < b.base; });
  return found;
}

}  // namespace

int pick_list(EditorUi& ui, std::string_view title, std::span<const std::string> texts, int columns,
              bool choose, int& index) {
  if (columns <= 0) return EV_ESC;
  PickGrid grid;
  grid.texts = texts;
  grid.count = static_cast<int>(std::min<size_t>(texts.size(), 0x7FFF));
  // At most 57 columns keeps the width at 1 or more, so dividing by it is defined. Five columns
  // get 57 / 5 = 11 cells each.
  grid.columns = std::min(columns, GRID_WIDTH);
  grid.width = GRID_WIDTH / grid.columns;
  index = 0;
  Popup popup{ui, PICK_WINDOW, title.substr(0, TITLE_CAPACITY)};
  draw_grid(ui, grid);
  // With no texts the viewer can still return EV_ENTER while index is 0, so a caller must check
  // that the list has entries before using the index.
  if (!choose || grid.count == 0) return run_viewer(ui, grid);
  return run_chooser(ui, grid, index);
}

std::vector<std::string> directory_base_names(std::string_view pattern) {
  std::vector<std::string> names;
  for (FoundFile& file : find_files(pattern)) names.push_back(std::move(file.base));
  return names;
}

int show_directory_list(EditorUi& ui, std::string_view title, std::string_view pattern,
                        std::string& result) {
  const std::vector<FoundFile> found = find_files(pattern);
  std::vector<std::string> names;
  names.reserve(found.size());
  for (const FoundFile& file : found) names.push_back(file.base);
  const std::string list_title = std::string(title) + " (" + std::string(pattern) + ")";
  int index = 0;
  if (pick_list(ui, list_title, names, DIRECTORY_LIST_COLUMNS, true, index) != EV_ENTER ||
      found.empty()) {
    return EV_ESC;
  }
  result = complete_name_from_path(pattern, found[static_cast<size_t>(index)].name);
  return EV_ENTER;
}

std::string build_search_pattern(std::string_view name, std::string_view directory,
                                 std::string_view extension) {
  const std::string_view bare = name.substr(0, std::min(name.find('/'), name.size()));
  PathParts parts = split_path(build_file_path(bare, directory, extension));
  // Only the base is tested: FO*.DAT keeps its base, while FOO.DAT becomes *.DAT.
  if (parts.base.find_first_of("*?") == std::string::npos) parts.base = "*";
  return upper_case(parts.drive + parts.directory + parts.base + parts.extension);
}

std::string complete_name_from_path(std::string_view template_path, std::string_view name) {
  const PathParts from = split_path(template_path);
  PathParts parts = split_path(name);
  if (parts.drive.empty()) parts.drive = from.drive;
  if (parts.directory.empty()) parts.directory = from.directory;
  if (parts.extension.empty()) parts.extension = from.extension;
  return parts.drive + parts.directory + parts.base + parts.extension;
}

int pick_from_directory(EditorUi& ui, std::string& name, const std::string& directory,
                        const std::string& extension) {
  const std::string pattern = build_search_pattern(name, directory, extension);
  std::string chosen;
  if (show_directory_list(ui, "DIRECTORY", pattern, chosen) != EV_ENTER) return EV_ESC;
  name = upper_case(build_file_path(chosen, directory, extension));
  return EV_ENTER;
}

// The stored function refers to the ui that holds it, so ui must stay where it is while the picker
// is in use. Until this has run, F3 in prompt_filename just returns to editing.
void install_directory_picker(EditorUi& ui) {
  ui.pick_from_directory = [&ui](std::string& name, const std::string& directory,
                                 const std::string& extension) {
    return pick_from_directory(ui, name, directory, extension);
  };
}
