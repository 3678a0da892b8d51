// Data processing: the DATA menu, the DATA PROCESS menu and its parameter forms, the hand-over
// to the outside programs, what the resumed editor offers with their output, and the worksheet.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/files/paths.h"
#include "core/files/render_request.h"
#include "editor/data/data_tools.h"
#include "editor/document/document.h"
#include "editor/document/handover.h"
#include "editor/ui/cells.h"
#include "editor/ui/file_names.h"
#include "editor/ui/form.h"
#include "editor/ui/input.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"
#include "platform/dos_files.h"
#include "platform/programs.h"

namespace {

// Takes on-screen data through an operation: the user picks it, marks the data and fills in a
// form, then the marked values go to a work file and an outside program runs in the editor's
// place. The choices are noted in editor.data before hand_over writes the editor's state, and
// processing_result_menu reads the same fields when it offers to overlay or replace a curve with
// the output. The parameter forms and process_parameters_text share the numbered slots of
// ProcessForm, so a slot must mean the same in both. Extraction is done within the editor, and the
// FFT gets its settings as arguments, not in the parameter file. The worksheet is started by a
// similar hand-over but gets its selection as one argument word.
constexpr const char* WORK_DATA = "MV_WORK2";
constexpr const char* WORK_PARAMETERS = "MV_WORK4";
// Limits marked rows and padding zeros together: 4000 points leave room for 96 zeros. The refusal
// message in fft_command spells the number out and must change with it.
constexpr int FFT_MAX_POINTS = 4096;

constexpr MenuItem DATA_ITEMS[] = {
    {"Cursor", "Analyze data with tracking cursor"},
    {"Formula", "Enter and evaluate a formula"},
    {"Process", "Process on-screen data (e.g., regression, contours, etc.)"},
};

// The program is null for an operation the editor carries out itself; data_process_command returns
// before it would use it.
struct OperationRow {
  MenuItem item;
  ProcessOperation code;
  const char* program;
};
// The menu's result indexes this table, so a row's position is its menu position; the code column
// is what gets stored and sent to the program.
constexpr OperationRow OPERATIONS[] = {
    {{"Contour", "Take contours of a surface"}, PROCESS_CONTOUR, "MVCNTR.PGM"},
    {{"Extract", "Extract a portion of a curve or surface"}, PROCESS_EXTRACT, nullptr},
    {{"FFT", "Take the forward or inverse FFT of a curve"}, PROCESS_FFT, "MVFFT.PGM"},
    {{"Interp", "Perform a cubic-spline interpolation on a curve"}, PROCESS_INTERP, "MVPROC.PGM"},
    {{"Regress", "Perform of of 6 regressions on a curve"}, PROCESS_REGRESS, "MVPROC.PGM"},
    {{"Scale", "Multiply data by a constant and add an offset"}, PROCESS_SCALE, "MVSCALE.PGM"},
    {{"Smooth", "Perform a uniform or weighted cubic-spline smoothing"},
     PROCESS_SMOOTH,
     "MVPROC.PGM"},
    {{"X-Section", "Take an arbitrary cross section of a surface"},
     PROCESS_XSECTION,
     "MVXSECTN.PGM"},
};
// run_menu wants a plain array of items, so they are copied out row by row. A new operation needs
// its row, its entry here and a higher limit in data_process_command.
constexpr MenuItem OPERATION_ITEMS[] = {
    OPERATIONS[0].item, OPERATIONS[1].item, OPERATIONS[2].item, OPERATIONS[3].item,
    OPERATIONS[4].item, OPERATIONS[5].item, OPERATIONS[6].item, OPERATIONS[7].item,
};

// Tells which fields come before the limits: none, frequency and number of harmonics, or the
// order.
enum RegressionForm { FORM_LIMITS, FORM_FOURIER, FORM_ORDER };
struct RegressionRow {
  MenuItem item;
  const char* title;
  RegressionForm form;
};
// A row's position is the regression type that is stored and written to the parameter file, Linear
// being 4, so reordering the rows changes what the program is told.
constexpr RegressionRow REGRESSIONS[] = {
    {{"Exponen'l", "Fit data to y=a*b^x"}, "EXPONENTIAL REGRESSION", FORM_LIMITS},
    {{"Fourier", "Fit data to y=a0+a1*sin(wx)+b1*cos(wx)+..."}, "FOURIER REGRESSION", FORM_FOURIER},
    {{"Geometric", "Fit data to y=a*x^b"}, "GEOMETRIC REGRESSION", FORM_LIMITS},
    {{"Hyperbolic", "Fit data to y=1/(a0+a1*x+a2*x^2+...)"}, "HYPERBOLIC REGRESSION", FORM_ORDER},
    {{"Linear", "Fit data to y=a+b*x"}, "LINEAR REGRESSION", FORM_LIMITS},
    {{"Polynomial", "Fit data to y=a0+a1*x+a2*x^2+..."}, "POLYNOMIAL REGRESSION", FORM_ORDER},
};
constexpr MenuItem REGRESSION_ITEMS[] = {REGRESSIONS[0].item, REGRESSIONS[1].item,
                                         REGRESSIONS[2].item, REGRESSIONS[3].item,
                                         REGRESSIONS[4].item, REGRESSIONS[5].item};

// The statistics item must stay last: other operations are offered just the first three, and the
// result menu tests the positions by number.
constexpr MenuItem OUTPUT_ITEMS[] = {
    {"Continue", "Return to main menu"},
    {"Overlay", "Add processed data to graph"},
    {"Replace", "Replace originating data with processed data"},
    {"View Stat", "View regression statistics and formula"},
};

constexpr EditBox NUMBER_BOX{.width = 16, .capacity = 16};
constexpr EditBox COUNT_BOX{.width = 6, .capacity = 6};
// Its width also enters run_parameter_form's reckoning of the window's width.
constexpr EditBox FILE_BOX{.width = 16, .capacity = 80};

// The FFT form's choices stay from one FFT to the next while the editor runs.
struct FftChoices {
  int inverse = 0;
  int autoscale = 1;
};

// Reduces a specification to a bare file name for comparison: text from the first "/" on, drive
// and directory are dropped, and .DAT is added if there is no dot. "c:\data\run1/D2" becomes
// "RUN1.DAT", so equal names in different directories count as the same.
std::string file_part(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view name = path.substr(0, slash);
  size_t cut = name.find_last_of("\\:");
  std::string part =
      upper_case(std::string(cut == std::string_view::npos ? name : name.substr(cut + 1)));
  if (part.find('.') == std::string::npos) part += ".DAT";
  return part;
}

// A name already in the graph's data-file table is asked for once more; EV_ESC cancels.
int reject_output_in_graph_table(Editor& editor, std::string& output) {
  const std::string name = file_part(output);
  for (const CurveRecord& curve : editor.doc.current.graph.curves) {
    // Curves without data are passed over, since an empty specification would otherwise compare as
    // ".DAT".
    if (curve.data_spec.empty() || file_part(curve.data_spec) != name) continue;
    show_error(editor.ui, "File already exists in graph data table. Confirm or re-enter");
    return prompt_filename(editor.ui, "OUTPUT DATA FILE", output, "DAT", false) == EV_ESC ? EV_ESC
                                                                                          : 1;
  }
  return 1;
}

// Runs a parameter form ending in "Output data file:" and completes the output name.
int run_parameter_form(Editor& editor, std::string_view title, FieldTable table, ProcessForm& form,
                       int bottom_rows = 0) {
  table.fields.push_back(file_field("Output data file:", FILE_BOX, form.output));
  // The fields line up behind the widest label; a line of text (a label alone) stands apart.
  size_t width = 0;
  // Lines of text are left out of the width, or a long one such as the plane's equation would push
  // the boxes to the right.
  for (const Field& field : table.fields)
    if (field.type != FIELD_NONE) width = std::max(width, field.label.size());
  for (Field& field : table.fields)
    if (field.type != FIELD_NONE) field.label.append(width - field.label.size(), ' ');
  table.f3_extension = "DAT";
  const int top = 6;
  // The window is wide enough for its title too: labels, one blank and the widest box.
  const int form_width = static_cast<int>(width) + 1 + FILE_BOX.width;
  // The title needs 16 columns beyond its own length. "CROSS-SECTION PARAMETERS" has 24 characters
  // and the form 17 + 1 + 16 = 34 columns, so 24 + 16 - 34 = 6 are added; for the shorter "FFT
  // PARAMETERS" the result is negative and the minimum of 2 holds.
  const int extra_width = std::max(2, static_cast<int>(title.size()) + 16 - form_width);
  const FormWindow window{.title = title,
                          .left = 10,
                          .top = top,
                          .extra_width = extra_width,
                          .bottom = top + 4 + static_cast<int>(table.fields.size()) + bottom_rows};
  // An emptied output name counts as cancelling.
  if (run_form(editor.ui, table, window) == EV_ESC || form.output.empty()) return EV_ESC;
  // The name is completed before the check against the graph's table, and a name entered there
  // replaces it in the form.
  form.output = editor_build_file_path(form.output, editor.settings.data_directory, "DAT");
  return reject_output_in_graph_table(editor, form.output);
}

double marked_x(const DataSelection& s, int point) { return store_cell(s.curve.store, point, 0); }

// Uses real slots 1 and 2 and integer slot 1, leaving slot 0 of each for the frequency, the
// harmonics or the order that stands before them.
void limit_fields(FieldTable& table, ProcessForm& form) {
  table.fields.push_back(real_field("Lower limit:", NUMBER_BOX, form.real[1]));
  table.fields.push_back(real_field("Upper limit:", NUMBER_BOX, form.real[2]));
  table.fields.push_back(integer_field("Number of points:", COUNT_BOX, form.integer[1]));
}

// Puts starting values into the form's slots, then builds fields that edit those slots directly.
// The values must be set first, because the fields show what the slots hold.
int operation_form(Editor& editor, ProcessOperation op, int regression, DataSelection& s,
                   ProcessForm& form, FftChoices& fft) {
  FieldTable table;
  switch (op) {
    case PROCESS_CONTOUR: {
      const DataBlockStore& store = s.curve.store;
      // Starting from opposite infinities lets the first value present set both ends. If none is
      // present they stay infinite and the form opens with 0 and 0.
      double lo = INFINITY, hi = -INFINITY;
      for (int i = s.marked.first_point; i <= s.marked.last_point; ++i)
        for (int j = s.marked.first_column; j <= s.marked.last_column; ++j)
          if (point_values_present(store, static_cast<uint32_t>(i), static_cast<uint32_t>(j))) {
            // The z value of marked point i, j lies one row and one column further on in the
            // store, while the presence test takes i and j as they are.
            double z = store_cell(store, i + 1, j + 1);
            lo = std::min(lo, z);
            hi = std::max(hi, z);
          }
      form.real[0] = std::isfinite(lo) ? lo : 0;
      form.real[1] = std::isfinite(hi) ? hi : 0;
      form.integer[0] = 1;
      table.fields = {real_field("Minimum level:", NUMBER_BOX, form.real[0]),
                      real_field("Maximum level:", NUMBER_BOX, form.real[1]),
                      integer_field("Number of contours:", COUNT_BOX, form.integer[0])};
      return run_parameter_form(editor, "CONTOUR PARAMETERS", std::move(table), form);
    }
    case PROCESS_FFT: {
      form.choice[0] = fft.inverse;
      form.choice[1] = fft.autoscale;
      // Counts the valid rows, the same span fft_command later holds against the maximum.
      const ValidRowSpan rows = valid_row_span(s.curve.store, s.marked);
      char marked[48];
      std::snprintf(marked, sizeof marked, "%d total points marked for FFT",
                    rows.last - rows.first + 1);
      table.fields = {label_field(marked),
                      choice_field("Type of FFT:", {"Forward", "Inverse"}, form.choice[0]),
                      choice_field("Autoscale:", {"Off", "On"}, form.choice[1]),
                      integer_field("Zero padding:", COUNT_BOX, form.integer[0])};
      int result = run_parameter_form(editor, "FFT PARAMETERS", std::move(table), form);
      // Copied back whatever the form returned, so the choices are kept even when it was
      // cancelled.
      fft = {form.choice[0], form.choice[1]};
      return result;
    }
    case PROCESS_INTERP:
      form.integer[0] = 100;
      table.fields = {integer_field("Number of points:", COUNT_BOX, form.integer[0])};
      return run_parameter_form(editor, "INTERPOLATION PARAMETERS", std::move(table), form);
    case PROCESS_REGRESS: {
      const RegressionRow& row = REGRESSIONS[regression];
      // The limits open at the x values of the first and last marked points.
      form.real[1] = marked_x(s, s.marked.first_point);
      form.real[2] = marked_x(s, s.marked.last_point);
      form.integer[1] = 100;
      if (row.form == FORM_ORDER) {
        form.integer[0] = 2;
        table.fields.push_back(integer_field("Order of regression:", COUNT_BOX, form.integer[0]));
      } else if (row.form == FORM_FOURIER) {
        form.integer[0] = 1;
        form.real[0] = 1;
        table.fields.push_back(real_field("Fundamental frequency:", NUMBER_BOX, form.real[0]));
        table.fields.push_back(integer_field("Number of harmonics:", COUNT_BOX, form.integer[0]));
      }
      limit_fields(table, form);
      return run_parameter_form(editor, row.title, std::move(table), form);
    }
    case PROCESS_SCALE:
      // A factor of 1 leaves the data's scale alone until the user changes it.
      form.real[1] = 1;
      table.fields = {choice_field("Variable:", {"X", "Y", "Z"}, form.choice[0]),
                      real_field("Bias before scaling:", NUMBER_BOX, form.real[0]),
                      real_field("Scale factor:", NUMBER_BOX, form.real[1]),
                      real_field("Bias after scaling:", NUMBER_BOX, form.real[2])};
      return run_parameter_form(editor, "SCALE/BIAS PARAMETERS", std::move(table), form);
    case PROCESS_SMOOTH:
      table.fields = {choice_field("Type of smoothing:", {"Uniform", "Weighted"}, form.choice[0]),
                      real_field("Degree of smoothing (0-1):", NUMBER_BOX, form.real[0])};
      return run_parameter_form(editor, "SMOOTHING PARAMETERS", std::move(table), form);
    case PROCESS_XSECTION:
      // With A and B at 0 this describes the plane z = 1. All three at 0 would describe no plane.
      form.real[2] = 1;
      table.fields = {label_field("Plane: Ax + By + Cz = 1"),
                      real_field("Value for A:", NUMBER_BOX, form.real[0]),
                      real_field("Value for B:", NUMBER_BOX, form.real[1]),
                      real_field("Value for C:", NUMBER_BOX, form.real[2])};
      return run_parameter_form(editor, "CROSS-SECTION PARAMETERS", std::move(table), form);
    case PROCESS_EXTRACT:
      return 1;
  }
  return EV_ESC;
}

// Contours need a grid, and the four curve operations need data that is not one; operations not
// named here pass with either layout.
bool format_fits(ProcessOperation op, bool grid) {
  switch (op) {
    case PROCESS_CONTOUR:
      return grid;
    case PROCESS_FFT:
    case PROCESS_INTERP:
    case PROCESS_REGRESS:
    case PROCESS_SMOOTH:
      return !grid;
    default:
      return true;
  }
}

const DataSetIndex::Entry& loaded_entry(const DataSelection& s) {
  return s.index.sets[static_cast<size_t>(s.set_number)];
}

// The rows of the set the user chose, as the cursor holds them: a parametric quadrant, a
// transfer output or a histogram's bins are what is processed, not the file's own rows. Only
// a third column the held set lacks is read again, from the chosen set in its own file (the
// checks have refused data the choice replaced).
bool write_padded(Editor& editor, DataSelection& s, int columns, int first, int last, int padding) {
  DataServices services = editor_data_services(editor.ui);
  // The third column is wanted for an inverse FFT and for weighted smoothing. A held set with
  // enough columns is written directly, which keeps the rows as the cursor shows them.
  if (s.curve.store.column_count >= columns) {
    show_message(editor.ui, "Creating temporary data file...");
    return write_padded_rows(s.curve.store, columns, first, last, padding, WORK_DATA, services);
  }
  CurveData curve = editor_curve(editor);
  if (prepare_curve(curve, editor.doc.current.graph, static_cast<size_t>(loaded_entry(s).curve),
                    services) != 1)
    return false;
  return write_padded_work_data(curve, s.curve.path, loaded_entry(s).position, columns, first, last,
                                padding, WORK_DATA, services);
}

// The hand-over: state, render request, parameters, then the program in the editor's place.
int hand_over(Editor& editor, const char* program, const std::vector<std::string>& arguments,
              const std::string* parameters) {
  EditorUi& ui = editor.ui;
  // Emptied before the state is written, so that the state goes out without them.
  editor.handover.reentry_lines.clear();
  if (!write_editor_state(editor)) return EV_ESC;
  if (!write_render_request(editor, 0, false)) {
    show_error(ui, std::string("Error writing ") + RENDER_REQUEST_FILE);
    return EV_ESC;
  }
  if (parameters && !dos_write_file(WORK_PARAMETERS, *parameters, true)) {
    // Removes what a failed write may have left.
    dos_remove(WORK_PARAMETERS);
    message_box_ok(ui, std::string("Error writing ") + WORK_PARAMETERS);
    return EV_ESC;
  }
  // Keeps the mouse hidden until this function returns, which it does when the program could not
  // take over.
  MouseHidden hidden{ui.console};
  show_message(ui, "Invoking processing routine...");
  const int error = dos_exec(program, arguments);
  return report_exec_error(ui, error, program);
}

// Writes the marked range straight from the store to the user's file; no work file, parameters or
// outside program are involved.
int extract_data(Editor& editor, DataSelection& s) {
  std::string output;
  if (prompt_filename(editor.ui, "OUTPUT DATA FILE", output, "DAT", false) == EV_ESC ||
      output.empty())
    return EV_ESC;
  int answer = confirm_file_replace(editor.ui, output, true, false);
  if (answer == EV_ESC) return EV_ESC;
  show_message(editor.ui, "Copying out data...");
  bool written = write_data_set_file(s.curve.store, s.marked, output, answer == 'A',
                                     editor_data_services(editor.ui));
  // Only success clears the line; after a failure it is left as the writer left it.
  if (written) show_message(editor.ui, "");
  return written ? 1 : EV_ESC;
}

int fft_command(Editor& editor, DataSelection& s, ProcessForm& form) {
  EditorUi& ui = editor.ui;
  const ValidRowSpan rows = valid_row_span(s.curve.store, s.marked);
  const int points = rows.last - rows.first + 1;
  // The comma shows the box first and then returns EV_ESC. Zero passes, meaning no padding.
  if (form.integer[0] < 0) return message_box_ok(ui, "Number of zeros must be positive"), EV_ESC;
  // With 4000 marked points, 96 zeros make 4096 and pass, and 97 are refused.
  if (points + form.integer[0] > FFT_MAX_POINTS)
    return message_box_ok(ui, "Too many points for FFT (maximum = 4096)"), EV_ESC;
  const bool inverse = form.choice[0] == 1;
  if (inverse && s.file_columns < 3)
    return message_box_ok(ui, "Need 3 columns of data for an inverse FFT"), EV_ESC;
  bool written;
  // Only a forward transform without padding can use the plain copy. Padding, or the third column
  // of an inverse one, needs write_padded.
  if (!inverse && form.integer[0] == 0) {
    show_message(ui, "Copying data out to temporary file...");
    written =
        write_data_set_file(s.curve.store, s.marked, WORK_DATA, false, editor_data_services(ui));
  } else {
    written = write_padded(editor, s, inverse ? 3 : 2, s.marked.first_point, s.marked.last_point,
                           form.integer[0]);
  }
  if (!written) return EV_ESC;
  // Asked once the work file is there, as the last chance to stop before the hand-over.
  if (confirm_file_replace(ui, form.output, true, true) == EV_ESC) return EV_ESC;
  return hand_over(editor, "MVFFT.PGM",
                   {"MVFFT.PGM", "MERIDOVA", inverse ? "/I" : "/F",
                    form.choice[1] ? "/ASON" : "/ASOFF", WORK_DATA, form.output},
                   nullptr);
}

// The statistics' lines: the output file's leading comments cut to 59 characters, at most 41.
std::optional<std::vector<std::string>> statistics_lines(std::string_view path) {
  std::optional<std::string> text = dos_read_file(path);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest = *text;
  // The limit counts pieces, not lines of the file, so long comments use it up sooner.
  while (!rest.empty() && lines.size() < 41) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    size_t first = line.find_first_not_of(" \t");
    // Blank lines are skipped, not taken as the end. That also covers the empty piece between CR
    // and LF, as each is treated as a line end of its own.
    if (first != std::string_view::npos) {
      if (line[first] != '\\') break;
      std::string_view comment = line.substr(first + 1);
      // Cuts a long comment into pieces: 130 characters become 59, 59 and 12. Testing at the end
      // of the loop keeps an empty comment as an empty line.
      do {
        lines.emplace_back(comment.substr(0, 59));
        comment.remove_prefix(std::min<size_t>(59, comment.size()));
      } while (!comment.empty() && lines.size() < 41);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

// A real field's value where the line wants a whole number: truncated, and held to what an
// int carries.
int integer_value(double value) {
  // 2.9 gives 2, -2.9 gives -2 and 3E9 gives 2147483647. Converting a double outside the range of
  // int is undefined in C++, so infinities and NaN are caught here and the rest is clamped first.
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// The smoothing line's two slots: the integer value of the form's first field and the real
// value of its second, whichever form asked for them.
struct LeadingFields {
  int integer;
  double real;
};
// For a regression these are the first two fields of its form, which lie in different slots for
// each kind; for smoothing they are the type and the degree.
LeadingFields leading_fields(int operation, int regression_type, const ProcessForm& form) {
  if (operation != PROCESS_REGRESS) return {form.choice[0], form.real[0]};
  // The clamp keeps a stored type from reaching outside the six rows.
  switch (REGRESSIONS[std::clamp(regression_type, 0, 5)].form) {
    case FORM_ORDER:  // order, lower limit
      return {form.integer[0], form.real[1]};
    case FORM_FOURIER:  // fundamental frequency, number of harmonics
      return {integer_value(form.real[0]), static_cast<double>(form.integer[0])};
    case FORM_LIMITS:  // lower limit, upper limit
      break;
  }
  // A linear fit from 0.5 to 10 gives the integer 0 and the real 10.
  return {integer_value(form.real[1]), form.real[2]};
}

}  // namespace

// Builds the parameter file: output name, then operation and regression type, then the operation's
// own lines. Slots are read just as operation_form filled them, and the order of values in a line
// is part of what the program reads.
std::string process_parameters_text(const std::string& output, int operation, int regression_type,
                                    const ProcessForm& form, const ValidRowSpan& rows, bool grid) {
  char line[256];
  std::string text = output + "\n";
  std::snprintf(line, sizeof line, "%d %d\n", operation, regression_type);
  text += line;
  // Shared by smoothing and regression: first and last valid row, then the two leading fields.
  auto smooth_line = [&] {
    const LeadingFields fields = leading_fields(operation, regression_type, form);
    std::snprintf(line, sizeof line, "%d %d %d %lG\n", rows.first, rows.last, fields.integer,
                  fields.real);
    text += line;
  };
  switch (operation) {
    case PROCESS_CONTOUR:
      // %lG writes six significant digits and drops trailing zeros: 2.50 goes out as 2.5 and
      // 1234567 as 1.23457E+06.
      std::snprintf(line, sizeof line, "%lG %lG %d\n", form.real[0], form.real[1], form.integer[0]);
      text += line;
      break;
    case PROCESS_INTERP:
      std::snprintf(line, sizeof line, "%d %d %d\n", rows.first, rows.last, form.integer[0]);
      text += line;
      break;
    case PROCESS_REGRESS:
      // A polynomial of order 2 from 0 to 10 with 100 points gives "2 0 10 100". With rows 0 to
      // 49, the shared line after it is "0 49 2 0".
      switch (REGRESSIONS[std::clamp(regression_type, 0, 5)].form) {
        case FORM_LIMITS:
          std::snprintf(line, sizeof line, "%lG %lG %d\n", form.real[1], form.real[2],
                        form.integer[1]);
          break;
        case FORM_FOURIER:
          std::snprintf(line, sizeof line, "%lG %d %lG %lG %d\n", form.real[0], form.integer[0],
                        form.real[1], form.real[2], form.integer[1]);
          break;
        case FORM_ORDER:
          std::snprintf(line, sizeof line, "%d %lG %lG %d\n", form.integer[0], form.real[1],
                        form.real[2], form.integer[1]);
          break;
      }
      text += line;
      smooth_line();
      break;
    case PROCESS_SMOOTH:
      smooth_line();
      break;
    case PROCESS_SCALE:
      // The leading 1 or 0 tells a grid from columns, and the second number is the variable: 0 for
      // X, 1 for Y, 2 for Z.
      std::snprintf(line, sizeof line, "%d %d %lG %lG %lG\n", grid ? 1 : 0, form.choice[0],
                    form.real[0], form.real[1], form.real[2]);
      text += line;
      break;
    case PROCESS_XSECTION:
      std::snprintf(line, sizeof line, "%lG %lG %lG\n", form.real[0], form.real[1], form.real[2]);
      text += line;
      break;
  }
  return text;
}

int data_process_command(Editor& editor, const DataToolHooks& hooks) {
  EditorUi& ui = editor.ui;
  const int item = run_menu(ui, OPERATION_ITEMS, "DATA PROCESS");
  if (item < 0 || item >= 8) return EV_ESC;
  const OperationRow& op = OPERATIONS[item];
  // Other operations carry the last regression type along unchanged, so storing it again below
  // does not lose it.
  int regression = editor.data.regression_type;
  if (op.code == PROCESS_REGRESS) {
    regression = run_menu(ui, REGRESSION_ITEMS, "DATA PROCESS REGRESSION");
    if (regression < 0 || regression >= 6) return EV_ESC;
  }
  if (!select_graph_with_data(editor, hooks)) return EV_ESC;
  DataSelection s;
  const bool whole = op.code == PROCESS_CONTOUR || op.code == PROCESS_XSECTION;
  // Contours and cross sections pass 0 where the other operations pass 1.
  if (mark_data_range(editor, hooks, whole ? 0 : 1, s) == EV_ESC) return EV_ESC;
  const bool grid = s.curve.store.surface_layout;
  if (!format_fits(op.code, grid))
    return message_box_ok(ui, "Improper data format for processing"), EV_ESC;
  ProcessForm form;
  form.output = "TEMP";
  static FftChoices fft;  // the last FFT's choices, for the next one
  // An empty span has its last row before its first. It is refused ahead of the form, which would
  // otherwise announce a count of zero or less.
  if (op.code == PROCESS_FFT &&
      valid_row_span(s.curve.store, s.marked).last < valid_row_span(s.curve.store, s.marked).first)
    return message_box_ok(ui, "Not enough points specified"), EV_ESC;
  // Extraction has no parameter form and no result menu to come back to, so it leaves before
  // anything is recorded.
  if (op.code == PROCESS_EXTRACT) return extract_data(editor, s);
  if (operation_form(editor, op.code, regression, s, form, fft) == EV_ESC) return EV_ESC;

  // Recorded before either path reaches hand_over, since the state is written there.
  editor.data.process_op = op.code;
  editor.data.regression_type = regression;
  editor.data.data_file_index = loaded_entry(s).curve;
  editor.data.data_set_number = s.set_number;
  editor.data.data_file = form.output;
  if (op.code == PROCESS_FFT) return fft_command(editor, s, form);

  // Taken from the user's marks, not from the wider range that may be written below: the
  // parameters tell the program which rows to work on.
  const ValidRowSpan rows = valid_row_span(s.curve.store, s.marked);
  if (op.code == PROCESS_SMOOTH) {
    const bool weighted = form.choice[0] == 1;
    // The marks include both ends: points 5 to 8 differ by 3 and make four, while 5 to 7 differ by
    // 2 and are refused.
    if (s.marked.last_point - s.marked.first_point < 3)
      return message_box_ok(ui, "A minimum of 4 points must be specified"), EV_ESC;
    if (s.file_columns < (weighted ? 3 : 2))
      return message_box_ok(ui, "Need 3 columns of data for weighted smoothing"), EV_ESC;
    // All rows of the store go out, not just the marked ones; the row span in the parameter line
    // names the part to smooth.
    if (!write_padded(editor, s, weighted ? 3 : 2, 0,
                      static_cast<int>(s.curve.store.total_rows) - 1, 0))
      return EV_ESC;
  } else {
    // A copy, so that interpolation can widen it to the whole first block without disturbing the
    // selection.
    MarkedRange marked = s.marked;
    if (op.code == PROCESS_INTERP) marked = {0, s.curve.store.rows_per_block - 1, 0, 0};
    show_message(ui, "Copying data out to temporary file...");
    if (!write_data_set_file(s.curve.store, marked, WORK_DATA, false, editor_data_services(ui)))
      return EV_ESC;
  }
  if (confirm_file_replace(ui, form.output, true, true) == EV_ESC) return EV_ESC;
  const std::string parameters =
      process_parameters_text(form.output, op.code, regression, form, rows, grid);
  // The parameter text is a local that lives until hand_over returns, so passing its address is
  // enough.
  return hand_over(editor, op.program, {op.program, "MERIDOVA"}, &parameters);
}

// Reads the output file anew each time, so it can be called again from the result menu.
void show_regression_statistics(Editor& editor) {
  EditorUi& ui = editor.ui;
  std::optional<std::vector<std::string>> lines = statistics_lines(editor.data.data_file);
  if (!lines) return message_box_ok(ui, "Cannot open " + upper_case(editor.data.data_file));
  if (lines->empty()) return message_box_ok(ui, "No statistics to report");
  // At most ten lines show at once, and a shorter list gets a smaller window: three lines fill
  // rows 9 to 11 with the bottom edge at 12.
  const int shown = std::min<int>(10, static_cast<int>(lines->size()));
  const int count = static_cast<int>(lines->size());
  Popup popup{ui, {10, 7, 70, 8 + shown + 1}, "REGRESSION STATISTICS", POPUP_WITH_BUTTONS};
  const char* hint = count > shown ? "Page up, down to view statistics, Enter to continue"
                                   : "Press Enter to continue";
  show_error(ui, hint);
  int top = 0;
  for (;;) {
    set_text_background(ui, ui.colours.popup_background);
    for (int r = 0; r < shown; ++r) {
      const int line = top + r;
      std::string text = line < count ? (*lines)[static_cast<size_t>(line)] : "";
      // Padding to the full 59 columns wipes what the previous page left in the row.
      text.resize(59, ' ');
      editor_write_bios_string(ui, 11, 9 + r, text, ui.colours.form_text_attribute);
    }
    // The key took the standing hint away; it stays while the window is open.
    show_message(ui, hint);
    const int key = editor_wait_key_or_click(ui);
    // The highest first line that still fills the window. With 25 lines and 10 shown it is 15, so
    // Page Down goes from 0 to 10 and then to 15.
    const int last_top = std::max(count - shown, 0);
    if (key == EV_ENTER || key == EV_ESC || key == EV_LEFT_CLICK || key == EV_RIGHT_CLICK) break;
    if (key == EV_DOWN) top = std::min(top + 1, last_top);
    if (key == EV_UP) top = std::max(top - 1, 0);
    if (key == EV_PGDN) top = std::min(top + shown, last_top);
    if (key == EV_PGUP) top = std::max(top - shown, 0);
    if (key == EV_HOME) top = 0;
    if (key == EV_END) top = last_top;
  }
  show_message(ui, "");
}

void processing_result_menu(Editor& editor, const DataToolHooks& hooks) {
  EditorUi& ui = editor.ui;
  // Without the output file the program's own message stands on the message line.
  if (!editor.data.process_successful) {
    ui.message_pending = true;
    return;
  }
  show_error(ui, "Processing successful");
  const int op = editor.data.process_op;
  // The output of these three is not offered for the graph; the success message is all that
  // follows.
  if (op == PROCESS_FFT || op == PROCESS_CONTOUR || op == PROCESS_XSECTION) return;
  const bool regression = op == PROCESS_REGRESS;
  if (regression) show_regression_statistics(editor);
  // Without a regression the shorter span hides the statistics item, so choice 3 cannot come up.
  MenuScope menu{ui, std::span(OUTPUT_ITEMS, regression ? 4 : 3)};
  bool drawn = false;
  int choice;
  for (;;) {
    // Drawn on the first pass only; coming back from the statistics reuses the menu already on
    // screen.
    choice = menu.run("OUTPUT DATA", !drawn);
    drawn = true;
    if (choice == EV_ESC || choice == 0) return;
    if (choice == 3) {
      show_regression_statistics(editor);
      continue;
    }
    if (choice == 1 || choice == 2) break;
  }
  GraphPart& graph = editor.doc.current.graph;
  size_t target = 0;
  if (choice == 1) {
    // Overlay prefers the first curve without data, then appends a record, and when the graph
    // holds MAX_CURVES takes the last one, whose data it replaces.
    auto empty = std::find_if(graph.curves.begin(), graph.curves.end(),
                              [](const CurveRecord& c) { return c.data_spec.empty(); });
    if (empty != graph.curves.end()) {
      target = static_cast<size_t>(empty - graph.curves.begin());
    } else if (graph.curves.size() < MAX_CURVES) {
      graph.curves.push_back(new_curve_record(static_cast<int>(graph.curves.size())));
      target = graph.curves.size() - 1;
    } else {
      target = MAX_CURVES - 1;
    }
  } else {
    // Holds the stored index to the curves there are now: index 5 with three curves gives 2, and a
    // negative one gives 0. With no curves the target is 0, the record added next.
    target = std::min<size_t>(static_cast<size_t>(std::max(editor.data.data_file_index, 0)),
                              graph.curves.empty() ? 0 : graph.curves.size() - 1);
    if (graph.curves.empty()) graph.curves.push_back(new_curve_record(0));
  }
  // Cut to what a record's specification can hold.
  graph.curves[target].data_spec = editor.data.data_file.substr(0, DATA_SPEC_CAPACITY);
  // The axes are scaled after the new data is in place and before the display is rewritten, so
  // that both show the same graph. Either hook may be unset and is tested first.
  if (hooks.autoscale_axes) hooks.autoscale_axes(editor);
  if (!rewrite_display(editor, REWRITE_REPLACE, OBJECT_GRAPH)) return;
  editor.handover.reentry_lines.clear();
  if (hooks.redraw_or_sketch) hooks.redraw_or_sketch(editor);
}

int worksheet_command(Editor& editor, const DataToolHooks& hooks) {
  EditorUi& ui = editor.ui;
  constexpr MenuItem SHEET_ITEMS[] = {{"Blank", "Load empty spreadsheet"},
                                      {"Load data", "Load spreadsheet with data from graph"}};
  std::string word;
  // Cleared first, so that a blank sheet, or one started without a graph, carries no file name
  // from an earlier operation.
  editor.data.data_file.clear();
  if (editor.doc.graph_count > 0) {
    const int choice = run_menu(ui, SHEET_ITEMS, "SPREADSHEET");
    if (choice != 0 && choice != 1) return EV_ESC;
    if (choice == 1) {
      DataSelection s;
      if (select_spreadsheet_data(editor, hooks, word, s) != 1) return EV_ESC;
      char text[32];
      // The switches give graph type, curve, coordinate system and, for data not in a grid, "/L":
      // type 1, curve 2 in spherical coordinates adds "/G1/D2/S/L".
      std::snprintf(text, sizeof text, "/G%d/D%d", editor.doc.current.graph.header.graph_type,
                    s.index.sets.empty() ? 0 : loaded_entry(s).curve);
      const CurveCoordinates coords = s.curve.options.coordinate_system;
      word += std::string(text) +
              (coords == COORD_CYLINDRICAL ? "/C"
               : coords == COORD_SPHERICAL ? "/S"
                                           : "/R") +
              (s.curve.store.surface_layout ? "" : "/L");
      // The part before the first switch is the file's name, noted before the state is written
      // below.
      editor.data.data_file = word.substr(0, word.find('/'));
    }
  }
  show_message(ui, "Loading spreadsheet...");
  if (!write_editor_state(editor)) return EV_ESC;
  // The worksheet leaves its word in the message box, which the message tool finds through it.
  if (!write_render_request(editor, 0, false)) {
    show_error(ui, std::string("Error writing ") + RENDER_REQUEST_FILE);
    return EV_ESC;
  }
  std::vector<std::string> arguments{"MVSS.PGM", "MERIDOVA"};
  // The argument is left out altogether for an empty sheet, not passed as an empty string.
  if (!word.empty()) arguments.push_back(word);
  const int error = dos_exec("MVSS.PGM", arguments);
  return report_exec_error(ui, error, "MVSS.PGM");
}

// The case numbers are positions in DATA_ITEMS; a cancelled menu falls to the default.
int data_command(Editor& editor, const DataToolHooks& hooks) {
  switch (run_menu(editor.ui, DATA_ITEMS, "DATA")) {
    case 0:
      return data_cursor_command(editor, hooks);
    case 1:
      return data_formula_command(editor);
    case 2:
      return data_process_command(editor, hooks);
    default:
      return EV_ESC;
  }
}
