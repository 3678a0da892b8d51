// Pictures for looking at: a buffer of one byte a pixel saved as a PNG in the 16 colours of the
// colour modes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool write_palette_png(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                       int height);
