// The object table: one outline record per object the user can point at, built from the work
// file at every pick. Its points, in screen pixels, serve the pick by the nearest point, the
// handles that mark the chosen object, and the commands that move and stretch it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "editor/document/editor.h"
#include "editor/view/xor_outlines.h"

enum SelectKind : int {
  SELECT_GRAPH = 0,
  SELECT_TEXT = 1,
  SELECT_ARROW = 2,
  SELECT_FRAME = 3,
  SELECT_BACKDROP = 4,
  SELECT_LEGEND = 5,
};

inline constexpr const char* SELECT_KIND_NAMES[] = {"Graph", "Text",     "Arrow",
                                                    "Frame", "Backdrop", "Legend"};

enum TableMode : int {
  TABLE_ALL = 0,                 // every kind
  TABLE_GRAPHS = 1,              // graphs without pie charts, no legends
  TABLE_GRAPHS_AND_LEGENDS = 2,  // graphs, pies included, and their legends
};

inline constexpr int OBJECT_TABLE_CAPACITY = 100;

struct ObjectTable {
  std::vector<OutlineRecord> records;  // fewer than 100
};

// Reads the work file (the objects pass through the current object) and counts the graphs.
// Every point is clamped into the view. An empty table when the work file cannot be read.
ObjectTable build_object_table(Editor& editor, TableMode mode);

// The outline of the current object as it stands (for a legend, of its graph's legend); the
// points are not clamped.
OutlineRecord make_object_outline(Editor& editor, SelectKind kind);

// The picking dialogue. The prompt holds "%d" for the candidate's number and "%s" for its kind.
// The chosen SelectKind with the object loaded as the current one (a legend loads its graph),
// SELECT_BACKDROP for the backdrop, or EV_ESC when cancelled or there is nothing to pick.
int select_object(Editor& editor, std::string_view prompt, TableMode mode, bool from_mouse);

// Inverts small boxes about the record's points inside the view; a second call restores them.
void toggle_object_handles(EditorUi& ui, OutlineRecord& record);

struct OutlinePointRef {
  int record;
  int point;
};
// The point nearest the last mouse position over all records, when the mouse is in the view.
std::optional<OutlinePointRef> nearest_outline_point(const Editor& editor,
                                                     const ObjectTable& table);

// Whether the current object gives a sketch; for a graph this lays out its legend and sets
// legend_shown, for a text it measures the block.
bool object_has_sketch(Editor& editor, int select_kind);

PixelPoint clamp_to_display_area(const Editor& editor, PixelPoint point);
