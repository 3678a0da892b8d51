// The renderer's own services, called directly.
#include <gtest/gtest.h>

#include "renderer/renderer.h"

TEST(RendererServices, DataFileErrorsNameTheFileInUpperCaseCutToSixtyCharacters) {
  EXPECT_EQ(data_file_error_message(DATA_FILE_NOT_FOUND, "c:\\data\\sine.dat"),
            "Error: C:\\DATA\\SINE.DAT not found");
  EXPECT_EQ(data_file_error_message(DATA_FILE_INVALID, "a.dat"), "Error: A.DAT has invalid format");
  EXPECT_EQ(data_file_error_message(DATA_FILE_TOO_FEW_COLUMNS, "b.dat"),
            "Error: too few columns (or rows) in B.DAT");
  std::string long_path = "c:\\" + std::string(70, 'x') + ".dat";
  std::string message = data_file_error_message(DATA_FILE_NOT_FOUND, long_path);
  EXPECT_EQ(message.size(), 60u);
  EXPECT_EQ(message.substr(0, 10), "Error: C:\\");
}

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
