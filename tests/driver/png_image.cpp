// Writes the screen through libpng as 8-bit RGB, each 6-bit palette component widened.
#include "tests/driver/png_image.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Closes the file on the early returns, including the one after a libpng error.
struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};

}  // namespace

bool write_screen_png(const ScreenMemory& screen, const std::string& path) {
  int width = screen.width, height = screen.height;
  // A size outside the screen memory's limits is refused before anything is allocated or the file
  // is created.
  if (width <= 0 || height <= 0 || width > SCREEN_MAX_WIDTH || height > SCREEN_MAX_HEIGHT) {
    return false;
  }
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The mask keeps the index within the first 16 palette entries, whatever the pixel's upper
      // bits hold.
      uint32_t entry = screen.palette[screen.pixels[size_t(y) * width + x] & 15];
      uint8_t* out = &rgb[(size_t(y) * width + x) * 3];
      // Red, green and blue sit in successive bytes from the lowest up. Scaling by 255/63 sends 0
      // to 0, 32 to 129 and 63 to 255.
      for (int c = 0; c < 3; ++c) out[c] = uint8_t(((entry >> (8 * c)) & 0x3F) * 255 / 63);
    }
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by longjmp; nothing here owns memory that the jump would leak.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &rgb[size_t(y) * width * 3]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // A full disk may show only when the buffer is flushed, so both results count. release hands the
  // file to fclose, which keeps FileCloser from closing it again; if the flush fails, FileCloser
  // still does it.
  return std::fflush(file.get()) == 0 && std::fclose(file.release()) == 0;
}
