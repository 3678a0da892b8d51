// Segment clipping against rectangles, discs and boxes, with end points worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/draw/clipping.h"

namespace {

struct RectCase {
  const char* what;
  Segment in;
  bool visible;
  Segment out;
};

constexpr PageRect WINDOW{0, 0, 4, 10};

const RectCase RECT_CASES[] = {
    {"inside is unchanged", {{1, 1}, {3, 9}}, true, {{1, 1}, {3, 9}}},
    {"on the left border remains", {{0, 2}, {0, 8}}, true, {{0, 2}, {0, 8}}},
    {"touching a corner remains", {{-2, -2}, {0, 0}}, true, {{0, 0}, {0, 0}}},
    {"horizontal through both sides", {{-10, 5}, {10, 5}}, true, {{0, 5}, {4, 5}}},
    {"reversed horizontal", {{10, 5}, {-10, 5}}, true, {{4, 5}, {0, 5}}},
    {"vertical through top and bottom", {{2, -5}, {2, 20}}, true, {{2, 0}, {2, 10}}},
    // From (-2, -1) to (6, 11): slope 1.5. Left cut at x 0 gives y 2; right cut at x 4 gives 8.
    {"diagonal cut on both sides", {{-2, -1}, {6, 11}}, true, {{0, 2}, {4, 8}}},
    // From (2, -4) to (6, 4): the right cut moves (6, 4) to (4, 0), then the top cut moves
    // (2, -4) along what is left, to (4, 0) as well: the segment grazes the corner.
    {"grazing the corner after two cuts", {{2, -4}, {6, 4}}, true, {{4, 0}, {4, 0}}},
    {"wholly left", {{-5, 1}, {-1, 9}}, false, {}},
    {"wholly below", {{1, 11}, {3, 12}}, false, {}},
    // On the line x + y = -1: after the left cut at (0, -1) it lies wholly above the window.
    {"misses the corner", {{-2, 1}, {1, -2}}, false, {}},
};

TEST(ClipRect, CasesWorkedOutByHand) {
  for (const RectCase& c : RECT_CASES) {
    auto result = clip_segment_to_rect(c.in, WINDOW);
    ASSERT_EQ(result.has_value(), c.visible) << c.what;
    if (!result) continue;
    EXPECT_NEAR(result->from.x, c.out.from.x, 1e-12) << c.what;
    EXPECT_NEAR(result->from.y, c.out.from.y, 1e-12) << c.what;
    EXPECT_NEAR(result->to.x, c.out.to.x, 1e-12) << c.what;
    EXPECT_NEAR(result->to.y, c.out.to.y, 1e-12) << c.what;
  }
}

TEST(ClipCircle, CutsToTheDisc) {
  auto through = clip_segment_to_circle({{-2, 0}, {2, 0}}, 1.0);
  ASSERT_TRUE(through);
  EXPECT_NEAR(through->from.x, -1.0, 1e-12);
  EXPECT_NEAR(through->to.x, 1.0, 1e-12);

  EXPECT_FALSE(clip_segment_to_circle({{-2, 2}, {2, 2}}, 1.0));
  EXPECT_FALSE(clip_segment_to_circle({{2, 0}, {3, 0}}, 1.0)) << "both ends beyond, pointing away";
  EXPECT_FALSE(clip_segment_to_circle({{2, 2}, {2, 2}}, 1.0)) << "a point outside";

  auto leaving = clip_segment_to_circle({{0.5, 0}, {0.5, 5}}, 1.0);
  ASSERT_TRUE(leaving);
  EXPECT_DOUBLE_EQ(leaving->from.y, 0.0) << "the start inside is kept";
  EXPECT_NEAR(leaving->to.y, std::sqrt(0.75), 1e-12);

  auto entering = clip_segment_to_circle({{0, -3}, {0, 0.25}}, 1.0);
  ASSERT_TRUE(entering);
  EXPECT_NEAR(entering->from.y, -1.0, 1e-12);
  EXPECT_DOUBLE_EQ(entering->to.y, 0.25);

  auto inside = clip_segment_to_circle({{0.1, 0.2}, {-0.3, 0.4}}, 1.0);
  ASSERT_TRUE(inside);
  EXPECT_DOUBLE_EQ(inside->to.x, -0.3);
}

TEST(ClipBox, CutsBySlabsInTurn) {
  // From the centre of the unit box out through the corner (1, 1, 1) and beyond.
  Segment3 s{{0, 0, 0}, {2, 2, 2}};
  auto out = clip_segment_to_box(s, {-1, -1, -1}, {1, 1, 1});
  ASSERT_TRUE(out);
  EXPECT_NEAR(out->to.x, 1.0, 1e-12);
  EXPECT_NEAR(out->to.y, 1.0, 1e-12);
  EXPECT_NEAR(out->to.z, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(out->from.x, 0.0);

  // Leaves through the y face first: (0, 0, 0) to (1, 4, 2) meets y = 1 at t = 1/4.
  auto y_face = clip_segment_to_box({{0, 0, 0}, {1, 4, 2}}, {-1, -1, -1}, {1, 1, 1});
  ASSERT_TRUE(y_face);
  EXPECT_NEAR(y_face->to.x, 0.25, 1e-12);
  EXPECT_NEAR(y_face->to.y, 1.0, 1e-12);
  EXPECT_NEAR(y_face->to.z, 0.5, 1e-12);

  EXPECT_FALSE(clip_segment_to_box({{2, 0, 0}, {3, 0, 0}}, {-1, -1, -1}, {1, 1, 1}));
  EXPECT_FALSE(clip_segment_to_box({{0, 0, 2}, {0, 0.5, 3}}, {-1, -1, -1}, {1, 1, 1}));

  auto slab = clip_segment_to_slab({{-4, 10, 20}, {4, 30, 60}}, 0, -2, 2);
  ASSERT_TRUE(slab);
  EXPECT_NEAR(slab->from.y, 15.0, 1e-12);
  EXPECT_NEAR(slab->from.z, 30.0, 1e-12);
  EXPECT_NEAR(slab->to.y, 25.0, 1e-12);
  EXPECT_NEAR(slab->to.z, 50.0, 1e-12);
}

}  // namespace
