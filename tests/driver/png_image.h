// Screenshots: the screen memory as a PNG, through its palette.
#pragma once

#include <string>

#include "platform/screen_memory.h"

bool write_screen_png(const ScreenMemory& screen, const std::string& path);
