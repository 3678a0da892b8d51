// MVPROC.PGM: interpolation, regression and smoothing of the curve the editor handed over in
// MV_WORK2, with the parameters of MV_WORK4; the result goes to the named output file.
#include <algorithm>
#include <cmath>

#include "helpers/common/helper_frame.h"
#include "helpers/proc/proc_math.h"

namespace {

// Applies one of three operations to the curve in MV_WORK2 and returns the result as data set
// text. main hands process to run_processing_helper; process reads the first data set and picks
// interpolate, regress or smooth by the operation code. Each of these checks its own parameter
// line before it calls the numerical functions, because the meaning of the numbers differs by
// operation. Interpolation and regression receive their columns ready made, while smoothing takes
// the whole table, since its parameters decide whether weights are wanted. A failure at any step
// is returned at once as a message.
enum ProcessOperation : int { OP_INTERP = 2, OP_REGRESS = 3, OP_SMOOTH = 4 };

std::vector<std::vector<double>> rows_of(const Samples& samples) {
  std::vector<std::vector<double>> rows;
  for (size_t i = 0; i < samples.x.size(); ++i) rows.push_back({samples.x[i], samples.y[i]});
  return rows;
}

// Accepts whole numbers only, so the later cast to int is exact: 12 passes, 12.5 does not. NaN
// fails the comparisons.
bool valid_count(double value) {
  return value >= 1 && value <= 65535 && value == std::floor(value);
}

// Rows first..last of the valid rows, clamped to what the set holds.
std::pair<size_t, size_t> row_span(const std::vector<double>& line, size_t rows) {
  // Row numbers count from 0. rows must be at least 1, or rows - 1 would wrap; both callers check
  // the size first. With 10 rows, -3 and 99 become 0 and 9.
  size_t first = static_cast<size_t>(std::clamp(line[0], 0.0, static_cast<double>(rows - 1)));
  size_t last = static_cast<size_t>(std::clamp(line[1], 0.0, static_cast<double>(rows - 1)));
  // Puts the limits in ascending order if they came reversed. std::minmax returns references to
  // the two locals, which the declared return type copies as values.
  return std::minmax(first, last);
}

// The line holds first row, last row and point count. The spline runs through all the data; the
// rows just set the ends of the output. With x = 0 to 9 and "2 5 4", the points are 2, 3, 4, 5.
HelperResult interpolate(const ProcessParameters& parameters, const Columns& data) {
  if (parameters.lines.empty() || parameters.lines[0].size() < 3 ||
      !valid_count(parameters.lines[0][2]))
    return helper_failure("Bad interpolation parameters in MV_WORK4");
  if (data.x.size() < 2) return helper_failure("At least 2 points are needed for interpolation");
  auto [first, last] = row_span(parameters.lines[0], data.x.size());
  std::vector<double> at =
      even_points(data.x[first], data.x[last], static_cast<int>(parameters.lines[0][2]));
  Samples samples = natural_spline(data.x, data.y, at);
  if (!samples.error.empty()) return helper_failure(samples.error);
  return {data_set_text({"Cubic-spline interpolation"}, rows_of(samples)), ""};
}

// The data is fitted whole; lower and upper are x values for the output curve, not row numbers.
// Their place in the line depends on the type, so the switch unpacks them before the shared
// checks.
HelperResult regress(const ProcessParameters& parameters, const Columns& data) {
  if (parameters.lines.empty()) return helper_failure("Bad regression parameters in MV_WORK4");
  const std::vector<double>& line = parameters.lines[0];
  // The enum has int as its underlying type, so an unknown number can be held and reaches the
  // default case.
  RegressionSpec spec{.type = static_cast<RegressionType>(parameters.regression_type)};
  double lower = 0, upper = 0, count = 0;
  switch (spec.type) {
    case REGRESSION_FOURIER:
      if (line.size() < 5) return helper_failure("Bad regression parameters in MV_WORK4");
      spec.fundamental = line[0], spec.harmonics = static_cast<int>(line[1]);
      lower = line[2], upper = line[3], count = line[4];
      // 30 harmonics need 61 coefficients, which stays within the limit of 64 in fit_regression.
      if (spec.harmonics < 1 || spec.harmonics > 30)
        return helper_failure("Number of harmonics out of range");
      break;
    case REGRESSION_HYPERBOLIC:
    case REGRESSION_POLYNOMIAL:
      if (line.size() < 4) return helper_failure("Bad regression parameters in MV_WORK4");
      spec.order = static_cast<int>(line[0]);
      lower = line[1], upper = line[2], count = line[3];
      if (spec.order < 1 || spec.order > 30)
        return helper_failure("Order of regression out of range");
      break;
    case REGRESSION_EXPONENTIAL:
    case REGRESSION_GEOMETRIC:
    case REGRESSION_LINEAR:
      if (line.size() < 3) return helper_failure("Bad regression parameters in MV_WORK4");
      lower = line[0], upper = line[1], count = line[2];
      break;
    default:
      return helper_failure("Unknown regression type in MV_WORK4");
  }
  if (!valid_count(count)) return helper_failure("Number of points must be from 1 to 65535");
  Regression fit = fit_regression(spec, data.x, data.y);
  if (!fit.error.empty()) return helper_failure(fit.error);
  std::vector<std::vector<double>> rows;
  for (double x : even_points(lower, upper, static_cast<int>(count)))
    rows.push_back({x, regression_value(spec, fit, x)});
  return {data_set_text(regression_comments(fit), rows), ""};
}

// The line holds first row, last row, weight flag and degree of smoothing. The columns are taken
// before the rows are clamped, because the clamp needs their length.
HelperResult smooth(const ProcessParameters& parameters, const NumberTable& table) {
  if (parameters.lines.empty() || parameters.lines[0].size() < 4)
    return helper_failure("Bad smoothing parameters in MV_WORK4");
  const std::vector<double>& line = parameters.lines[0];
  bool weighted = line[2] == 1;
  Columns data = take_columns(table, weighted);
  if (data.x.size() < 4) return helper_failure("A minimum of 4 points must be specified");
  const auto [first, last] = row_span(line, data.x.size());
  // Both ends are included, so a difference of 3 means four rows. row_span has ordered the pair,
  // so the unsigned subtraction cannot wrap.
  if (last - first < 3) return helper_failure("A minimum of 4 points must be specified");
  // An empty weight column stays empty, which smoothing_spline reads as equal weights. The + 1
  // turns the inclusive last row into an end iterator.
  auto part = [&, first = first, last = last](const std::vector<double>& v) {
    return v.empty() ? v
                     : std::vector<double>(v.begin() + static_cast<long>(first),
                                           v.begin() + static_cast<long>(last) + 1);
  };
  Samples samples = smoothing_spline(part(data.x), part(data.y), part(data.w), line[3]);
  if (!samples.error.empty()) return helper_failure(samples.error);
  return {data_set_text({weighted ? "Weighted cubic-spline smoothing" : "Cubic-spline smoothing"},
                        rows_of(samples)),
          ""};
}

// An empty optional means the parameters could not be read; it is tested first, as the switch
// dereferences it.
HelperResult process(const std::optional<ProcessParameters>& parameters) {
  if (!parameters) return helper_failure("Cannot read processing parameters in MV_WORK4");
  std::optional<std::string> text = read_whole_file("MV_WORK2", WORK_FILE_BYTE_LIMIT);
  if (!text) return helper_failure("Cannot open MV_WORK2");
  std::optional<NumberTable> table = parse_first_data_set(*text);
  if (!table) return helper_failure("No data in MV_WORK2");
  switch (parameters->operation) {
    case OP_INTERP:
      return interpolate(*parameters, take_columns(*table, false));
    case OP_REGRESS:
      return regress(*parameters, take_columns(*table, false));
    case OP_SMOOTH:
      return smooth(*parameters, *table);
    default:
      return helper_failure("MVPROC cannot do processing operation " +
                            std::to_string(parameters->operation));
  }
}

}  // namespace

int main() { return run_processing_helper(process); }
