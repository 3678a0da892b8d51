// The points, rectangles and segments that the drawing layer and its callers pass around.
//
// Page coordinates are doubles with x to the right and y downwards; a page is 30000 units wide
// at zoom 1. Normalised points (Vec3) are positions in a graph's plot cube, -0.5..0.5 on each
// axis, with y upwards as in the object's own frame.
#pragma once

#include "platform/graphics.h"

struct PagePoint {
  double x;
  double y;
};

struct Vec3 {
  double x;
  double y;
  double z;
};

// A rectangle on the page; x_min <= x_max and y_min <= y_max when it is not empty.
struct PageRect {
  double x_min;
  double y_min;
  double x_max;
  double y_max;
};

struct Segment {
  PagePoint from;
  PagePoint to;
};

struct Segment3 {
  Vec3 from;
  Vec3 to;
};
