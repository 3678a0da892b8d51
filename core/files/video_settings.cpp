#include "core/files/video_settings.h"

#include <cmath>
#include <cstdio>

#include "core/files/paths.h"
#include "core/files/safe_write.h"
#include "core/files/text_scan.h"
#include "platform/dos_files.h"
#include "platform/video.h"

std::string video_settings_path(std::string_view home_directory) {
  return build_file_path("MVVIDEO", home_directory, "INI");
}

VideoSettings read_video_settings(std::string_view home_directory) {
  VideoSettings settings;
  std::optional<std::string> text = read_file_head(video_settings_path(home_directory));
  if (!text) return settings;
  // The items are read in order, as " %d %lE %d" would; whatever is missing keeps its default.
  TextScanner scanner{*text};
  std::optional<int> mode = scan_int(scanner);
  // A mode that is not a graphics mode has no screen layout: it reads as a missing file.
  if (!mode || !is_graphics_mode(*mode)) return settings;
  settings.video_mode = *mode;
  std::optional<double> aspect = scan_double(scanner);
  if (!aspect) return settings;
  // The screen layout divides by the aspect.
  if (std::isfinite(*aspect) && *aspect > 0) settings.aspect = *aspect;
  std::optional<int> mouse = scan_int(scanner);
  if (mouse) settings.mouse_enabled = *mouse;
  return settings;
}

bool write_video_settings(std::string_view home_directory, const VideoSettings& settings) {
  char line[64];
  std::snprintf(line, sizeof line, "%d %E %d\n", settings.video_mode, DEFAULT_ASPECT,
                settings.mouse_enabled);
  return safe_write_file(video_settings_path(home_directory), line, true);
}
