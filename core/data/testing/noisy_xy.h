// Data files made up for tests and benchmarks: a noisy x-y line of any length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A counted data set of `rows` rows "x y" ending in CR LF: x counts from 0, y is a sine with
// noise from a fixed linear congruential sequence, so the file is the same on every run. With
// `every_second_missing`, every odd row has "NaN" for y.
inline std::string noisy_xy_data(size_t rows, bool every_second_missing = false) {
  std::string text;
  text.reserve(rows * 24);
  uint32_t state = 12345;
  char line[64];
  for (size_t i = 0; i < rows; ++i) {
    state = state * 1664525u + 1013904223u;
    double noise = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    double x = static_cast<double>(i) * 0.001;
    if (every_second_missing && i % 2 == 1) {
      std::snprintf(line, sizeof line, "%.3f NaN\r\n", x);
    } else {
      double y = __builtin_sin(x) + 0.1 * noise;
      std::snprintf(line, sizeof line, "%.3f %.6f\r\n", x, y);
    }
    text += line;
  }
  return text;
}
