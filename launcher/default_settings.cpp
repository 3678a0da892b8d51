// Run by the build in the home folder: writes the settings a fresh home starts with, MERIDOVA.INI
// with the editor's defaults and MVVIDEO.INI for VGA with the mouse on, each only when absent.
#include <cstdio>
#include <string>

#include "core/files/binary_io.h"
#include "core/files/safe_write.h"
#include "core/files/video_settings.h"
#include "platform/dos_files.h"

namespace {

// auto-redraw, backup, screen font, print font, long menus, snap grid and its pixels, ten
// reserved words, and the two carried words.
constexpr int16_t DEFAULT_PRODUCT_WORDS[19] = {0, 1, 0, 1, 0, 1, 5, 0, 0, 0,
                                               0, 0, 0, 0, 0, 0, 0, 1, 0};
// C: is wherever the user starts the programs, so the samples beside them are the data.
constexpr const char* DEFAULT_DATA_DIRECTORY = "C:\\";

bool write_default_product_settings() {
  std::string bytes;
  bin_write_words(bytes, DEFAULT_PRODUCT_WORDS);
  bin_write_string(bytes, DEFAULT_DATA_DIRECTORY);
  return safe_write_file("MERIDOVA.INI", bytes);
}

}  // namespace

int main() {
  bool ok = true;
  if (!dos_file_exists("MERIDOVA.INI")) ok = write_default_product_settings() && ok;
  if (!dos_file_exists("MVVIDEO.INI")) {
    ok = write_video_settings("",
                              {.video_mode = 18, .aspect = DEFAULT_ASPECT, .mouse_enabled = 1}) &&
         ok;
  }
  if (!ok) std::fputs("Cannot write the default settings\n", stderr);
  return ok ? 0 : 1;
}
