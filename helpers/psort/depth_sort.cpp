// Ordering visibility records for the painter.
#include "helpers/psort/depth_sort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A depth that is not a number sorts to the very back, so that the order stays well defined.
double finite_depth(float depth) {
  // Infinities are replaced too: even plus infinity goes to the back, not the front.
  return std::isfinite(depth) ? depth : -std::numeric_limits<double>::max();
}

double triangle_key(const VisRecord& r) {
  // One bad corner gives about -6e307, still behind any real depth; two overflow the sum to minus
  // infinity, which sort_for_painting makes finite again.
  return (finite_depth(r.vertex[0].depth) + finite_depth(r.vertex[1].depth) +
          finite_depth(r.vertex[2].depth)) /
         3.0;
}

// The mean depth span of the triangles: how far in depth a cell reaches about its key.
double mean_triangle_span(const std::vector<VisRecord>& records) {
  double sum = 0;
  size_t count = 0;
  for (const VisRecord& r : records) {
    if (r.kind != VIS_TRIANGLE) continue;
    double span = finite_depth(r.vertex[2].depth) - finite_depth(r.vertex[0].depth);
    // Corners are expected from far to near; a triangle that runs the other way is left out of sum
    // and count, so spans 2, 4 and -1 average 3.
    if (!std::isfinite(span) || span < 0) continue;
    sum += span;
    ++count;
  }
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

}  // namespace

VisibilityRecords read_visibility_records(std::FILE* file) {
  VisibilityRecords read;
  VisRecord record;
  for (;;) {
    VisReadResult result = read_vis_record(file, record);
    if (result == VIS_READ_END) break;
    if (result == VIS_READ_DAMAGED || result == VIS_READ_UNKNOWN) {
      read.damaged = true;
      break;
    }
    read.records.push_back(record);
  }
  return read;
}

void sort_for_painting(std::vector<VisRecord>& records) {
  double lift = mean_triangle_span(records);
  struct Keyed {
    double key;
    size_t index;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    const VisRecord& r = records[k];
    // With one triangle at depths 1, 2 and 3, its key is 2 and the lift is 2; a segment with ends
    // at 0 and 1 gets 1 + 2 = 3 and is painted after it.
    double key =
        r.kind == VIS_TRIANGLE
            ? triangle_key(r)
            : std::max(finite_depth(r.vertex[0].depth), finite_depth(r.vertex[1].depth)) + lift;
    keyed.push_back({std::isfinite(key) ? key : -std::numeric_limits<double>::max(), k});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::vector<VisRecord> sorted;
  sorted.reserve(records.size());
  // The indexes refer to the unsorted vector, so it must stay unchanged until the last copy.
  for (const Keyed& k : keyed) sorted.push_back(records[k.index]);
  records = std::move(sorted);
}

bool write_visibility_records(std::FILE* file, const std::vector<VisRecord>& records) {
  for (const VisRecord& r : records) {
    if (!write_vis_record(file, r)) return false;
  }
  // Buffered output may fail only at the flush, so its result counts too.
  return write_vis_end(file) && std::fflush(file) == 0;
}
