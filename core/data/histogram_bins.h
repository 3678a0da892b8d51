// Counting a curve's values into histogram bins.
//
// A one-variable histogram has up to 10000 bins along X, each `minor_step` wide from the X
// minimum; a two-variable histogram 100 by 100 bins (index ix + 100 iy). A value falls into the
// bin whose edge it rounds to (kept as stored displays show it), and missing values are not
// counted.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/data/curve_data.h"
#include "core/display/display_records.h"

constexpr int HISTOGRAM_BINS = 10000;
constexpr int HISTOGRAM_2D_SIDE = 100;

struct HistogramBins {
  std::vector<uint32_t> counts = std::vector<uint32_t>(HISTOGRAM_BINS, 0);
};

// Adds block rows 0..rows-1 of the curve to the bins, by the curve's graph type. An X range of
// more than 10000 bins gets a wider bin, which is stored back into the X axis record (the
// histogram is drawn from it); the two-variable histogram widens both axes to 100 bins.
void bin_values(HistogramBins& bins, const CurveData& curve, std::array<AxisRecord, 3>& axes,
                uint32_t rows);
