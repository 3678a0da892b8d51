// Formulas for MVFUNC.PGM, on muparser.
#include "helpers/func/func_math.h"

#include <muParser.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace {

// Turns the text of a formula request into the text of a data file. parse_formula_request reads
// the lines into a FormulaRequest and checks the counts; evaluate_formula_request then spreads the
// ranges into points, runs the formulas over them through evaluate_formula and passes comments and
// numbers to the text writers. A surface takes a path of its own, with two ranges and one formula.
// Faults travel as text in the error member of each result, so a caller must test it before using
// the values. Nothing is kept between calls: a new parser is built for each formula.
constexpr long MAX_SURFACE_NODES = 1000000;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

// These wrappers scale on the way in for the direct functions and on the way out for the inverses:
// sin_degrees(30) is 0.5 and asin_degrees(0.5) is 30.
double sin_degrees(double a) { return std::sin(a * RADIANS_PER_DEGREE); }
double cos_degrees(double a) { return std::cos(a * RADIANS_PER_DEGREE); }
double tan_degrees(double a) { return std::tan(a * RADIANS_PER_DEGREE); }
double asin_degrees(double v) { return std::asin(v) / RADIANS_PER_DEGREE; }
double acos_degrees(double v) { return std::acos(v) / RADIANS_PER_DEGREE; }
double atan_degrees(double v) { return std::atan(v) / RADIANS_PER_DEGREE; }
// std::log10 is overloaded; this single signature gives the parser an unambiguous function
// pointer.
double log10_of(double v) { return std::log10(v); }

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Empty lines are kept, because the request is read by line position. Thus "a\r\n\r\nb" gives "a",
// "" and "b", and a last line without a newline still counts.
std::vector<std::string> request_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// X from 0 to 10 with 11 linear points becomes "X=0.000000E+00,1.000000E+01,11,0".
std::string range_comment(const char* name, const RangeSpec& range) {
  char text[160];
  std::snprintf(text, sizeof text, "%s=%E,%E,%d,%d", name, range.minimum, range.maximum,
                range.points, range.spacing);
  return text;
}

}  // namespace

// "Y=x^2" gives "x^2", while a head other than x, y or z leaves the text whole. The case of the
// body is kept, so the comments in the data file show it as typed.
std::string formula_body(const std::string& formula) {
  size_t equals = formula.find('=');
  if (equals == std::string::npos) return formula;
  // Only a single variable name may stand before the "=".
  std::string head = lower_case(formula.substr(0, equals));
  if (head == "x" || head == "y" || head == "z") return formula.substr(equals + 1);
  return formula;
}

ParsedRequest parse_formula_request(std::string_view text) {
  ParsedRequest parsed;
  FormulaRequest& request = parsed.request;
  std::vector<std::string> lines = request_lines(text);
  if (lines.size() < 2 || lines[0].empty()) return {request, "Formula request is damaged"};
  request.output_file = lines[0];
  int range_count = 0, formula_count = 0;
  std::istringstream flags{lines[1]};
  if (!(flags >> request.surface >> request.parametric >> request.dimension >> request.degrees >>
        range_count >> formula_count) ||
      range_count < 1 || range_count > 2 || formula_count < 1 || formula_count > 3)
    return {request, "Formula request is damaged"};
  // The counts are already known to be positive here, so the casts cannot wrap. This test is what
  // makes the indexing of lines in both loops below valid.
  if (lines.size() < 2 + static_cast<size_t>(range_count) + static_cast<size_t>(formula_count))
    return {request, "Formula request is damaged"};
  for (int r = 0; r < range_count; ++r) {
    std::istringstream in{lines[2 + static_cast<size_t>(r)]};
    RangeSpec range;
    double points = 0;
    if (!(in >> range.minimum >> range.maximum >> points >> range.spacing) ||
        !std::isfinite(range.minimum) || !std::isfinite(range.maximum))
      return {request, "Formula request is damaged"};
    // The count is read as a double and tested before the cast to int, which would be undefined
    // for a huge value. The negated form also turns away NaN.
    if (!(points >= 1 && points <= 65535))
      return {request, "Number of points must be from 1 to 65535"};
    range.points = static_cast<int>(points);
    request.ranges.push_back(range);
  }
  for (int f = 0; f < formula_count; ++f)
    request.formulas.push_back(
        lines[2 + static_cast<size_t>(range_count) + static_cast<size_t>(f)]);
  if (request.surface && (range_count != 2 || formula_count != 1))
    return {request, "Formula request is damaged"};
  return parsed;
}

// Both limits are included. Log spacing from 1 to 100 with 3 points gives 1, 10, 100; linear
// spacing from 0 to 10 with 5 points gives 0, 2.5, 5, 7.5, 10. A spacing other than 1 is treated
// as linear.
RangePoints range_points(const RangeSpec& range) {
  RangePoints result;
  const int n = range.points;
  if (range.spacing == 1 && !(range.minimum > 0 && range.maximum > 0))
    return {{}, "Log spacing needs positive limits"};
  for (int i = 0; i < n; ++i) {
    // A single point sits at the minimum; without this case the division would be 0/0.
    double f = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
    result.values.push_back(range.spacing == 1
                                ? range.minimum * std::pow(range.maximum / range.minimum, f)
                                : range.minimum + (range.maximum - range.minimum) * f);
  }
  return result;
}

// Each name has the column of the same index, and columns must be equally long, since the first
// one sets the row count. On success there is one value per row; on a fault the values computed so
// far are dropped.
FormulaValues evaluate_formula(const std::string& formula, bool degrees,
                               const std::vector<std::string>& names,
                               const std::vector<std::vector<double>>& columns) {
  FormulaValues result;
  std::string body = lower_case(formula_body(formula));
  if (body.empty()) return {{}, "Formula is empty"};
  // The parser keeps the addresses of these elements, so the vector has its full size before
  // DefineVar and must not be resized while the parser is in use.
  std::vector<double> variables(names.size(), 0.0);
  // The library reports every fault by throwing; it is caught here and becomes the message.
  try {
    mu::Parser parser;
    parser.DefineConst("pi", std::numbers::pi);
    parser.DefineConst("e", std::numbers::e);
    parser.DefineFun("log10", log10_of);
    // Registering under the built-in names replaces the library's radian versions for this parser.
    if (degrees) {
      parser.DefineFun("sin", sin_degrees);
      parser.DefineFun("cos", cos_degrees);
      parser.DefineFun("tan", tan_degrees);
      parser.DefineFun("asin", asin_degrees);
      parser.DefineFun("acos", acos_degrees);
      parser.DefineFun("atan", atan_degrees);
    }
    for (size_t v = 0; v < names.size(); ++v) parser.DefineVar(names[v], &variables[v]);
    parser.SetExpr(body);
    size_t count = columns.empty() ? 0 : columns[0].size();
    // New inputs reach the expression through the bound variables, so the text is set once and
    // Eval simply runs again for each row.
    for (size_t i = 0; i < count; ++i) {
      for (size_t v = 0; v < names.size(); ++v) variables[v] = columns[v][i];
      double value = parser.Eval();
      // An infinite result becomes NaN and keeps its place, so values stay aligned with the input
      // rows.
      result.values.push_back(std::isfinite(value) ? value : NAN);
    }
  } catch (mu::Parser::exception_type& fault) {
    return {{}, "Error in formula " + formula + ": " + fault.GetMsg()};
  }
  return result;
}

// Counts are checked again because ranges and the target names are indexed directly below.
HelperResult evaluate_formula_request(const FormulaRequest& request) {
  const size_t ranges_needed = request.surface ? 2 : 1;
  if (request.ranges.size() < ranges_needed || request.formulas.empty() ||
      request.formulas.size() > 3)
    return helper_failure("Formula request is damaged");
  const bool degrees = request.degrees == 1;
  std::vector<std::string> comments{
      request.surface ? "Data format: Surface" : "Data format: Curve",
      request.parametric ? "Variable format: Parametric" : "Variable format: Non-parametric",
      degrees ? "Angular units: Degrees" : "Angular units: Radians"};
  const char* const TARGETS_CURVE[] = {"Y"};
  const char* const TARGETS_PARAMETRIC[] = {"X", "Y", "Z"};
  // A parametric request with "cos(t)" and "sin(t)" yields "X=cos(t)" and "Y=sin(t)"; for a plain
  // curve each formula is labelled Y.
  for (size_t f = 0; f < request.formulas.size(); ++f) {
    const char* target = request.surface      ? "Z"
                         : request.parametric ? TARGETS_PARAMETRIC[f]
                                              : TARGETS_CURVE[0];
    comments.push_back(std::string(target) + "=" + formula_body(request.formulas[f]));
  }
  // The size test comes before any points are made, so an oversized request is refused without
  // allocating its nodes. 1000 by 1000 is just allowed.
  if (request.surface) {
    // Each range may hold 65535 values, but their product would be billions of nodes.
    if (static_cast<long>(request.ranges[0].points) * request.ranges[1].points > MAX_SURFACE_NODES)
      return helper_failure("Too many points for a surface (at most 1000000)");
    comments.push_back(range_comment("X", request.ranges[0]));
    comments.push_back(range_comment("Y", request.ranges[1]));
    RangePoints xs = range_points(request.ranges[0]), ys = range_points(request.ranges[1]);
    if (!xs.error.empty()) return helper_failure(xs.error);
    if (!ys.error.empty()) return helper_failure(ys.error);
    std::vector<std::vector<double>> columns(2);
    // y runs fastest. With x = 1, 2 and y = 10, 20, 30 the nodes are (1,10), (1,20), (1,30),
    // (2,10) and so on; the slicing below depends on this order.
    for (double x : xs.values)
      for (double y : ys.values) columns[0].push_back(x), columns[1].push_back(y);
    FormulaValues z = evaluate_formula(request.formulas[0], degrees, {"x", "y"}, columns);
    if (!z.error.empty()) return helper_failure(z.error);
    Grid grid{xs.values, ys.values, {}};
    // Cuts the flat z list into one row per x: with three y values, row 1 is elements 3 to 5.
    for (size_t i = 0; i < xs.values.size(); ++i)
      grid.z.emplace_back(z.values.begin() + static_cast<long>(i * ys.values.size()),
                          z.values.begin() + static_cast<long>((i + 1) * ys.values.size()));
    return {grid_set_text(comments, grid), ""};
  }
  comments.push_back(range_comment(request.parametric ? "T" : "X", request.ranges[0]));
  RangePoints ts = range_points(request.ranges[0]);
  if (!ts.error.empty()) return helper_failure(ts.error);
  const char* variable = request.parametric ? "t" : "x";
  std::vector<std::vector<double>> columns;
  // The parameter t is not written out, so a parametric row holds just the formula values; a plain
  // curve starts each row with x.
  if (!request.parametric) columns.push_back(ts.values);
  for (const std::string& formula : request.formulas) {
    FormulaValues values = evaluate_formula(formula, degrees, {variable}, {ts.values});
    if (!values.error.empty()) return helper_failure(values.error);
    columns.push_back(std::move(values.values));
  }
  // Turns columns into rows. Each column has one entry per range point, so column[i] exists for
  // every i.
  std::vector<std::vector<double>> rows;
  for (size_t i = 0; i < ts.values.size(); ++i) {
    std::vector<double> row;
    row.reserve(columns.size());
    for (const std::vector<double>& column : columns) row.push_back(column[i]);
    rows.push_back(std::move(row));
  }
  return {data_set_text(comments, rows), ""};
}
