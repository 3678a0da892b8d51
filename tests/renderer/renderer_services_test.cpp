// The renderer's own services, called directly.
#include <gtest/gtest.h>

#include "renderer/renderer.h"

// Checks that projection_of ignores a tiny turn but reports a real one: 0.0005 off the diagonal is
// about 0.03 degree and stays flat, while a quarter turn about z counts as rotated.
TEST(RendererServices, AProjectionRotatesOnlyWhenAViewAngleIsNotZero) {
  PlacementBlock flat;
  EXPECT_FALSE(projection_of(flat).rotated);
  PlacementBlock nearly;
  nearly.matrix = {1, 0.0005, 0, -0.0005, 1, 0, 0, 0, 1};  // below 0.1 degree
  EXPECT_FALSE(projection_of(nearly).rotated);
  PlacementBlock turned;
  turned.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  Projection projection = projection_of(turned);
  EXPECT_TRUE(projection.rotated);
  EXPECT_EQ(projection.perspective_distance, PERSPECTIVE_DISTANCE);
  EXPECT_EQ(projection.size_x, DEFAULT_OBJECT_SIZE);
}
