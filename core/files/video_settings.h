// MVVIDEO.INI in the home directory: the video mode, the screen aspect factor and whether the
// mouse is used. A text line "%d %lE %d".
#pragma once

#include <string>
#include <string_view>

inline constexpr double DEFAULT_ASPECT = 1.37;

struct VideoSettings {
  int video_mode = 6;
  double aspect = DEFAULT_ASPECT;  // divided by (screen height / 350) in each screen layout
  int mouse_enabled = 0;           // 0: no mouse is used, whatever driver is installed
};

std::string video_settings_path(std::string_view home_directory);

// A missing file gives the defaults, and so does a mode that is not a graphics mode; each other
// item that is missing or unreadable gives its default, and so does an aspect that is not a
// positive finite number.
VideoSettings read_video_settings(std::string_view home_directory);

// Writes the mode in force, the aspect 1.37 and the mouse item. The old file stays when the new
// one cannot be written whole; false then (the editor says "Cannot open %s").
bool write_video_settings(std::string_view home_directory, const VideoSettings& settings);
