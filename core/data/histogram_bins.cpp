// Histogram binning.
#include "core/data/histogram_bins.h"

#include <cmath>

namespace {

// The bin width of an axis holding at most `bins` bins; a narrower step is widened and kept.
double bin_width(AxisRecord& axis, int bins) {
  // For example, minimum 0, maximum 50 and step 0.001 with 10000 bins reach only up to 10, so the
  // width becomes 50 / 10000 = 0.005.
  double width = axis.minor_step;
  if (axis.minimum < axis.maximum - bins * width) {
    width = (axis.maximum - axis.minimum) * (1.0 / bins);
    axis.minor_step = width;
  }
  return width;
}

// The bin of a value, rounded to the nearest bin edge and truncated toward zero; -1 outside.
int bin_of(double value, const AxisRecord& axis, double width, int bins) {
  // With minimum 0, multiplier 1 and width 2, a value of 5 gives 2.5 + 0.5 = 3 and so bin 3.
  double position = std::trunc((value * axis.multiplier - axis.minimum) / width + 0.5);
  // The finite test has to stand beside the bounds: NaN fails both comparisons and would reach the
  // cast to int, which is undefined for it.
  if (!std::isfinite(position) || position < 0.0 || position >= bins) return -1;
  return static_cast<int>(position);
}

}  // namespace

void bin_values(HistogramBins& bins, const CurveData& curve, std::array<AxisRecord, 3>& axes,
                uint32_t rows) {
  // Counts are grown but never reset, so calls for successive blocks add up.
  if (bins.counts.size() < static_cast<size_t>(HISTOGRAM_BINS)) {
    bins.counts.resize(HISTOGRAM_BINS, 0);
  }
  const MissingValueList& missing = curve.store.missing;
  uint32_t x_source = static_cast<uint32_t>(x_column(curve));
  uint32_t y_source = static_cast<uint32_t>(y_column(curve));
  // A negative block size is raised to 0 before the cast, which would otherwise turn it into a
  // huge row count.
  uint32_t held = static_cast<uint32_t>(std::max(curve.store.rows_per_block, 0));
  if (rows > held) rows = held;

  if (curve.graph_type == GRAPH_HISTO_1) {
    double width = bin_width(axes[0], HISTOGRAM_BINS);
    for (uint32_t r = 0; r < rows; ++r) {
      if (!value_present(missing, r, x_source)) continue;
      int c = bin_of(row_x_value(curve, static_cast<int32_t>(r)), axes[0], width, HISTOGRAM_BINS);
      if (c >= 0) ++bins.counts[static_cast<size_t>(c)];
    }
  } else if (curve.graph_type == GRAPH_HISTO_2) {
    double x_width = bin_width(axes[0], HISTOGRAM_2D_SIDE);
    double y_width = bin_width(axes[1], HISTOGRAM_2D_SIDE);
    for (uint32_t r = 0; r < rows; ++r) {
      if (!value_present(missing, r, x_source) || !value_present(missing, r, y_source)) continue;
      int ix =
          bin_of(row_x_value(curve, static_cast<int32_t>(r)), axes[0], x_width, HISTOGRAM_2D_SIDE);
      int iy =
          bin_of(row_y_value(curve, static_cast<int32_t>(r)), axes[1], y_width, HISTOGRAM_2D_SIDE);
      // Both indices are at most 99, so the largest slot is 99 + 100 * 99 = 9999.
      if (ix >= 0 && iy >= 0)
        ++bins.counts[static_cast<size_t>(ix) + HISTOGRAM_2D_SIDE * static_cast<size_t>(iy)];
    }
  }
}
