// Times the calls the renderer and the editor lean on, on a private screen (no window): set_pixel
// and one-row filled rectangles (the rasteriser's only output), lines, get and put image (popup
// windows), BIOS characters and font text. Prints one line a call: calls a second and the time
// of one call.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/graphics.h"
#include "platform/video.h"

namespace {

void time_call(const char* what, long count, const std::function<void(long)>& call) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) call(i);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-34s %12.0f calls/s %10.1f ns/call\n", what, count / seconds,
              seconds / count * 1e9);
}

}  // namespace

int main(int argc, char** argv) {
  // The BIOS font is in the build's home folder, not beside the benchmark.
  if (argc > 1) setenv("MERIDOVA_FONT_DIR", (std::string{argv[1]} + "/home").c_str(), 0);
  // The screen a program finds when none is shown: mode 18, private.
  set_colour(11);
  time_call("set_pixel", 20'000'000, [](long i) { set_pixel(i % 640, (i / 640) % 480); });
  set_write_mode(WRITE_XOR);
  time_call("set_pixel, exclusive or", 20'000'000,
            [](long i) { set_pixel(i % 640, (i / 640) % 480); });
  set_write_mode(WRITE_REPLACE);
  time_call("set_pixel outside the clip region", 20'000'000,
            [](long i) { set_pixel(700 + i % 640, (i / 640) % 480); });
  time_call("one-row fill, 40 pixels", 5'000'000, [](long i) {
    const int x = static_cast<int>(i % 600), y = static_cast<int>(i % 480);
    draw_rectangle(SHAPE_FILL, x, y, x + 39, y);
  });
  time_call("one-row fill, 640 pixels", 2'000'000, [](long i) {
    draw_rectangle(SHAPE_FILL, 0, static_cast<int>(i % 480), 639, static_cast<int>(i % 480));
  });
  time_call("line, 100 pixels, styled", 1'000'000, [](long i) {
    set_line_style(0xF0F0);
    move_to(static_cast<int>(i % 500), 10);
    line_to(static_cast<int>(i % 500) + 99, 60);
  });
  time_call("filled ellipse 200 x 150", 20'000,
            [](long) { draw_ellipse(SHAPE_FILL, 100, 100, 299, 249); });
  std::vector<uint8_t> image = get_image(0, 0, 319, 239);
  time_call("get_image 320 x 240", 2'000, [&](long) { get_image(0, 0, 319, 239, image); });
  time_call("put_image 320 x 240", 2'000, [&](long) { put_image(100, 100, image, PUT_REPLACE); });
  time_call("BIOS character", 500'000, [](long i) {
    bios_set_cursor(static_cast<int>(i % 80), static_cast<int>((i / 80) % 30));
    bios_write_char('A' + i % 26, 14, 1);
  });
  return 0;
}
