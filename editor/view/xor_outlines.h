// Outlines the editor draws over the picture and takes away again by drawing them a second
// time: every figure here is drawn in exclusive-or mode in colour 15, so that drawing it twice
// leaves the screen as it was. Sketches, placement, zoom and the data cursor use them.
#pragma once

#include <span>

#include "core/draw/geometry.h"
#include "editor/document/editor.h"

// The shapes of an outline record of the object table.
enum OutlineShape : int {
  SHAPE_LINE = 0,     // points 0 and 1
  SHAPE_QUAD = 1,     // the polygon of points 0-3
  SHAPE_BOX_3D = 2,   // the eight corners of a box
  SHAPE_POLYGON = 3,  // all points
};

inline constexpr int OUTLINE_POINTS = 9;

struct OutlineRecord {
  int object_index =
      0;                // in the work file: the graph's for a legend, object_count for the backdrop
  int object_kind = 0;  // ObjectKind, or 4 for the backdrop
  int graph_type = 0;
  int select_kind = 0;  // SelectKind
  bool handles_shown = false;
  int point_count = 0;  // 1..9
  int shape = SHAPE_QUAD;
  int move_handle = 0;  // the point by which the object is moved
  std::array<PixelPoint, OUTLINE_POINTS> points{};
  std::array<int, OUTLINE_POINTS> roles{};  // 1 a side handle, 2 a corner handle
};

void xor_line(EditorUi& ui, PixelPoint from, PixelPoint to);
void xor_quad(EditorUi& ui, PixelPoint p1, PixelPoint p2, PixelPoint p3, PixelPoint p4);
// The closed polygon from the last point through all of them; one point draws that point.
void xor_polygon(EditorUi& ui, std::span<const PixelPoint> points);
// Faces p1..p4 and p5..p8 and the four edges between them.
void xor_box3d(EditorUi& ui, std::span<const PixelPoint, 8> corners);
void xor_shape_outline(EditorUi& ui, const OutlineRecord& record);

// Figures in the current object's own units (or its legend's), projected to the screen.
void xor_world_rect(Editor& editor, bool legend, double x1, double y1, double x2, double y2);
void xor_world_box3d(Editor& editor, Vec3 corner_1, Vec3 corner_2);
void xor_circle_outline(Editor& editor, double radius);
void xor_arrow_outline(Editor& editor);

// A data crosshair at a page point; numbers 2k + 1 and 2k + 2 are a pair, and the second of a
// pair is not drawn where the first stands, so that it never cancels it.
struct CrosshairMemory {
  std::array<PagePoint, 3> first{};
};
void xor_data_crosshair(Editor& editor, CrosshairMemory& memory, PagePoint page, int number);
