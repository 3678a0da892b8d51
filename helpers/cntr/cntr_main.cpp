// MVCNTR.PGM: contours of the surface the editor handed over in MV_WORK2, at the levels of
// MV_WORK4. Each line is one data set of x, y, z rows, which a topograph draws and labels.
#include <cmath>

#include "helpers/cntr/contour_math.h"

namespace {

HelperResult contour(const std::optional<ProcessParameters>& parameters) {
  if (!parameters) return helper_failure("Cannot read processing parameters in MV_WORK4");
  if (parameters->lines.empty() || parameters->lines[0].size() < 3)
    return helper_failure("Bad contour parameters in MV_WORK4");
  const std::vector<double>& line = parameters->lines[0];
  if (!(line[2] >= 1 && line[2] <= 1000))
    return helper_failure("Number of contours must be from 1 to 1000");
  std::optional<std::string> text = read_whole_file("MV_WORK2", WORK_FILE_BYTE_LIMIT);
  if (!text) return helper_failure("Cannot open MV_WORK2");
  std::optional<NumberTable> table = parse_first_data_set(*text);
  std::optional<Grid> grid = table ? grid_from_table(*table) : std::nullopt;
  if (!grid) return helper_failure("Need a surface grid of at least 2 by 2 for contours");
  std::string output;
  for (double level : contour_levels(line[0], line[1], static_cast<int>(line[2]))) {
    for (const Polyline& polyline : level_lines(*grid, grid->z, level)) {
      std::vector<std::vector<double>> rows;
      for (const Point3& p : polyline) rows.push_back({p.x, p.y, level});
      output += data_set_text({"Contour at z=" + format_number(level)}, rows);
    }
  }
  if (output.empty()) return helper_failure("No contours found between those levels");
  return {output, ""};
}

}  // namespace

int main() { return run_processing_helper(contour); }
