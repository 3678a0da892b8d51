// The axis forms: a graph's axis titles, limits and numbering, each a cascade of one window per
// axis that the graph type has. The cascade saves its screen region once; the windows inside it
// open and close without saving, and only a cascade accepted to its end changes the graph.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/draw/transforms.h"
#include "editor/forms/forms.h"
#include "editor/forms/palettes.h"
#include "editor/ui/form.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"

namespace {

// The window titles of a graph type's axes, X, Y and Z; nullptr: no window for that axis.
struct AxisTitles {
  // The position in each row is the axis number, which also indexes the graph's axis records and
  // titles. A nullptr before a title keeps the later axis in its place: {nullptr, "VERTICAL AXIS",
  // nullptr} opens one window, and it edits axis 1.
  const char* labels[3];
  const char* limits[3];
  const char* numbering[3];
};

constexpr AxisTitles XY_TITLES = {{"X AXIS LABEL", "Y AXIS LABEL", nullptr},
                                  {"X AXIS LIMITS", "Y AXIS LIMITS", nullptr},
                                  {"X AXIS NUMBERING", "Y AXIS NUMBERING", nullptr}};
constexpr const char* HISTO_LABELS[3] = {"HORIZONTAL AXIS LABEL", "VERTICAL AXIS LABEL", nullptr};

// Indexed by graph type.
constexpr AxisTitles AXIS_TITLES[] = {
    XY_TITLES,
    {{"X AXIS LABEL", "Y AXIS LABEL", "Z AXIS LABEL"},
     {"X AXIS LIMITS", "Y AXIS LIMITS", "Z AXIS LIMITS"},
     {"X AXIS NUMBERING", "Y AXIS NUMBERING", "Z AXIS NUMBERING"}},
    {{"X AXIS LABEL", "Y AXIS LABEL", "T AXIS LABEL"},
     {"X AXIS LIMITS", "Y AXIS LIMITS", "T AXIS LIMITS"},
     {"X AXIS NUMBERING", "Y AXIS NUMBERING", "T AXIS NUMBERING"}},
    {{"HORIZONTAL AXIS LABEL", "VERTICAL AXIS LABEL", nullptr},
     {"HORIZONTAL AXIS LIMITS", "VERTICAL AXIS LIMITS", nullptr},
     {"HORIZONTAL AXIS NUMBERING", "VERTICAL AXIS NUMBERING", nullptr}},
    {{"VARIABLE 1 AXIS LABEL", "VARIABLE 2 AXIS LABEL", "VERTICAL AXIS LABEL"},
     {"VARIABLE 1 AXIS LIMITS", "VARIABLE 2 AXIS LIMITS", "VERTICAL AXIS LIMITS"},
     {"VARIABLE 1 AXIS NUMBERING", "VARIABLE 2 AXIS NUMBERING", "VERTICAL AXIS NUMBERING"}},
    {{"RADIAL AXIS LABEL", nullptr, nullptr},
     {"RADIAL AXIS LIMITS", "CIRCUMFERENCE AXIS LIMITS", nullptr},
     {"RADIAL AXIS NUMBERING", "CIRCUMFERENCE AXIS NUMBERING", nullptr}},
    {{HISTO_LABELS[0], HISTO_LABELS[1], nullptr},
     {nullptr, "VERTICAL AXIS", nullptr},
     {"HORIZONTAL AXIS", "VERTICAL AXIS NUMBERING", nullptr}},
    {{HISTO_LABELS[0], HISTO_LABELS[1], nullptr},
     {"HORIZONTAL AXIS", nullptr, nullptr},
     {"HORIZONTAL AXIS NUMBERING", "VERTICAL AXIS", nullptr}},
    {{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}},
    XY_TITLES,
    {{nullptr, nullptr, nullptr},
     {nullptr, nullptr, nullptr},
     {"RADIAL AXIS NUMBERING", "CIRCUMFERENCE AXIS NUMBERING", nullptr}},
    {{"INPUT AXIS LABEL", "OUTPUT AXIS LABEL", "TIME AXIS LABEL"},
     {"INPUT AXIS LIMITS", "OUTPUT AXIS LIMITS", "TIME AXIS LIMITS"},
     {"INPUT AXIS NUMBERING", "OUTPUT AXIS NUMBERING", "TIME AXIS NUMBERING"}},
    {{"X AXIS LABEL", "Y AXIS LABEL", nullptr},
     {"X AXIS LIMITS", "Y AXIS LIMITS", nullptr},
     {"X AXIS NUMBERING", "Y AXIS NUMBERING", "CONTOUR NUMBERING"}},
};

// A type number outside the table gets the row without titles. The commands then find no window to
// open and show their message, where an unchecked index would read past the array.
const AxisTitles& titles_of(int16_t graph_type) {
  if (graph_type < 0 || graph_type >= static_cast<int>(std::size(AXIS_TITLES))) {
    return AXIS_TITLES[GRAPH_PIE];  // no axes
  }
  return AXIS_TITLES[graph_type];
}

bool has_window(const char* const (&titles)[3]) {
  return titles[0] != nullptr || titles[1] != nullptr || titles[2] != nullptr;
}

// The region a cascade saves once, and the depth to close back to.
struct Cascade {
  EditorUi& ui;
  int depth;
};
// The depth is taken before the push, so closing back to it also removes the saved region. Each
// call needs its end_cascade, which turns screen saving on again; the commands therefore leave
// their loops through a result value and not by returning from inside.
Cascade begin_cascade(EditorUi& ui, CellRect region) {
  Cascade cascade{ui, popup_depth(ui)};
  popup_push_region(ui, region);
  ui.screen_saving = false;
  return cascade;
}
void end_cascade(Cascade& cascade) {
  // The loop below closes whatever was opened since begin_cascade, so a cascade cancelled at its
  // first window ends in the same way as one that ran through.
  cascade.ui.screen_saving = true;
  while (popup_depth(cascade.ui) > cascade.depth) popup_close(cascade.ui);
}

// ---- Limits --------------------------------------------------------------------------------

constexpr CellRect LIMITS_REGION = {18, 6, 75, 23};

// One axis as the form shows it. Linear and log fields stand side by side here, while the record
// keeps either scale in the same minimum, maximum and major step. The initial values are what the
// fields of a scale not in use display.
struct LimitValues {
  int axis_type = 0;
  int conversion = 0;
  double multiplier = 1;
  int autoscale = 1;
  double linear_minimum = 0;
  double linear_maximum = 1;
  double linear_major = 0.2;
  double minor = 0.1;
  double log_minimum = 1;
  double log_cycles = 1;
  int subdecade = 1;
  // Not part of the axis record: the caller passes it in and takes it back.
  double period = 0;
};

LimitValues limit_values(const AxisRecord& a, double period) {
  LimitValues v;
  v.axis_type = a.axis_type;
  v.conversion = a.data_conversion;
  v.multiplier = a.multiplier;
  v.autoscale = a.autoscale != 0 ? 1 : 0;
  // Each scale's fields show the record only for an axis of that scale, else their blanks.
  if (a.axis_type == AXIS_LINEAR) {
    v.linear_minimum = a.minimum;
    v.linear_maximum = a.maximum;
    v.linear_major = a.major_step;
    v.minor = a.minor_step;
  } else if (a.axis_type == AXIS_LOG) {
    // On a log axis the record holds the exponent of the minimum, and the number of cycles in
    // place of the maximum: 2 and 3 are shown as 100 and 3 cycles.
    v.log_minimum = std::pow(10.0, a.minimum);
    v.log_cycles = a.maximum;
    // On a log axis the major step serves as the flag for the subdecade grid.
    v.subdecade = static_cast<int>(std::trunc(a.major_step));
  }
  v.period = period;
  return v;
}

// On these axes the minor step holds the sample size. Only the label of the field changes; the
// value travels through `minor` and minor_step as on other axes.
bool is_sample_size(int16_t type, int axis) {
  return (type == GRAPH_HISTO_1 && axis == 0) || (type == GRAPH_HISTO_2 && axis < 2);
}

// The fields are tied to the members of `v`, which has the user's entries once the form has run,
// so `v` must outlive the table. A choice is stored as its position in the list, "Log" as 1 for
// instance, so reordering a list would change the meaning of graphs already saved.
FieldTable limit_fields(LimitValues& v, int16_t type, int axis) {
  const EditBox box{16, 16};
  FieldTable table{
      choice_field("Axis type:      ", {"Linear", "Log", "Probability"}, v.axis_type),
      choice_field("Data conversion:", {"None", "%", "dB", "Octaves", "10^", "Exp"}, v.conversion),
      real_field("Multiplier       ", box, v.multiplier),
      choice_field("Autoscale:      ", {"No", "Yes"}, v.autoscale),
      real_field("Linear Scale: Minimum value  ", box, v.linear_minimum),
      real_field("              Maximum value  ", box, v.linear_maximum),
      real_field("              Major Increment", box, v.linear_major),
      real_field(is_sample_size(type, axis) ? "              Sample size    "
                                            : "              Minor increment",
                 box, v.minor),
      real_field("Log Scale:    Minimum value  ", box, v.log_minimum),
      real_field("              # of cycles    ", box, v.log_cycles),
      choice_field("              Subdecade grid", {"No", "Yes"}, v.subdecade),
  };
  // The eleven fields above become twelve for this axis alone.
  if (type == GRAPH_EYE && axis == 0)
    table.fields.push_back(real_field("Data period  ", box, v.period));
  return table;
}

// The first check the values fail, or nothing.
const char* limit_error(const LimitValues& v, int16_t type, int axis) {
  const bool not_linear = v.axis_type != 0;
  if (not_linear && (type == GRAPH_EYE || type == GRAPH_POLAR ||
                     (type == GRAPH_HISTO_1 && axis == 0) || (type == GRAPH_HISTO_2 && axis < 2))) {
    return "Illegal axis type";
  }
  // Written as a negated comparison so that a NaN is refused too: NaN > 0 is false, and so is NaN
  // <= 0, which would let it pass.
  if (type == GRAPH_EYE && axis == 0 && !(v.period > 0)) return "Illegal data period";
  // The number of cycles is checked only with autoscale off; with it on, a log axis passes with
  // any count.
  if (v.axis_type == 1 && v.autoscale == 0 && !(v.log_cycles > 0)) {
    return "Illegal number of log cycles";
  }
  // A log scale needs a minimum that has a logarithm.
  if (not_linear && !(v.log_minimum > 0)) return "Illegal log scale minimum";
  return nullptr;
}

// The way back from limit_values, to be called only with values that passed limit_error.
void store_limits(const LimitValues& v, AxisRecord& a) {
  a.axis_type = static_cast<int16_t>(v.axis_type);
  a.data_conversion = static_cast<int16_t>(v.conversion);
  a.multiplier = v.multiplier;
  a.autoscale = static_cast<int16_t>(v.autoscale);
  // Only the fields of the chosen scale are stored, since both scales share these members. What
  // was typed for the other scale is dropped.
  if (v.axis_type == 0) {
    a.minimum = v.linear_minimum;
    a.maximum = v.linear_maximum;
    a.major_step = v.linear_major;
  } else {
    // Undoes the power in limit_values: 100 is stored as 2. A zero or negative minimum, which has
    // no logarithm, was refused by limit_error.
    a.minimum = std::log10(v.log_minimum);
    a.maximum = v.log_cycles;
    a.major_step = v.subdecade != 0 ? 1.0 : 0.0;
  }
  a.minor_step = v.minor;
}

// Runs the window of one axis until its values pass limit_error or the user leaves with Esc.
// `axis` and `period` are written only on acceptance, so after EV_ESC both are as the caller
// passed them; acceptance returns 1.
int edit_axis_limits_form(Editor& editor, AxisRecord& axis, int i, const char* title,
                          double& period) {
  const int16_t type = editor.doc.current.graph.header.graph_type;
  // Filled once, outside the loop: after an error the form comes up again with what the user
  // typed, not with the record's values.
  LimitValues v = limit_values(axis, period);
  for (;;) {
    FieldTable table = limit_fields(v, type, i);
    const int fields = static_cast<int>(table.fields.size());
    // Each further axis moves the window two columns right and one row down. With eleven fields,
    // axis 0 asks for row 6 + 11 + 9 = 26 and is held to the region's last row, 23.
    const FormWindow window{.title = title,
                            .left = 2 * i + 18,
                            .top = i + 6,
                            .extra_width = 0,
                            // Inside the region the cascade saved, on a screen of 25 rows too.
                            .bottom = std::min(i + 6 + fields + 9, LIMITS_REGION.row2)};
    if (run_form(editor.ui, table, window) == EV_ESC) return EV_ESC;
    const char* error = limit_error(v, type, i);
    if (error == nullptr) break;
    show_error(editor.ui, error);
    ui_beep(editor.ui);
  }
  store_limits(v, axis);
  period = v.period;
  return 1;
}

// ---- Numbering -----------------------------------------------------------------------------

struct NumberingValues {
  int format = 0;
  int precision = 0;
  // A swatch of the palette, not the record's colour number; it is converted when the form opens
  // and again when it is accepted.
  int colour = 0;
  // The record holds this and the next three members as whole tenths: 125 there is 12.5 here.
  double number_size = 0;
  double label_size = 0;
  double number_distance = 0;
  double label_distance = 0;
  std::string prefix;
  std::string suffix;
  int suppression = 0;
  int orientation = 0;
  int location = 0;
  double offset = 0;
};

// Converts to the record's tenths and drops the rest: 12.57 becomes 125. The clamp comes before
// the cast because converting a double that int16_t cannot hold is undefined, and a value that is
// not finite gives 0 because clamping does not remove a NaN.
int16_t tenths_truncated(double points) {
  if (!std::isfinite(points)) return 0;
  return static_cast<int16_t>(std::trunc(std::clamp(points, -3276.8, 3276.7) * 10));
}

// The optional items stand last, in the order in which they can be cut off. The caller tells from
// the number of fields alone which of them were on the form, so moving one here means changing the
// tests there.
FieldTable numbering_fields(NumberingValues& v, int16_t type, int axis) {
  const EditBox box{8, 8};
  FieldTable table{
      choice_field("Number format:  ", {"A", "I", "F", "e", "E", "g", "G", "10", "1x10"}, v.format),
      integer_field("Precision        ", box, v.precision),
      colour_field("Color            ", box, v.colour),
      real_field("Number size (pts)", box, v.number_size),
      real_field("Label size (pts) ", box, v.label_size),
      real_field("Number distance  ", box, v.number_distance),
      real_field("Label distance   ", box, v.label_distance),
      text_field("Prefix text      ", box, v.prefix),
      text_field("Suffix text      ", box, v.suffix),
      choice_field("Suppression:    ", {"None", "First", "Last", "All"}, v.suppression),
      choice_field("Orientation:    ", {"Parallel", "Perpendicular", "Slanted"}, v.orientation),
  };
  const bool third = axis == 2;
  const bool sides_bottom_top =
      axis == 0 || (axis == 1 && (type == GRAPH_SURFACE || type == GRAPH_HISTO_2));
  // The three lists differ only in their first two names; zero-crossing and offset are positions 2
  // and 3 in each.
  Field location =
      sides_bottom_top
          ? choice_field("Axis location:  ", {"Bottom", "Top", "Zero-crossing", "Offset"},
                         v.location)
      : third
          ? choice_field("Axis location:  ", {"Both Sides", "1 Side", "Zero-crossing", "Offset"},
                         v.location)
          : choice_field("Axis location:  ", {"Left", "Right", "Zero-crossing", "Offset"},
                         v.location);
  // The full form is the eleven fields above, the location and the offset amount. Keeping 11 drops
  // those last two, 10 drops the orientation as well, and 9 the suppression too.
  size_t keep = 13;
  // The order of the tests matters: the third axis of a parametric or transfer graph must be
  // caught before the wider test for the same types, which would give it 11 fields instead of 10.
  if (type == GRAPH_TOPOGRAPH && third) {
    keep = 9;
  } else if ((type == GRAPH_PARAMETRIC || type == GRAPH_TRANSFER) && third) {
    keep = 10;
  } else if (type == GRAPH_PARAMETRIC || type == GRAPH_POLAR || type == GRAPH_SMITH ||
             type == GRAPH_TRANSFER) {
    keep = 11;
  }
  table.fields.push_back(std::move(location));
  table.fields.push_back(real_field("Offset amount (%)", box, v.offset));
  // Always a cut or no change, never growth: thirteen fields are present by now, which is why the
  // two last ones are added even where they are not wanted.
  table.fields.resize(keep);
  return table;
}

// Shows the numbering window of one axis and stores the accepted values in `a`. Unlike the limits
// form it turns nothing down and has no loop; numbers too large for the record are brought into
// range as they are stored.
int edit_axis_numbering_form(Editor& editor, AxisRecord& a, int i, const char* title) {
  const int16_t type = editor.doc.current.graph.header.graph_type;
  // The values fill the members by position, so this list must keep the order of the struct.
  NumberingValues v{a.number_format,
                    a.precision,
                    colour_to_swatch(a.number_colour),
                    a.number_size * 0.1,
                    a.label_size * 0.1,
                    a.number_distance * 0.1,
                    a.label_distance * 0.1,
                    std::string(affix_text(a.number_prefix)),
                    std::string(affix_text(a.number_suffix)),
                    a.suppression,
                    a.orientation,
                    a.location,
                    static_cast<double>(a.offset_percent)};
  FieldTable table = numbering_fields(v, type, i);
  const int fields = static_cast<int>(table.fields.size());
  const int left = 2 * i + 5;
  const int top = i + 4;
  // The width is measured on a copy, so that the table handed to run_form is still as
  // numbering_fields built it.
  FieldTable probe = table;
  const int width = form_layout(probe, left, top);
  // The window spans at least 60 columns, and more only when the fields need it: widths of 49 and
  // 50 both end at left + 60, a width of 55 at left + 65.
  const int right = width <= 49 ? left + 60 : left + width + 10;
  // The palette is drawn 18 columns in from the right edge: for axis 0, with left 5 and right 65,
  // that is column 47.
  const FormWindow window{
      .title = title,
      .left = left,
      .top = top,
      .extra_width = right - left - width,
      .bottom = top + fields + 3,
      .decorate = [right, i](EditorUi& ui, FieldTable& t,
                             int) { draw_colour_palette(ui, t, right - 18, i + 7); },
  };
  if (run_form(editor.ui, table, window) == EV_ESC) return EV_ESC;
  a.number_format = static_cast<int16_t>(v.format);
  a.precision = static_cast<int16_t>(std::clamp(v.precision, 0, 32));
  a.number_colour = static_cast<int16_t>(swatch_colour_clamped(v.colour));
  a.number_size = tenths_truncated(v.number_size);
  a.label_size = tenths_truncated(v.label_size);
  a.number_distance = tenths_truncated(v.number_distance);
  a.label_distance = tenths_truncated(v.label_distance);
  a.number_prefix = make_affix(v.prefix);
  a.number_suffix = make_affix(v.suffix);
  // Only items that were on the form are stored. A polar graph has 11 fields, so suppression and
  // orientation are taken, while location and offset stay as the record has them.
  if (fields > 9) a.suppression = static_cast<int16_t>(v.suppression);
  if (fields > 10) a.orientation = static_cast<int16_t>(v.orientation);
  if (fields > 11) a.location = static_cast<int16_t>(v.location);
  if (fields > 12) {
    // The record holds a whole percentage: 12.9 is stored as 12, and a value that is not finite as
    // 0.
    a.offset_percent = static_cast<int16_t>(
        std::isfinite(v.offset) ? std::trunc(std::clamp(v.offset, -32768.0, 32767.0)) : 0);
  }
  return 1;
}

}  // namespace

// Returns 0 both when the titles were accepted and when the graph type has none, and EV_ESC when a
// window was cancelled. The limits and numbering commands report acceptance as 1, so the results
// cannot be tested alike.
int edit_axis_labels(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  const AxisTitles& titles = titles_of(graph.header.graph_type);
  if (!has_window(titles.labels)) {
    message_box_ok(editor.ui, "No axes to label");
    return 0;
  }
  constexpr CellRect WINDOWS[3] = {{20, 11, 70, 18}, {23, 13, 73, 20}, {26, 15, 76, 22}};
  // The region must enclose all three windows, because they save nothing themselves: its left and
  // top come from the first window, its right and bottom from the third.
  Cascade cascade = begin_cascade(editor.ui, {20, 11, 76, 22});
  std::array<PackedText, 3> edited = graph.axis_titles;
  int result = 0;
  for (int a = 0; a < 3 && result == 0; ++a) {
    // Skipping leaves the axis number alone, so a later title still goes with its own window and
    // text.
    if (titles.labels[a] == nullptr) continue;
    if (label_editor(editor, WINDOWS[a], titles.labels[a], edited[static_cast<size_t>(a)]) ==
        EV_ESC) {
      result = EV_ESC;
    }
  }
  end_cascade(cascade);
  if (result == 0) graph.axis_titles = edited;
  return result;
}

// Returns 1 when all windows were accepted, 0 when the type has no limits to edit and EV_ESC when
// one was cancelled.
int edit_axis_limits(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  const AxisTitles& titles = titles_of(graph.header.graph_type);
  if (!has_window(titles.limits)) {
    message_box_ok(editor.ui, "No axes to scale");
    return 0;
  }
  std::array<AxisRecord, 3> copies = graph.axes;
  // The data period is kept as text in the graph. Text that is no number reads as 0, and so does a
  // spelled-out infinity or NaN after the next line; on an eye graph limit_error then insists on a
  // positive value.
  double period = std::strtod(graph.graph_text_1.c_str(), nullptr);
  if (!std::isfinite(period)) period = 0;
  Cascade cascade = begin_cascade(editor.ui, LIMITS_REGION);
  int result = 1;
  for (int a = 0; a < 3 && result == 1; ++a) {
    const char* title = titles.limits[a];
    if (title == nullptr) continue;
    result = edit_axis_limits_form(editor, copies[static_cast<size_t>(a)], a, title, period);
  }
  end_cascade(cascade);
  if (result != 1) return EV_ESC;
  graph.axes = copies;
  // For other graph types the text stays untouched, although a period was read from it above.
  if (graph.header.graph_type == GRAPH_EYE && titles.limits[0] != nullptr) {
    char text[40];
    // %G writes at most six significant digits and no trailing zeros: 2.50 is stored as 2.5, and
    // 0.12345678 as 0.123457.
    std::snprintf(text, sizeof text, "%G", period);
    graph.graph_text_1 = text;
  }
  return 1;
}

// A graph type without numbering gives EV_ESC here, the same as a cancelled cascade, where
// edit_axis_limits gives 0.
int edit_axis_numbering(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  const AxisTitles& titles = titles_of(graph.header.graph_type);
  if (!has_window(titles.numbering)) {
    message_box_ok(editor.ui, "No axis numbering to format");
    return EV_ESC;
  }
  std::array<AxisRecord, 3> copies = graph.axes;
  // The window of axis 2 starts at row 6 and with 13 fields ends at row 6 + 13 + 3 = 22, the last
  // row saved here. A longer form would need a taller region.
  Cascade cascade = begin_cascade(editor.ui, {5, 4, 78, 22});
  int result = 1;
  for (int a = 0; a < 3 && result == 1; ++a) {
    const char* title = titles.numbering[a];
    if (title == nullptr) continue;
    result = edit_axis_numbering_form(editor, copies[static_cast<size_t>(a)], a, title);
  }
  end_cascade(cascade);
  if (result != 1) return EV_ESC;
  // The three records are replaced together, so a cancel at the last axis also discards what was
  // accepted for the first two.
  graph.axes = copies;
  return 1;
}
