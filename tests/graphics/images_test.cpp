// Images: their size, taking them and putting them back with each action.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/graphics/test_screen.h"

namespace {

TEST(Images, SizeIsTheHeaderAndOnePaddedRowPerPlane) {
  use_mode(18);
  // Four header bytes, then rows * planes * bytes per row. Eight pixels fit one byte; nine, in the
  // next check, need two, giving 4 + 10 * 4 * 2 = 84.
  EXPECT_EQ(image_size(0, 0, 7, 0), 4 + 1 * 4 * 1);
  EXPECT_EQ(image_size(0, 0, 8, 9), 4 + 10 * 4 * 2);
  EXPECT_EQ(image_size(9, 9, 0, 0), image_size(0, 0, 9, 9));
  use_mode(6);
  // Mode 6 has a single plane, and 640 pixels take 80 bytes.
  EXPECT_EQ(image_size(0, 0, 639, 199), 4 + 200 * 80);
  const std::vector<uint8_t> image = get_image(10, 20, 12, 21);
  ASSERT_EQ(image.size(), 4u + 2);
  // The header holds the width and then the height, low byte first: columns 10 to 12 are 3, rows
  // 20 and 21 are 2.
  EXPECT_EQ(image[0] | image[1] << 8, 3);
  EXPECT_EQ(image[2] | image[3] << 8, 2);
}

TEST(Images, TakenAndPutBackExactlyInEveryMode) {
  for (int mode : GRAPHICS_MODES) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    scatter_pixels(7 + mode);
    const std::vector<uint8_t> original = snapshot();
    // Column 13 is not a multiple of 8, so the rows have to be shifted into whole bytes.
    const std::vector<uint8_t> image = get_image(13, 7, 300, 150);
    ASSERT_EQ(static_cast<long>(image.size()), image_size(13, 7, 300, 150));
    set_colour(0);
    // Blanks the area first, so that the put has to bring the pixels back.
    draw_rectangle(SHAPE_FILL, 13, 7, 300, 150);
    put_image(13, 7, image, PUT_REPLACE);
    EXPECT_EQ(snapshot(), original);
    // Put elsewhere, the same pixels arrive.
    put_image(320, 40, image, PUT_REPLACE);
    for (int y = 7; y <= 150; y += 11) {
      for (int x = 13; x <= 300; x += 7) {
        ASSERT_EQ(pixel_at(x + 307, y + 33), original[y * test_screen().width + x]);
      }
    }
  }
}

TEST(Images, ExclusiveOrTwiceRestoresAndOrAddsBits) {
  use_mode(16);
  scatter_pixels(3);
  const std::vector<uint8_t> before = snapshot();
  const std::vector<uint8_t> image = get_image(0, 0, 99, 99);
  put_image(200, 100, image, PUT_XOR);
  // Shows that the first put did change the screen, or the restore below would prove nothing.
  EXPECT_NE(snapshot(), before);
  put_image(200, 100, image, PUT_XOR);
  EXPECT_EQ(snapshot(), before);

  clear_screen();
  set_colour(5);  // 0101
  draw_rectangle(SHAPE_FILL, 0, 0, 9, 9);
  const std::vector<uint8_t> fives = get_image(0, 0, 9, 9);
  set_colour(10);  // 1010
  draw_rectangle(SHAPE_FILL, 20, 0, 29, 9);
  // 1010 | 0101 is 15, and the exclusive-or after it gives 15 ^ 5 = 10 again.
  put_image(20, 0, fives, PUT_OR);
  EXPECT_EQ(count_pixels(20, 0, 29, 9, 15), 100);
  put_image(20, 0, fives, PUT_XOR);
  EXPECT_EQ(count_pixels(20, 0, 29, 9, 10), 100);
}

TEST(Images, OffScreenPartsAreBlankAndPutsAreClipped) {
  use_mode(18);
  set_colour(9);
  draw_rectangle(SHAPE_FILL, 0, 0, 639, 479);
  // A 10 x 10 image whose first five rows and columns lie off the screen, so just its lower right
  // 5 x 5 pixels are lit.
  const std::vector<uint8_t> edge = get_image(-5, -5, 4, 4);
  clear_screen();
  put_image(100, 100, edge, PUT_REPLACE);
  EXPECT_EQ(count_pixels(100, 100, 109, 109, 9), 25);
  EXPECT_EQ(count_pixels(105, 105, 109, 109, 9), 25);
  clear_screen();
  // At 100,100 the lit part would start at 105, past the region's edge at 102.
  set_clip_region(0, 0, 102, 102);
  put_image(100, 100, edge, PUT_REPLACE);
  put_image(-3, 630, edge, PUT_REPLACE);
  put_image(635, 475, edge, PUT_REPLACE);
  EXPECT_EQ(count_lit(0, 0, 639, 479), 0);  // only blank parts fell inside
  put_image(95, 95, edge, PUT_REPLACE);     // lit from 100 to 104, cut at 102
  EXPECT_EQ(count_pixels(100, 100, 102, 102, 9), 9);
  EXPECT_EQ(count_lit(0, 0, 639, 479), 9);
}

TEST(Images, ShortOrDamagedImagesAreRefusedWhole) {
  use_mode(16);
  scatter_pixels(9);
  const std::vector<uint8_t> before = snapshot();
  std::vector<uint8_t> image = get_image(0, 0, 63, 63);
  image.pop_back();
  put_image(100, 100, image, PUT_REPLACE);
  // The header claims 65535 x 65535 pixels with two bytes of data behind it. The next call passes
  // three bytes, less than a header.
  const uint8_t lies[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
  put_image(0, 0, lies, PUT_XOR);
  put_image(0, 0, std::span<const uint8_t>{lies, 3}, PUT_XOR);
  EXPECT_EQ(snapshot(), before);
  // Too small a buffer is left untouched.
  std::vector<uint8_t> small(10, 0xEE);
  // This form fills the caller's buffer. The image needs 4 + 64 * 4 * 8 = 2052 bytes and the
  // buffer has 10.
  get_image(0, 0, 63, 63, small);
  EXPECT_EQ(small, std::vector<uint8_t>(10, 0xEE));
}

}  // namespace
