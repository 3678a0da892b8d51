// The graphics tests' headless screen and picture writer.
#include "tests/graphics/test_screen.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/bitmap_fonts.h"
#include "platform/video.h"

namespace {

// Makes a temporary directory, moves the process into it and opens the screen there. If mkdtemp
// fails the handle stays empty, which test_screen checks for.
struct ScratchScreen {
  std::filesystem::path directory;
  ScreenHandle handle;

  ScratchScreen() {
    // mkdtemp writes the final name over the X's, so it needs a string it may change.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "graphics-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    directory = pattern;
    std::filesystem::current_path(directory);
    handle = create_headless_screen(directory.string(), getpid());
  }
  ~ScratchScreen() {
    std::error_code error;
    // Leave the directory before removing it. The error_code forms keep the destructor from
    // throwing.
    std::filesystem::current_path("/", error);
    std::filesystem::remove_all(directory, error);
  }
};

}  // namespace

ScreenMemory& test_screen() {
  // Built on the first call and kept until the process ends, so the tests share one screen and
  // each sets its own mode first.
  static ScratchScreen scratch;
  if (scratch.handle.screen == nullptr) {
    std::fprintf(stderr, "no headless screen for the graphics tests\n");
    std::abort();
  }
  return screen_memory();
}

void use_mode(int mode) {
  // Makes sure the screen exists before the mode is set on it.
  test_screen();
  ASSERT_TRUE(set_video_mode(mode)) << "mode " << mode;
  unregister_fonts();
}

// The point must lie on the screen, as the index is not checked: in a 640-wide mode, column 640
// would read the next row's first pixel.
uint8_t pixel_at(int x, int y) {
  const ScreenMemory& screen = test_screen();
  return screen.pixels[static_cast<size_t>(y) * screen.width + x];
}

// Both corners are included and must come in ascending order.
int count_pixels(int x1, int y1, int x2, int y2, uint8_t value) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += pixel_at(x, y) == value ? 1 : 0;
  }
  return count;
}

int count_lit(int x1, int y1, int x2, int y2) {
  return (x2 - x1 + 1) * (y2 - y1 + 1) - count_pixels(x1, y1, x2, y2, 0);
}

std::vector<uint8_t> snapshot() {
  const ScreenMemory& screen = test_screen();
  return {screen.pixels, screen.pixels + static_cast<size_t>(screen.width) * screen.height};
}

// Writes straight to the pixel memory, past clip region and write mode. The same seed gives the
// same picture, so failures repeat. The top byte is used because the low bits of such a generator
// repeat after a few steps.
void scatter_pixels(uint32_t seed) {
  ScreenMemory& screen = test_screen();
  const uint32_t values = static_cast<uint32_t>(screen.colours);
  uint32_t state = seed * 2654435761u + 1;
  for (int i = 0; i < screen.width * screen.height; ++i) {
    state = state * 1664525u + 1013904223u;
    screen.pixels[i] = static_cast<uint8_t>((state >> 24) % values);
  }
}

std::string home_fonts_pattern() {
  std::string pattern = "Z:";
  // Turns a path such as /a/b into Z:\a\b\*.FON.
  for (char c : std::string{MERIDOVA_TEST_HOME}) pattern += c == '/' ? '\\' : c;
  return pattern + "\\*.FON";
}

std::string save_picture(const std::string& name) {
  const ScreenMemory& screen = test_screen();
  // test_screen has moved the process into a directory that is deleted at exit, so pictures
  // outlast the run only if GRAPHICS_PICTURES is an absolute path.
  std::filesystem::create_directories(GRAPHICS_PICTURES);
  std::string path = std::string{GRAPHICS_PICTURES} + "/" + name + ".png";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::fopen(path.c_str(), "wb"), std::fclose};
  if (!file) {
    ADD_FAILURE() << "cannot create " << path;
    return path;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "cannot write " << path;
    return path;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, screen.width, screen.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(screen.width) * 3);
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const uint32_t colour = screen.palette[screen.pixels[y * screen.width + x] & 15];
      for (int c = 0; c < 3; ++c) {
        // Stretches six bits to eight: 63 becomes 255 and 0x2A, which is 42, becomes 170. Red is
        // in the lowest bits, so c runs in the order PNG wants.
        row[x * 3 + c] = static_cast<uint8_t>(((colour >> (8 * c)) & 63) * 255 / 63);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return path;
}
