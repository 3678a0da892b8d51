// Slide files and reels as bytes: the run-length code of a band, the slide file's layout with
// its checks, and the reel's text.
#include <gtest/gtest.h>

#include <random>

#include "core/files/binary_io.h"
#include "editor/commands/slides.h"
#include "platform/video.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A band image in the get-image layout of a 16-colour mode: width, height, four planes a row.
Bytes band_image(int width, int height, uint8_t fill) {
  // Both sizes are stored low byte first, so a width of 64 becomes 0x40, 0x00.
  Bytes image{static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  // The fill reaches only the bytes added after the four of the header. An image of 64 by 3 takes
  // 4 + 3 * 4 * 8 = 100 bytes.
  image.resize(4 + static_cast<size_t>(height) * 4 * ((width + 7) / 8), fill);
  return image;
}

Slide slide_of(int mode, const std::vector<Bytes>& images) {
  Slide slide;
  slide.video_mode = mode;
  int y = 10;
  for (const Bytes& image : images) {
    // The third value is the size of the unpacked image, which the packed code does not carry and
    // a reader needs for unpacking.
    slide.bands.push_back({20, y, static_cast<int>(image.size()), pack_band(image)});
    y += 5;
  }
  return slide;
}

// A piece starts with a two-byte count, high byte first, whose top bit marks a run. 0x81 0x2C is
// thus a run of 0x012C = 300, and 0x00 0x03 announces three literal bytes.
TEST(SlideCode, CodesAsStoredSlidesAre) {
  struct Case {
    const char* name;
    Bytes image;
    Bytes code;
  };
  const Case cases[] = {
      // A literal takes the first byte of the equal pair that ends it.
      {"ABCCC", bytes_of("ABCCC"), {0x00, 0x03, 'A', 'B', 'C', 0x80, 0x02, 'C'}},
      {"one byte", bytes_of("A"), {0x00, 0x01, 'A'}},
      {"two equal", bytes_of("AA"), {0x80, 0x02, 'A'}},
      {"long run", Bytes(300, 7), {0x81, 0x2C, 7}},
      {"pair inside", bytes_of("ABBC"), {0x00, 0x02, 'A', 'B', 0x00, 0x02, 'B', 'C'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_length_code(c.image), c.code) << c.name;
    EXPECT_EQ(unpack_band(c.code, c.image.size()), c.image) << c.name;
  }
}

TEST(SlideCode, BandKeepsTheShorterOfCodeAndWholeImage) {
  // The code takes 3 bytes; the image stored whole would take 4, its count and two bytes.
  EXPECT_EQ(pack_band(bytes_of("AA")), (Bytes{0x80, 0x02, 'A'}));
  // The code of ABCCC (8 bytes) is longer than the image: stored whole.
  EXPECT_EQ(pack_band(bytes_of("ABCCC")), (Bytes{0x00, 0x05, 'A', 'B', 'C', 'C', 'C'}));
  EXPECT_EQ(pack_band(Bytes(300, 7)), (Bytes{0x81, 0x2C, 7}));
}

TEST(SlideCode, RoundTripsEveryKindOfImage) {
  // The fixed seed repeats the same images in each run of the test. Lengths go up to 40000, past
  // the 32767 that the fifteen bits beside the run mark can count.
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    Bytes image(1 + random() % 40000);
    // An alphabet of one value makes the whole image a single run; four values give mostly short
    // runs among literals.
    const int alphabet = 1 + static_cast<int>(random() % 4);
    for (uint8_t& b : image) b = static_cast<uint8_t>(random() % alphabet);
    const Bytes packed = pack_band(image);
    ASSERT_EQ(unpack_band(packed, image.size()), image) << "trial " << trial;
  }
}

TEST(SlideCode, AnImageTheCodeCannotShortenIsStoredWhole) {
  Bytes image(20000);
  std::mt19937 random(3);
  for (uint8_t& b : image) b = static_cast<uint8_t>(random());
  // Flipping the lowest bit makes a byte differ from an equal one before it. Going from front to
  // back keeps the pairs already passed unequal, since a later step changes only bytes further on.
  // No run is left for the code to use.
  for (size_t i = 0; i + 1 < image.size(); ++i) {
    if (image[i + 1] == image[i]) image[i + 1] ^= 1;
  }
  const Bytes packed = pack_band(image);
  // The two extra bytes are the count of the one literal that holds all 20000 bytes.
  EXPECT_EQ(packed.size(), image.size() + 2);
  EXPECT_EQ(unpack_band(packed, image.size()), image);
}

TEST(SlideCode, DamagedCodeIsRefused) {
  const Bytes image = bytes_of("ABCCC");
  const struct {
    const char* name;
    Bytes packed;
  } cases[] = {
      {"header cut", {0x00}},
      {"run without its byte", {0x80, 0x05}},
      {"literal cut short", {0x00, 0x05, 'A', 'B'}},
      {"run past the image", {0x80, 0x06, 'A'}},
      {"image left short", {0x80, 0x04, 'A'}},
      {"huge count", {0xFF, 0xFF, 'A'}},
  };
  // The image has 5 bytes, so a run of 6 overshoots it and a run of 4 leaves it short; both must
  // fail, just as code that ends too early does. The result is then empty instead of a partial
  // image.
  for (const auto& c : cases) EXPECT_FALSE(unpack_band(c.packed, image.size())) << c.name;
}

TEST(SlideFile, WrittenSlideReadsBack) {
  const Slide slide = slide_of(MODE_VGA, {band_image(64, 3, 0), band_image(64, 3, 0x55)});
  const auto bytes = format_slide_file(slide);
  ASSERT_TRUE(bytes);
  // The file starts with the version word 330, or 0x014A, low byte first, so the first byte is
  // 0x4A. The mode word follows, which puts the band count at offset 4.
  EXPECT_EQ(static_cast<uint8_t>((*bytes)[0]), 330 & 0xFF);
  EXPECT_EQ((*bytes)[4], 2);  // the band count
  const SlideParse parse = parse_slide_file(*bytes, MODE_VGA);
  ASSERT_EQ(parse.error, SLIDE_READ_OK);
  ASSERT_EQ(parse.slide.bands.size(), 2u);
  // slide_of places the first band at y 10 and the next one 5 lower.
  EXPECT_EQ(parse.slide.bands[1].y, 15);
  EXPECT_EQ(parse.slide.bands[1].packed, slide.bands[1].packed);
}

TEST(SlideFile, OldVersionHasFourBandsAndNoCount) {
  std::string bytes;
  write_word(bytes, 300);
  write_word(bytes, MODE_EGA);
  // The bands follow the mode word directly. Each has four words, x, y, image size and packed
  // size, and then its packed bytes.
  for (int i = 0; i < 4; ++i) {
    const Bytes image = band_image(16, 2, static_cast<uint8_t>(i));
    const Bytes packed = pack_band(image);
    write_word(bytes, 0);
    // The images are two rows high, so the bands stand at y 0, 2, 4 and 6 without a gap.
    write_word(bytes, static_cast<int16_t>(2 * i));
    write_word(bytes, static_cast<int16_t>(image.size()));
    write_word(bytes, static_cast<int16_t>(packed.size()));
    bin_write_bytes(bytes, packed);
  }
  const SlideParse parse = parse_slide_file(bytes, MODE_EGA);
  ASSERT_EQ(parse.error, SLIDE_READ_OK);
  EXPECT_EQ(parse.slide.version, 300);
  EXPECT_EQ(parse.slide.bands.size(), 4u);
}

TEST(SlideFile, RefusesWhatItCannotShow) {
  // The offsets used below follow from this one-band file: version at 0, mode at 2, band count at
  // 4, then the band's x at 6, y at 8, image size at 10 and packed size at 12. The image has 4 + 2
  // * 4 * 4 = 36 bytes, so the 40 written at 10 contradicts its code.
  const auto good = *format_slide_file(slide_of(MODE_EGA, {band_image(32, 2, 1)}));
  // Works on a copy, so the cases do not affect one another. The value goes in low byte first; -1
  // becomes 0xFF 0xFF.
  auto with_word = [&](size_t offset, int16_t value) {
    std::string bytes = good;
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
    int mode;
    SlideReadError error;
  } cases[] = {
      {"captured in another mode", good, MODE_VGA, SLIDE_INCOMPATIBLE_MODE},
      {"unknown version", with_word(0, 331), MODE_EGA, SLIDE_ILLEGAL_FORMAT},
      {"empty file", "", MODE_EGA, SLIDE_ILLEGAL_FORMAT},
      {"cut short", good.substr(0, good.size() - 1), MODE_EGA, SLIDE_CORRUPTED},
      {"too many bands", with_word(4, 17), MODE_EGA, SLIDE_CORRUPTED},
      {"negative band count", with_word(4, -1), MODE_EGA, SLIDE_CORRUPTED},
      {"image size unlike the code", with_word(10, 40), MODE_EGA, SLIDE_CORRUPTED},
      {"packed size past the end", with_word(12, 2000), MODE_EGA, SLIDE_CORRUPTED},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_slide_file(c.bytes, c.mode).error, c.error) << c.name;
  }
}

TEST(SlideFile, ImageHeaderMustAgreeWithItsSize) {
  // A band whose image says it is wider than it is would have put_image read past it.
  Bytes image = band_image(32, 2, 1);
  // The low byte of the width goes from 32 to 200, which would need 4 + 2 * 4 * 25 = 204 bytes
  // where the band has 36. Packing comes after the change, so the sizes and the code still agree
  // and only the image's own header is wrong.
  image[0] = 200;
  Slide slide;
  slide.video_mode = MODE_EGA;
  slide.bands.push_back({0, 0, static_cast<int>(image.size()), pack_band(image)});
  EXPECT_EQ(parse_slide_file(*format_slide_file(slide), MODE_EGA).error, SLIDE_CORRUPTED);
}

TEST(SlideFile, DamagedBytesAreReadOrRefusedNeverOverrun) {
  const std::string good =
      *format_slide_file(slide_of(MODE_VGA, {band_image(64, 3, 0), band_image(40, 2, 0x33)}));
  std::mt19937 random(11);
  for (int trial = 0; trial < 20000; ++trial) {
    std::string bytes = good;
    for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
      bytes[random() % bytes.size()] = static_cast<char>(random());
    }
    // About a quarter of the trials also cut the file, down to any length from 0 to one byte less
    // than it had.
    if (random() % 4 == 0) bytes.resize(random() % bytes.size());
    const SlideParse parse = parse_slide_file(bytes, MODE_VGA);
    // Refusing a damaged file is a right answer; what is accepted must still unpack in full, band
    // by band.
    if (parse.error != SLIDE_READ_OK) continue;
    for (const SlideBand& band : parse.slide.bands) {
      ASSERT_TRUE(unpack_band(band.packed, static_cast<size_t>(band.image_size)));
    }
  }
}

TEST(Reel, ReadsSlotsNamesAndPauses) {
  // The first number counts the entries; each entry then gives its slot, name, pause and two more
  // numbers. Entries may come in any slot order.
  const Reel reel = parse_reel_text("3\r\n0 FIRST 2 0 0\r\n5 SECOND -1 0 0\r\n2 loop 0 0 0\r\n");
  EXPECT_EQ(reel.names[0], "FIRST");
  EXPECT_EQ(reel.pauses[0], 2);
  EXPECT_EQ(reel.names[5], "SECOND");
  EXPECT_EQ(reel.pauses[5], PAUSE_FOR_KEY);
  EXPECT_EQ(reel.names[2], "loop");
  // The length is the highest used slot plus one, 5 + 1, not the three entries read.
  EXPECT_EQ(reel_length(reel), 6);
}

TEST(Reel, DamagedEntriesDoNotOverrun) {
  // Slots 100 and -1 are passed over without stopping the reading, so slot 1 is still filled. The
  // last entry ends before its pause and is not kept, which leaves a length of 1 + 1 = 2.
  const Reel reel = parse_reel_text("4\n100 FAR 1 0 0\n-1 NEG 1 0 0\n1 GOOD -9 0 0\n3 CUT");
  EXPECT_EQ(reel.names[1], "GOOD");
  EXPECT_EQ(reel.pauses[1], PAUSE_FOR_KEY);  // a pause below -1 still waits for a key
  EXPECT_TRUE(reel.names[3].empty());
  EXPECT_EQ(reel_length(reel), 2);
  // A count that promises far more entries than the text holds ends with the text.
  EXPECT_EQ(reel_length(parse_reel_text("32767")), 0);
  EXPECT_EQ(reel_length(parse_reel_text("")), 0);
}

TEST(Reel, WrittenReelReadsBack) {
  Reel reel;
  reel.names[0] = "A";
  reel.pauses[0] = 3;
  reel.names[42] = "B.SCF";
  reel.pauses[42] = PAUSE_FOR_KEY;
  const std::string text = format_reel_text(reel);
  // The count is that of the used slots; empty ones between 0 and 42 are not written. Lines end in
  // a bare newline here, and the parser takes this as well as CR LF.
  EXPECT_EQ(text, "2\n0 A 3 0 0\n42 B.SCF -1 0 0\n");
  const Reel back = parse_reel_text(text);
  EXPECT_EQ(back.names, reel.names);
  EXPECT_EQ(back.pauses, reel.pauses);
}

}  // namespace
