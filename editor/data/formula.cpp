// Formulas: the DATA FORMULA menu, the four formula forms, the request for the evaluator and
// the hand-over to it, and the re-edit of a formula from the comments of its data set.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/files/paths.h"
#include "core/files/render_request.h"
#include "editor/data/data_tools.h"
#include "editor/document/document.h"
#include "editor/document/handover.h"
#include "editor/ui/file_names.h"
#include "editor/ui/form.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "platform/dos_files.h"
#include "platform/programs.h"

namespace {

// Turns a formula typed by the user into a request file and starts the evaluator program on it. A
// FormulaSpec carries the values all the way: it is set up either from a menu choice or from the
// comments that stand before a data set in its file, then goes through the form and comes out as
// the request's text. Both ways meet in run_formula_evaluator, where the editor's state and the
// render request are written before the program starts. The form works on its own copy of the
// values, which enters the spec once the user has accepted it and the point counts fit.
constexpr const char* EVALUATOR = "MVFUNC.PGM";
// The largest value a uint16_t holds, the type in which a range keeps its count;
// formula_point_count refuses more.
constexpr uint16_t MAX_POINTS = 65535;

// The position chosen here is cast to FormulaType and then indexes FORMULA_TYPES, so the two
// tables and the enum must keep the same order.
constexpr MenuItem FORMULA_ITEMS[] = {
    {"Curve", "Enter formula for a curve, y=f(x)"},
    {"P-Curve", "Enter parametric set of formulas x=f(t), y=g(t)"},
    {"Surface", "Enter formula for a surface, z=f(x,y)"},
    {"3-D Curve", "Enter formula for a 3-D curve, x=f(t), y=g(t), z=h(t)"},
};

// The first three columns are copied into the spec; the last two tell how many of its two ranges
// and three formulas are written to the request.
struct FormulaTypeRow {
  int surface;
  int parametric;
  int dimension;
  int ranges;
  int formulas;
};
// The third row, for instance, is a surface: three dimensions, two ranges (x and y) and one
// formula. The last has one range for t and three formulas.
constexpr FormulaTypeRow FORMULA_TYPES[] = {
    {0, 0, 2, 1, 1},
    {0, 1, 2, 1, 2},
    {1, 0, 3, 2, 1},
    {0, 1, 3, 1, 3},
};

constexpr EditBox FORMULA_BOX{.width = 32, .capacity = 256};
constexpr EditBox NUMBER_BOX{.width = 16, .capacity = 16};
constexpr EditBox FILE_BOX{.width = 16, .capacity = 80};

// What the form edits: points as entered reals, spacing and units as choices.
struct FormulaFormValues {
  std::array<std::string, 3> formulas;
  std::array<double, 2> minimum{};
  std::array<double, 2> maximum{};
  // Kept as doubles so that an entry above 65535 arrives whole and can be refused, not wrapped to
  // a smaller count.
  std::array<double, 2> points{};
  std::array<int, 2> spacing{};
  std::string output;
  // Runs opposite to the spec's degrees flag: 0 is the first choice, Degrees, and 1 is Radians.
  int radians = 0;
};

// A label already as wide as asked or wider comes back uncut.
std::string padded(std::string_view label, size_t width) {
  std::string text(label);
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The fields of a type's form; every label padded to the first one's width.
FieldTable formula_fields(FormulaType type, FormulaFormValues& v, std::string_view& title) {
  std::vector<Field> fields;
  // Adds the four fields of one range; r picks the slot in each array of v. The fields write into
  // v itself, so v must outlive the table.
  auto range = [&](int r, const char* name, const char* count_label, const char* spacing_label) {
    std::string n(name);
    fields.push_back(real_field("Minimum value of " + n + ":", NUMBER_BOX, v.minimum[r]));
    fields.push_back(real_field("Maximum value of " + n + ":", NUMBER_BOX, v.maximum[r]));
    fields.push_back(real_field(count_label, NUMBER_BOX, v.points[r]));
    fields.push_back(choice_field(spacing_label, {"Linear", "Log"}, v.spacing[r]));
  };
  switch (type) {
    case FORMULA_CURVE:
      title = "FORMULA FOR 2-D CURVE";
      fields.push_back(text_field("Function (e.g., y=x^2):", FORMULA_BOX, v.formulas[0]));
      range(0, "x", "Number of points:", "Point spacing:");
      break;
    case FORMULA_P_CURVE:
      title = "PARAMETRIC FORMULAS FOR 2-D CURVE";
      fields.push_back(text_field("Function for x (e.g., x=t+1):", FORMULA_BOX, v.formulas[0]));
      fields.push_back(text_field("Function for y (e.g., y=t^2):", FORMULA_BOX, v.formulas[1]));
      range(0, "t", "Number of points:", "Point spacing:");
      break;
    case FORMULA_SURFACE:
      title = "FORMULA FOR 3-D SURFACE";
      fields.push_back(text_field("Function (e.g., z=x*y):", FORMULA_BOX, v.formulas[0]));
      range(0, "x", "Number of x values:", "Spacing of x values:");
      range(1, "y", "Number of y values:", "Spacing of y values:");
      break;
    case FORMULA_3D_CURVE:
      title = "PARAMETRIC FORMULAS FOR 3-D TRAJECTORY";
      fields.push_back(text_field("Function for x (e.g., x=t+1):", FORMULA_BOX, v.formulas[0]));
      fields.push_back(text_field("Function for y (e.g., y=2*t):", FORMULA_BOX, v.formulas[1]));
      fields.push_back(text_field("Function for z (e.g., z=t^3):", FORMULA_BOX, v.formulas[2]));
      range(0, "t", "Number of points:", "Point spacing:");
      break;
  }
  fields.push_back(file_field("Output data file:", FILE_BOX, v.output));
  fields.push_back(choice_field("Angular units:", {"Degrees", "Radians"}, v.radians));
  // The function field comes first and has the widest label. For a curve it is 23 characters, so
  // "Minimum value of x:" with 19 gets four blanks and the boxes line up.
  const size_t width = fields.front().label.size();
  for (Field& field : fields) field.label = padded(field.label, width);
  FieldTable table;
  table.fields = std::move(fields);
  table.f3_extension = "DAT";
  return table;
}

FormulaFormValues form_values_of(const FormulaSpec& spec) {
  FormulaFormValues v;
  v.formulas = spec.formulas;
  for (size_t r = 0; r < 2; ++r) {
    v.minimum[r] = spec.ranges[r].minimum;
    v.maximum[r] = spec.ranges[r].maximum;
    v.points[r] = spec.ranges[r].points;
    v.spacing[r] = spec.ranges[r].spacing;
  }
  v.output = spec.output_path;
  // A flag other than 1 opens the form at Radians.
  v.radians = spec.degrees == 1 ? 0 : 1;
  return v;
}

// The form of the type until its values can be taken back; EV_ESC when cancelled.
int run_formula_form(Editor& editor, FormulaSpec& spec) {
  // Made once, outside the loop, so that a form reopened after a refused count still shows what
  // the user typed.
  FormulaFormValues v = form_values_of(spec);
  for (;;) {
    std::string_view title;
    FieldTable table = formula_fields(spec.type, v, title);
    const int top = 5;
    // One row for each field and four more: a curve's seven fields end the window at 5 + 4 + 7 =
    // 16, a surface's eleven at 20.
    const FormWindow window{.title = title,
                            .left = 6,
                            .top = top,
                            .extra_width = 2,
                            .bottom = top + 4 + static_cast<int>(table.fields.size())};
    if (run_form(editor.ui, table, window) == EV_ESC || v.formulas[0].empty()) return EV_ESC;
    // Both counts are tested for every type; where the form has one range, the second is the value
    // the spec came in with.
    std::array<std::optional<uint16_t>, 2> counts{formula_point_count(v.points[0]),
                                                  formula_point_count(v.points[1])};
    if (!counts[0] || !counts[1]) {
      message_box_ok(editor.ui, "Number of points must be at most 65535");
      continue;
    }
    // The spec is first touched here, so cancelling leaves it as it was.
    spec.formulas = v.formulas;
    for (size_t r = 0; r < 2; ++r) {
      spec.ranges[r] = {v.minimum[r], v.maximum[r], *counts[r], static_cast<int16_t>(v.spacing[r])};
    }
    // From here on the completed path is used, both for the replace question and as the request's
    // first line.
    spec.output_path = editor_build_file_path(v.output, editor.settings.data_directory, "DAT");
    spec.degrees = v.radians == 0 ? 1 : 0;
    return 1;
  }
}

// Takes blanks and tabs out wherever they stand: "y = x ^ 2" becomes "y=x^2".
std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// The four range values after a comment's first "=".
std::optional<FormulaRange> range_of_comment(std::string_view comment) {
  // "X=0,10,101,1" gives a minimum of 0, a maximum of 10, 101 points and log spacing.
  size_t equals = comment.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string values(comment.substr(equals + 1));
  double minimum = 0, maximum = 0, points = 0;
  int spacing = 0;
  // sscanf returns how many values it converted, so a formula such as "Y=X^2" yields none and is
  // not taken for a range.
  if (std::sscanf(values.c_str(), "%lf,%lf,%lf,%d", &minimum, &maximum, &points, &spacing) != 4)
    return std::nullopt;
  // The %lf conversion also accepts words such as "inf" and "nan", which are no use as limits.
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return std::nullopt;
  std::optional<uint16_t> count = formula_point_count(points);
  // A count that does not fit becomes 0 while the limits are kept; a spacing other than 1 becomes
  // 0, linear.
  return FormulaRange{minimum, maximum, count.value_or(0), static_cast<int16_t>(spacing == 1)};
}

// The leading comments of the set at `set` in the curve's file: the lines after a backslash,
// up to a blank line or a line of anything else.
std::optional<std::vector<std::string>> leading_comments(std::string_view path, int set) {
  std::optional<std::string> text = dos_read_file(path);
  if (!text) return std::nullopt;
  std::vector<DataSetSpan> spans = data_set_spans(*text);
  std::vector<std::string> comments;
  // A set number outside the file gives an empty list, not the missing value that tells the caller
  // the file could not be read.
  if (set < 0 || static_cast<size_t>(set) >= spans.size()) return comments;
  std::string_view rest = std::string_view(*text).substr(spans[static_cast<size_t>(set)].begin);
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] != '\\') break;
    comments.emplace_back(line.substr(first + 1));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
    if (!rest.empty() && rest.front() == '\n' && line.size() == end) rest.remove_prefix(1);
  }
  return comments;
}

// The type a re-edit opens with when the set holds no formula: by the graph.
FormulaType default_formula_type(const Editor& editor, bool surface_layout) {
  if (editor.doc.current.graph.header.graph_type != GRAPH_SURFACE) return FORMULA_CURVE;
  return surface_layout ? FORMULA_SURFACE : FORMULA_3D_CURVE;
}

}  // namespace

// Fills in only what the type decides; formulas, ranges, units and output path are left to the
// caller. The type indexes the table unchecked, so it must be one of the four.
FormulaSpec formula_spec_of_type(FormulaType type) {
  const FormulaTypeRow& row = FORMULA_TYPES[type];
  FormulaSpec spec;
  spec.type = type;
  spec.surface = row.surface;
  spec.parametric = row.parametric;
  spec.dimension = row.dimension;
  return spec;
}

std::optional<uint16_t> formula_point_count(double entered) {
  if (!std::isfinite(entered)) return std::nullopt;
  // Rounds half up after lifting negatives to zero: 100.5 gives 101, -3 gives 0, 65535.4 gives
  // 65535, and 65535.5 gives 65536, which is refused.
  double rounded = std::trunc(std::max(entered, 0.0) + 0.5);
  if (rounded > MAX_POINTS) return std::nullopt;
  return static_cast<uint16_t>(rounded);
}

// The order is output path, one line of six flags and counts, a line for each range, then the
// formulas. A curve in degrees starts with "0 0 2 1 1 1", and a linear range from 0 to 10 with 101
// points reads "0.000000E+00 1.000000E+01 101 0".
std::string formula_request_text(const FormulaSpec& spec) {
  const FormulaTypeRow& row = FORMULA_TYPES[spec.type];
  char line[200];
  std::string text = spec.output_path + "\n";
  std::snprintf(line, sizeof line, "%d %d %d %d %d %d\n", spec.surface, spec.parametric,
                spec.dimension, spec.degrees, row.ranges, row.formulas);
  text += line;
  for (int r = 0; r < row.ranges; ++r) {
    const FormulaRange& range = spec.ranges[static_cast<size_t>(r)];
    std::snprintf(line, sizeof line, "%lE %lE %u %d\n", range.minimum, range.maximum,
                  static_cast<unsigned>(range.points), range.spacing);
    text += line;
  }
  // Without blanks each formula is a single unbroken word on its line.
  for (int f = 0; f < row.formulas; ++f)
    text += without_blanks(spec.formulas[static_cast<size_t>(f)]) + "\n";
  return text;
}

// Reads the comments in order, and later lines depend on earlier ones: the format comments must
// come before the X= and Y= lines whose meaning they settle.
FormulaComments read_formula_comments(const std::vector<std::string>& comments, int degrees) {
  FormulaComments found;
  found.degrees = degrees;
  for (const std::string& original : comments) {
    // Matching ignores case this way; a formula taken from the comment is upper case too.
    const std::string comment = upper_case(original);
    auto holds = [&comment](const char* word) { return comment.find(word) != std::string::npos; };
    auto take_range = [&] {
      // The spec has room for two ranges and three formulas. These limits let
      // edit_data_set_formula copy what was found by index without a check of its own.
      if (found.ranges.size() >= 2) return;
      if (std::optional<FormulaRange> range = range_of_comment(comment))
        found.ranges.push_back(*range);
    };
    auto take_formula = [&] {
      if (found.formulas.size() < 3) found.formulas.push_back(comment);
    };
    if (holds("DATA FORMAT:")) found.surface = holds("SURFACE") ? 1 : 0;
    if (holds("VARIABLE FORMAT:")) found.parametric = holds("NON-PARAMETRIC") ? 0 : 1;
    if (holds("ANGULAR UNITS:")) found.degrees = holds("RADIANS") ? 0 : 1;
    if (holds("T=")) take_range();
    // In a parametric set "X=T+1" is a formula; otherwise "X=0,10,101,0" is the range of x. Y= is
    // split in the same way by the surface flag.
    if (holds("X=")) found.parametric == 1 ? take_formula() : take_range();
    if (holds("Y=")) found.surface == 1 ? take_range() : take_formula();
    if (holds("Z=")) take_formula();
  }
  return found;
}

// Every path returns EV_ESC, the one after the evaluator was started included, so callers cannot
// tell them apart. The spec is a copy, and edits in the form do not reach the caller's.
int run_formula_evaluator(Editor& editor, FormulaSpec spec) {
  EditorUi& ui = editor.ui;
  if (run_formula_form(editor, spec) == EV_ESC) return EV_ESC;
  // Asked after the form, since only then is the output path known and complete.
  if (confirm_file_replace(ui, spec.output_path, true, true) == EV_ESC) return EV_ESC;
  if (!dos_write_file(FORMULA_REQUEST_FILE, formula_request_text(spec), true)) {
    // Leaves no partly written request behind.
    dos_remove(FORMULA_REQUEST_FILE);
    message_box_ok(ui, std::string("Error opening ") + FORMULA_REQUEST_FILE);
    return EV_ESC;
  }
  MouseHidden hidden{ui.console};
  if (!write_editor_state(editor)) return EV_ESC;
  if (!write_render_request(editor, 0, false)) {
    show_error(ui, std::string("Error writing ") + RENDER_REQUEST_FILE);
    return EV_ESC;
  }
  // The evaluator writes only its errors there: the resumed editor must not take the form's
  // hint, left over, for one of them.
  show_message(ui, "");
  const int error = dos_exec(EVALUATOR, {EVALUATOR, FORMULA_REQUEST_FILE});
  report_exec_error(ui, error, EVALUATOR);
  return EV_ESC;
}

int data_formula_command(Editor& editor) {
  const int type = run_menu(editor.ui, FORMULA_ITEMS, "DATA FORMULA");
  // A cancelled menu must stop here, before the value is cast and used as a table index.
  if (type < 0 || type >= 4) return EV_ESC;
  editor.handover.reentry_lines.clear();
  FormulaSpec spec = formula_spec_of_type(static_cast<FormulaType>(type));
  spec.degrees = editor.reading_degrees ? 1 : 0;
  return run_formula_evaluator(editor, spec);
}

int edit_data_set_formula(Editor& editor, const DataToolHooks& hooks) {
  DataSelection selection;
  if (mark_data_range(editor, hooks, 0, selection) == EV_ESC) return EV_ESC;
  const DataSetIndex::Entry& entry =
      selection.index.sets[static_cast<size_t>(selection.set_number)];
  std::optional<std::vector<std::string>> comments =
      leading_comments(selection.curve.path, entry.position);
  if (!comments) {
    message_box_ok(editor.ui, "Cannot open " + upper_case(selection.curve.path));
    return EV_ESC;
  }
  // The curve's own angle option stands in when no comment names the units.
  FormulaComments found = read_formula_comments(*comments, selection.curve.options.degrees ? 1 : 0);
  FormulaSpec spec;
  // A negative flag means that its format comment was not found. The form still opens after the
  // message, with the type taken from the graph.
  if (found.surface < 0 || found.parametric < 0) {
    message_box_ok(editor.ui, "No formula found");
    spec = formula_spec_of_type(default_formula_type(editor, selection.curve.store.surface_layout));
  } else {
    // The surface flag decides first; otherwise the number of formulas does, with one for a curve,
    // two for a parametric curve and any other number for the 3-D curve.
    FormulaType type = found.surface                ? FORMULA_SURFACE
                       : found.formulas.size() == 1 ? FORMULA_CURVE
                       : found.formulas.size() == 2 ? FORMULA_P_CURVE
                                                    : FORMULA_3D_CURVE;
    spec = formula_spec_of_type(type);
    for (size_t f = 0; f < found.formulas.size(); ++f) spec.formulas[f] = found.formulas[f];
    for (size_t r = 0; r < found.ranges.size(); ++r) spec.ranges[r] = found.ranges[r];
  }
  spec.degrees = found.degrees;
  // The form proposes the file the set was read from as its output.
  spec.output_path = selection.curve.path;
  return run_formula_evaluator(editor, spec);
}
