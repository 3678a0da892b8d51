// The numerical work of MVFUNC.PGM: the formula request the editor writes (MVWKFORM.TMP), the
// evaluation of its formulas over their ranges, and the data file with the formula comments
// that bring the formula back into the editor's form.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "helpers/common/helper_frame.h"

struct RangeSpec {
  double minimum = 0;
  double maximum = 0;
  int points = 0;   // 1..65535
  int spacing = 0;  // 0 linear, 1 log
};

struct FormulaRequest {
  std::string output_file;
  int surface = 0;
  int parametric = 0;
  int dimension = 2;
  int degrees = 1;
  std::vector<RangeSpec> ranges;      // x (or t) first, then y
  std::vector<std::string> formulas;  // x, y, z in that order, as typed
};

// The request as the editor writes it; an error names what is wrong with it.
struct ParsedRequest {
  FormulaRequest request;
  std::string error;
};
ParsedRequest parse_formula_request(std::string_view text);

// The points of a range; an error for log spacing over a limit that is not positive.
struct RangePoints {
  std::vector<double> values;
  std::string error;
};
RangePoints range_points(const RangeSpec& range);

// One formula over named variables: blind to case, "name=" in front optional, + - * / ^, the
// usual functions, pi and e; the trigonometric functions and their inverses in degrees when
// asked. A value that is not finite comes back as NaN.
struct FormulaValues {
  std::vector<double> values;
  std::string error;  // e.g. "Syntax error in formula: ..."
};
FormulaValues evaluate_formula(const std::string& formula, bool degrees,
                               const std::vector<std::string>& names,
                               const std::vector<std::vector<double>>& columns);

// The formula's text without the "name=" in front.
std::string formula_body(const std::string& formula);

// The whole data set the request asks for, with its formula comments.
HelperResult evaluate_formula_request(const FormulaRequest& request);
