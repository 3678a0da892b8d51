// Cutting a straight segment to a region before it is drawn: an axis-parallel rectangle (the
// page window, a plot area), the disc of a polar or Smith chart, the box of a 3-D graph.
//
// Each clipper returns the part of the segment inside the region, with the outside ends moved
// onto the border by interpolating along the segment, or nothing when no part is inside. A
// segment that only touches the border remains.
#pragma once

#include <optional>

#include "core/draw/geometry.h"

// Borders are cut in the order left, right, top, bottom, each along the segment as the cuts
// before it left it.
std::optional<Segment> clip_segment_to_rect(Segment segment, const PageRect& window);

// The disc of the given radius about the origin.
std::optional<Segment> clip_segment_to_circle(Segment segment, double radius);

// Cut to lo <= s <= hi along one axis (0 x, 1 y, 2 z), the other two coordinates carried along.
std::optional<Segment3> clip_segment_to_slab(Segment3 segment, int axis, double lo, double hi);

// The x slab first, then y, then z.
std::optional<Segment3> clip_segment_to_box(Segment3 segment, Vec3 low, Vec3 high);
