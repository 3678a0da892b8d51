// MVSCALE.PGM: scales and biases one variable of the curve or grid in MV_WORK2, with the
// parameters of MV_WORK4.
#include "helpers/scale/scale_math.h"

namespace {

HelperResult scale(const std::optional<ProcessParameters>& parameters) {
  if (!parameters) return helper_failure("Cannot read processing parameters in MV_WORK4");
  if (parameters->lines.empty() || parameters->lines[0].size() < 5)
    return helper_failure("Bad scale parameters in MV_WORK4");
  // The five numbers are the grid flag, the variable, the bias before, the scale and the bias
  // after: 1 2 0 10 5 turns a grid's Z of 3 into (3 + 0) * 10 + 5 = 35.
  const std::vector<double>& line = parameters->lines[0];
  ScaleBias s{static_cast<int>(line[1]), line[2], line[3], line[4]};
  // Checked here because scale_grid takes whatever is neither 0 nor 1 as Z.
  if (s.variable < 0 || s.variable > 2) return helper_failure("Bad scale variable in MV_WORK4");
  std::optional<std::string> text = read_whole_file("MV_WORK2", WORK_FILE_BYTE_LIMIT);
  if (!text) return helper_failure("Cannot open MV_WORK2");
  std::optional<NumberTable> table = parse_first_data_set(*text);
  if (!table) return helper_failure("No data in MV_WORK2");
  // Only a flag of exactly 1 selects the grid; with any other value the table's rows are scaled as
  // a curve.
  if (line[0] == 1) {
    std::optional<Grid> grid = grid_from_table(*table);
    if (!grid) return helper_failure("Need a surface grid of at least 2 by 2");
    scale_grid(*grid, s);
    return {grid_set_text({"Data format: Surface", "Scaled data"}, *grid), ""};
  }
  scale_rows(table->rows, s);
  return {data_set_text({"Scaled data"}, table->rows), ""};
}

}  // namespace

int main() { return run_processing_helper(scale); }
