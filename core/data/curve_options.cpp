// Data-file field parsing, symbol and column rules, and the axis data conversions.
#include "core/data/curve_options.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>

#include "core/files/paths.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the start of `text`, limited to the int range.
int32_t leading_number(std::string_view text) {
  // Sixty-four bits leave room to multiply a value already at the limit by ten, so the clamp acts
  // before anything can overflow: 99999999999 settles at 2147483647. Text that doesn't open with a
  // digit gives 0.
  int64_t value = 0;
  for (char c : text) {
    if (!is_digit(c)) break;
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(value);
}

// One option, `text` standing just after its slash. The first rule that fits applies.
void apply_option(std::string_view text, ReadingOptions& options, int& column_options) {
  if (text.empty()) return;
  char c = text[0];
  char after = text.size() > 1 ? text[1] : '\0';
  if (is_digit(c)) {
    options.all_data_sets = false;
    // /3 selects index 2; characters after the digits are ignored.
    options.data_set_index = leading_number(text) - 1;
  } else if ((c == 'C' || c == 'R') && after == '*') {
    options.in_columns = c == 'C';
  } else if (c == 'G') {
    options.globe = true;
  } else if ((c == 'C' || c == 'R') && is_digit(after)) {
    // Column options fill the slots in turn: /C3/C1 feeds the first variable from file column 2
    // and the second from column 0, while slots not reached keep the identity order. The direction
    // is shared, so a later /Rn turns the earlier /Cn choices into rows too.
    if (column_options < COLUMN_SELECTION_SIZE) {
      options.in_columns = c == 'C';
      // /C0 gives -1, the point number.
      options.column_selection[column_options++] = leading_number(text.substr(1)) - 1;
    }
  } else if (text.starts_with("RAD")) {
    options.units_given = true;
    options.degrees = false;
  } else if (text.starts_with("DEG")) {
    options.units_given = true;
    options.degrees = true;
  } else if (c == 'R') {
    // Other words in R land here, so the RAD test must stay above; otherwise /RAD would pick
    // rectangular coordinates.
    options.coordinate_system = COORD_RECTANGULAR;
  } else if (c == 'C') {
    options.coordinate_system = COORD_CYLINDRICAL;
  } else if (c == 'S') {
    options.coordinate_system = COORD_SPHERICAL;
  } else if (c == 'T') {
    options.trajectory = true;
  }
}

bool is_error_bar(int16_t symbol) {
  return symbol == SYMBOL_ERROR_BAR_VERTICAL || symbol == SYMBOL_ERROR_BAR_HORIZONTAL;
}

bool is_vector_symbol(int16_t symbol) {
  return symbol == SYMBOL_VECTOR_LINE || symbol == SYMBOL_VECTOR_ARROW;
}

}  // namespace

DataFileSpec parse_data_spec(std::string_view field) {
  const std::string upper = upper_case(field);
  DataFileSpec spec;
  int column_options = 0;
  size_t slash = upper.find('/');
  // Without a slash the count is npos, so the whole field becomes the file name and the loop
  // doesn't run.
  spec.file_name = upper.substr(0, slash);
  while (slash != std::string::npos) {
    size_t next = upper.find('/', slash + 1);
    std::string_view option(upper);
    option =
        option.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    apply_option(option, spec.options, column_options);
    slash = next;
  }
  return spec;
}

SymbolRules apply_symbol_rules(DataUser user, int16_t graph_type, int16_t symbol_type,
                               CurveCoordinates coordinate_system) {
  SymbolRules rules{symbol_type, coordinate_system};
  if (user == USER_EDITOR) {
    // The editor swaps an error bar it can't place for a circle and leaves the coordinates alone;
    // vector symbols pass through unchanged.
    if (is_error_bar(symbol_type) &&
        (graph_type != GRAPH_XY || coordinate_system != COORD_RECTANGULAR)) {
      rules.symbol_type = SYMBOL_CIRCLE;
    }
    return rules;
  }
  if (is_error_bar(symbol_type)) {
    if (graph_type == GRAPH_XY) {
      rules.coordinate_system = COORD_RECTANGULAR;
    } else {
      rules.symbol_type = SYMBOL_NONE;
    }
  } else if (is_vector_symbol(symbol_type)) {
    if (graph_type == GRAPH_XY || graph_type == GRAPH_SURFACE) {
      rules.coordinate_system = COORD_RECTANGULAR;
    } else {
      rules.symbol_type = SYMBOL_NONE;
    }
  }
  // This applies whatever the symbol, so it also overrides a coordinate option on a curve with
  // plain symbols.
  if (graph_type == GRAPH_BAR || graph_type == GRAPH_COLUMN || graph_type == GRAPH_PIE) {
    rules.coordinate_system = COORD_RECTANGULAR;
  }
  return rules;
}

int32_t variable_count_for(DataUser user, int16_t graph_type, int16_t symbol_type,
                           bool has_colour_levels) {
  switch (graph_type) {
    case GRAPH_SURFACE:
    case GRAPH_TOPOGRAPH:
      return user == USER_RENDERER && is_vector_symbol(symbol_type) ? 6 : 3;
    case GRAPH_HISTO_1:
      return 1;
    case GRAPH_HISTO_2:
    case GRAPH_COLUMN:
    case GRAPH_BAR:
    case GRAPH_PIE:
      return 2;
    default:
      break;
  }
  // The editor returns before colour levels are considered, so they never add to its count.
  if (user == USER_EDITOR) return graph_type == GRAPH_XY && is_error_bar(symbol_type) ? 4 : 2;
  int32_t count = 2;
  if (symbol_type == SYMBOL_VALUE) count = 3;
  if (is_error_bar(symbol_type) || is_vector_symbol(symbol_type)) count = 4;
  // A colour map takes one column on top of the symbol's own: an error bar with colours needs 4 +
  // 1 = 5.
  return has_colour_levels ? count + 1 : count;
}

bool graph_keeps_coordinate_system(int16_t graph_type) {
  return graph_type == GRAPH_XY || graph_type == GRAPH_SURFACE || graph_type == GRAPH_POLAR ||
         graph_type == GRAPH_SMITH || graph_type == GRAPH_TOPOGRAPH;
}

double apply_data_conversion(DataUser user, int16_t code, double v) {
  switch (code) {
    case CONVERT_NONE:
      return v;
    case CONVERT_PERCENT:
      // Near the top of the double range the product becomes infinite, as with 1e307, and the
      // clamp brings it back to DBL_MAX.
      return std::clamp(100.0 * v, -DBL_MAX, DBL_MAX);
    case CONVERT_DB:
      return v == 0.0 ? -1e-305 : 10.0 * std::log10(std::fabs(v));
    case CONVERT_OCTAVES:
      return v == 0.0 ? -1e-305 : std::log(std::fabs(v)) / std::log(2.0);
    case CONVERT_POWER_OF_10:
      // Testing before the power keeps the result finite and above zero: 400 gives 1e+300, and
      // -400 gives 1e-300 where pow would underflow to 0.
      if (std::fabs(v) >= 300.0) return v < 0.0 ? 1e-300 : 1e+300;
      return std::pow(10.0, v);
    case CONVERT_EXP:
      // e to the power 690 is about 4.6e299, just under the 1e+300 used from there on, so results
      // don't drop as v passes the limit.
      if (std::fabs(v) >= 690.0) return v < 0.0 ? 1e-300 : 1e+300;
      return std::exp(v);
    default:
      return user == USER_EDITOR ? v : 0.0;
  }
}
