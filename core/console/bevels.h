// The 3-D look: raised boxes (buttons, the title plate) and sunken borders (fields, panels),
// light from the top left. Drawn solid, whatever the line style, write mode or fill mask.
#pragma once

// Face in colour 7 inside a two-pixel bevel: colour 15 on the left and top, 8 on the right and
// bottom. (x, y) is the top left pixel; the box is width by height pixels.
void draw_raised_box(int x, int y, int width, int height);

// A two-pixel frame just outside the rectangle (inclusive pixels): colour 8 on the left and top,
// 15 on the right and bottom.
void draw_sunken_border(int x1, int y1, int x2, int y2);

// The same, with the top edge only when `top` and the bottom edge only when `bottom`; the right
// edge is one pixel wide, at two pixels outside.
void draw_sunken_border_edge(int x1, int y1, int x2, int y2, bool top, bool bottom);
