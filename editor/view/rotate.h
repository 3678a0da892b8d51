// The Rotate command: the current object (or its graph's legend) turned about the axes of the
// view with F1 to F6 or six buttons in the Menu panel, its sketch shown after every step and the
// three view angles read out. The CHANGE menus reach it through the forms' header, which
// declares it too.
#pragma once

#include <array>
#include <optional>

#include "editor/view/view_geometry.h"

// 1 when accepted, 27 when cancelled with every matrix and angle as before.
int rotate_object(Editor& editor, int select_kind);

// The step rotation of F1 to F6 (codes 559 to 564) by `step` degrees; other codes: nothing.
std::optional<Matrix3> make_step_rotation(int code, double step);

// The button (0 for F1 .. 5 for F6) whose rectangle holds the pixel, edges included; -1 none.
struct RotateButtons {
  std::array<PixelRect, 6> rects;
};
RotateButtons rotate_button_layout(const ScreenLayout& layout);
int find_rotate_button(const RotateButtons& buttons, int x, int y);
