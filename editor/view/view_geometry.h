// The editor's view geometry: the rotation matrix of an object from its three view angles, the
// snap grid, and the mappings between the page and the screen that the editor's own drawing
// (sketches, outlines, handles, cursors) uses. They follow the layout in force, so a change of
// video mode needs nothing more.
#pragma once

#include <array>

#include "core/draw/transforms.h"
#include "editor/document/editor.h"

using Matrix3 = std::array<double, 9>;  // column by column: m0, m1, m2 the image of local x

// Rotation about z first, then y, then x; angles in degrees. Angles of 0 give the identity.
Matrix3 view_angles_to_matrix(const ViewAngles& angles);
// out[3i + j] = a[3i] b[j] + a[3i + 1] b[3 + j] + a[3i + 2] b[6 + j], indexed as stored.
Matrix3 multiply_matrix3(const Matrix3& a, const Matrix3& b);

// The default rotation of the current object: none, except a surface or two-variable histogram
// graph (kind 0 or 5), which is turned to (-70, 0, -310). The legend's matrix is the identity.
void reset_view_rotation(Editor& editor, int select_kind);

// The point moved to the nearest grid line counted from the view's top-left pixel, when the
// snap grid is on with a step of at least 2.
PixelPoint snap_to_grid(const Editor& editor, PixelPoint point);

// A page point in pixels of the view with the current zoom; not clamped to the screen.
PixelPoint editor_page_to_screen(const Editor& editor, PagePoint page);
// A page point in pixels of the small View panel, which shows the whole page at zoom 1.
PixelPoint full_page_to_screen(const Editor& editor, PagePoint page);
// Pixels of the view back to the page, with the current zoom.
PagePoint editor_screen_to_page(const Editor& editor, PixelPoint pixel);

// The current object's placement (or, with legend, its graph's legend placement) as a
// projection of its own units onto the page.
Projection object_projection(const Editor& editor, bool legend);
// A point of the current object's own units on the screen.
PixelPoint project_object_point(const Editor& editor, const Projection& projection, Vec3 point);
