// Bitmap fonts: the fonts the build makes, choosing by option string, drawing and measuring, and
// font files that are not what they claim.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/bitmap_fonts.h"
#include "platform/font_file.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/graphics/test_screen.h"

namespace {

// A font whose characters from '0' to 'Z' are solid blocks; proportional ones are as wide as
// their code modulo 5, plus 3.
BitmapFont block_font(const std::string& face, int height, int width, bool fixed) {
  BitmapFont font;
  font.face = face;
  font.height = height;
  font.width = width;
  font.ascent = height - 2;
  font.flags = fixed ? unsigned{FONT_FIXED_PITCH} : 0u;
  font.first_char = '0';
  font.last_char = 'Z';
  for (int code = font.first_char; code <= font.last_char; ++code) {
    Glyph glyph;
    glyph.advance = fixed ? width : code % 5 + 3;
    glyph.row_bytes = (glyph.advance + 7) / 8;
    glyph.offset = font.bits.size();
    for (int row = 0; row < height; ++row) {
      for (int b = 0; b < glyph.row_bytes; ++b) {
        const int left = glyph.advance - 8 * b;
        font.bits.push_back(left >= 8 ? 0xFF : static_cast<uint8_t>(0xFF00 >> left));
      }
    }
    font.glyphs.push_back(glyph);
  }
  return font;
}

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  ASSERT_EQ(std::fclose(file), 0);
}

std::string dos_pattern(const std::filesystem::path& directory) {
  std::string pattern = "Z:";
  for (char c : directory.string()) pattern += c == '/' ? '\\' : c;
  return pattern + "\\*.FON";
}

// A directory of fixture fonts, removed at the end of the test. Its host path is over 200
// characters long and holds blanks and lower case, as a user's folder may.
struct FontDirectory {
  std::filesystem::path top;
  std::filesystem::path path;
  FontDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "fonts-XXXXXX").string();
    top = mkdtemp(name.data());
    path = top / "My Fonts and Pictures" /
           "a folder with a rather long name, for fonts of every kind" /
           "and another one below it, with blanks in it" /
           "and one more to go well past two hundred characters in all of it";
    std::filesystem::create_directories(path);
  }
  ~FontDirectory() { std::filesystem::remove_all(top); }
  void add(const std::string& file, const std::vector<uint8_t>& bytes) {
    write_file(path / file, bytes);
  }
};

TEST(BitmapFonts, TheStatusFontIsFoundByItsOptionString) {
  use_mode(16);
  ASSERT_GT(register_fonts(home_fonts_pattern()), 0);
  ASSERT_EQ(set_font("t'helv'h12w10b"), 0);
  EXPECT_EQ(font_height(), 14);
  const int width = font_text_width("Select Redraw to view edits");
  EXPECT_GT(width, 27 * 4);
  EXPECT_LT(width, 27 * 9);
  EXPECT_LT(font_text_width("iiii"), font_text_width("WWWW"));  // proportional
}

TEST(BitmapFonts, TheTitleFontHasTheHeightTheLauncherAsksForInEachMode) {
  for (int mode : GRAPHICS_MODES) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    ASSERT_GT(register_fonts(home_fonts_pattern()), 0);
    const VideoConfig config = video_config();
    const int height = config.height / 6;
    const int cell_width = height * 5 / 4;
    const int width =
        static_cast<int>(cell_width * (static_cast<double>(config.width) / config.height * 0.625));
    char options[64];
    std::snprintf(options, sizeof options, "t'tmsrmn'h%dw%db", height, width);
    ASSERT_EQ(set_font(options), 0);
    EXPECT_EQ(font_height(), height);
    // The title fits between the borders of the title box, an eighth of the screen in from each
    // side.
    const int title = font_text_width("MERIDOVA");
    EXPECT_LT(title, config.width * 3 / 4);
    EXPECT_GT(title, config.width / 3);
  }
}

TEST(BitmapFonts, OptionStringsChooseExactlyOrByBestFit) {
  use_mode(18);
  FontDirectory fonts;
  fonts.add("A10.FON", font_file_bytes(block_font("alpha", 10, 10, true)));
  fonts.add("A20.fon", font_file_bytes(block_font("alpha", 20, 21, false)));
  fonts.add("B15.FON", font_file_bytes(block_font("beta", 15, 15, false)));
  fonts.add("NOTE.TXT", {'h', 'i'});
  ASSERT_GT(fonts.path.string().size(), 200u);
  ASSERT_EQ(register_fonts(dos_pattern(fonts.path)), 3);
  struct Case {
    const char* options;
    int height;  // of the font chosen; 0 when none fits
  };
  const Case cases[] = {
      {"t'alpha'h10w10", 10},
      {"t'ALPHA'h20", 20},
      {"t'alpha'h15", 0},
      {"t'alpha'h16b", 20},
      {"t'alpha'h12b", 10},
      {"t'gamma'h15b", 15},
      {"t'gamma'h15", 0},
      {"t'alpha'fh20b", 10},
      {"T'alpha'P H10 B", 20},
      {"t'beta'", 15},
      {"h15w15", 15},
      {"n99", 0},
      {"n0", 0},
      {"t'alpha", 0},
      {"h", 0},
      {"q", 0},
      {"vb", 0},
      {"t'beta'w99999999h1b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(set_font("t'beta'h15"), 0);
    EXPECT_EQ(set_font(c.options), c.height == 0 ? -1 : 0);
    EXPECT_EQ(font_height(), c.height == 0 ? 15 : c.height);  // a failure keeps the font in use
  }
  unregister_fonts();
  EXPECT_EQ(font_height(), 0);
  EXPECT_EQ(set_font("b"), -1);
  EXPECT_EQ(register_fonts(dos_pattern(fonts.path / "none")), -1);
}

TEST(BitmapFonts, TextIsDrawnFromItsTopLeftInTheColourAndClipped) {
  use_mode(16);
  FontDirectory fonts;
  fonts.add("F.FON", font_file_bytes(block_font("fixed", 12, 8, true)));
  ASSERT_EQ(register_fonts(dos_pattern(fonts.path)), 1);
  EXPECT_EQ(font_text_width("AB"), 0);  // no font set yet
  ASSERT_EQ(set_font("t'fixed'"), 0);
  EXPECT_EQ(font_text_width("AB C"), 24);  // ' ' and 'a' are not in the font: no width
  set_colour(12);
  move_to(100, 50);
  draw_font_text("ABC");
  EXPECT_EQ(count_pixels(100, 50, 123, 61, 12), 24 * 12);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 24 * 12);
  EXPECT_EQ(current_position().x, 124);
  EXPECT_EQ(current_position().y, 50);
  const ScreenMemory& screen = test_screen();
  const TextRun& run = screen.text_runs[(screen.text_run_count.load() - 1) % TEXT_RUN_CAPACITY];
  EXPECT_STREQ(run.text, "ABC");
  EXPECT_EQ(run.x1, 100);
  EXPECT_EQ(run.x2, 123);
  EXPECT_EQ(run.y2, 61);

  // Cut at the clip region, as the status box cuts a long message.
  clear_screen();
  set_clip_region(100, 100, 130, 105);
  move_to(95, 98);
  draw_font_text("XYZW");
  EXPECT_EQ(count_pixels(100, 100, 126, 105, 12), 27 * 6);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 27 * 6);
  EXPECT_EQ(current_position().x, 127);
}

TEST(BitmapFonts, DamagedFontFilesAreRefusedAndTheRestRegistered) {
  const std::vector<uint8_t> good = font_file_bytes(block_font("good", 9, 6, false));
  std::string error;
  ASSERT_TRUE(parse_font(good, error)) << error;
  // Every cut of a good file is refused without reading past its end.
  for (size_t length = 0; length < good.size(); ++length) {
    EXPECT_FALSE(parse_font(std::span{good}.first(length), error)) << length;
  }
  auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  const std::vector<std::vector<uint8_t>> damaged = {
      changed(0, 'X'),            // magic
      changed(4, 2),              // version
      changed(6, 0),              // no rows
      changed(10, 200),           // ascent below the cell
      changed(15, '0' - 1),       // last character before the first
      changed(16, 0),             // no face name
      changed(16, 200),           // face name past the end
      changed(17 + 4 + 1, 0xFF),  // first glyph 65280 pixels wide
      longer,
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_FALSE(parse_font(damaged[i], error)) << i;
  }
  use_mode(18);
  FontDirectory fonts;
  fonts.add("GOOD.FON", good);
  for (size_t i = 0; i < damaged.size(); ++i)
    fonts.add("BAD" + std::to_string(i) + ".FON", damaged[i]);
  EXPECT_EQ(register_fonts(dos_pattern(fonts.path)), 1);
  EXPECT_EQ(set_font("t'good'"), 0);
}

}  // namespace
