// MVXSECTN.PGM: where the plane Ax + By + Cz = 1 of MV_WORK4 meets the surface in MV_WORK2, as
// x, y, z rows, one data set for each piece of the line.
#include "helpers/cntr/contour_math.h"

namespace {

// The plane's own function at every node; its zero line is the section.
std::vector<std::vector<double>> plane_field(const Grid& grid, double a, double b, double c) {
  std::vector<std::vector<double>> field = grid.z;
  for (size_t i = 0; i < grid.x.size(); ++i)
    for (size_t j = 0; j < grid.y.size(); ++j)
      field[i][j] = a * grid.x[i] + b * grid.y[j] + c * grid.z[i][j] - 1;
  return field;
}

HelperResult cross_section(const std::optional<ProcessParameters>& parameters) {
  if (!parameters) return helper_failure("Cannot read processing parameters in MV_WORK4");
  if (parameters->lines.empty() || parameters->lines[0].size() < 3)
    return helper_failure("Bad cross-section parameters in MV_WORK4");
  const std::vector<double>& line = parameters->lines[0];
  if (line[0] == 0 && line[1] == 0 && line[2] == 0)
    return helper_failure("A, B and C are all zero");
  std::optional<std::string> text = read_whole_file("MV_WORK2", WORK_FILE_BYTE_LIMIT);
  if (!text) return helper_failure("Cannot open MV_WORK2");
  std::optional<NumberTable> table = parse_first_data_set(*text);
  std::optional<Grid> grid = table ? grid_from_table(*table) : std::nullopt;
  if (!grid) return helper_failure("Need a surface grid of at least 2 by 2 for a cross section");
  std::string output;
  for (const Polyline& polyline :
       level_lines(*grid, plane_field(*grid, line[0], line[1], line[2]), 0.0)) {
    std::vector<std::vector<double>> rows;
    for (const Point3& p : polyline) rows.push_back({p.x, p.y, p.z});
    output += data_set_text({"Cross section"}, rows);
  }
  if (output.empty()) return helper_failure("The plane does not meet the surface");
  return {output, ""};
}

}  // namespace

int main() { return run_processing_helper(cross_section); }
