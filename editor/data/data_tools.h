// The editor's data tools: the DATA menu (cursor, formulas, processing), the Formula item of
// CHANGE GRAPH and the Worksheet command. Formulas and processing are computed by outside
// programs: the editor writes a request and its state, replaces itself with the program, and
// comes back through its resume paths.
//
// The tools need a few things that live above them (picking a graph, drawing the display,
// scaling axes); the commands pass those in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/editor_data.h"
#include "core/draw/transforms.h"
#include "editor/document/editor.h"

// Which graphs a data command offers: the cursor and processing cannot work on a pie chart,
// the worksheet can.
enum GraphPick : int {
  GRAPH_PICK_WITHOUT_PIES = 0,
  GRAPH_PICK_WITH_PIES = 1,
};

struct DataToolHooks {
  // Lets the user pick a graph of the display and loads it as the current object; EV_ESC when
  // cancelled or there is none.
  std::function<int(Editor&, std::string_view prompt, GraphPick pick)> select_graph;
  // Sets the current graph's axes from its data.
  std::function<void(Editor&)> autoscale_axes;
  // Shows the display again: the renderer with auto-redraw, else a sketch.
  std::function<void(Editor&)> redraw_or_sketch;
};

// The data layer's messages on the message line, errors standing.
DataServices editor_data_services(EditorUi& ui);
// A curve for the editor's own reading, from the default data directory.
CurveData editor_curve(const Editor& editor);

// ---- Formulas -------------------------------------------------------------------------------

enum FormulaType : int {
  FORMULA_CURVE = 0,
  FORMULA_P_CURVE = 1,
  FORMULA_SURFACE = 2,
  FORMULA_3D_CURVE = 3,
};

struct FormulaRange {
  double minimum = 0;
  double maximum = 0;
  uint16_t points = 0;
  int16_t spacing = 0;  // 0 linear, 1 log
};

struct FormulaSpec {
  FormulaType type = FORMULA_CURVE;
  std::array<std::string, 3> formulas;  // x, y, z in the order the type asks for them
  std::array<FormulaRange, 2> ranges;   // x (or t) first, then y
  int surface = 0;
  int parametric = 0;
  int dimension = 2;
  int degrees = 1;
  std::string output_path;
};

// The flags of a formula type, from its table.
FormulaSpec formula_spec_of_type(FormulaType type);

// The text of MVWKFORM.TMP for the evaluator: the output file, the flags, a line per range and
// a line per formula with its blanks removed.
std::string formula_request_text(const FormulaSpec& spec);

// A number of points as entered: 0 when negative, rounded; nothing above 65535, which the
// request could not carry.
std::optional<uint16_t> formula_point_count(double entered);

// The formula the evaluator noted in a data set's leading comments (upper-cased first). Unset
// flags (-1) mean no formula was found.
struct FormulaComments {
  int surface = -1;
  int parametric = -1;
  int degrees = 1;
  std::vector<std::string> formulas;  // at most 3
  std::vector<FormulaRange> ranges;   // at most 2
};
FormulaComments read_formula_comments(const std::vector<std::string>& comments, int degrees);

// Data > Formula: the DATA FORMULA menu, the form, the request and the hand-over.
int data_formula_command(Editor& editor);
// CHANGE GRAPH > Formula: the form again from the formula comments of a data set of the
// current graph, written back to the same data file.
int edit_data_set_formula(Editor& editor, const DataToolHooks& hooks);
// The form, the replace question, the request and the evaluator. Comes back (with EV_ESC) only
// when cancelled or when the request, the state or the program failed; the editor stays.
int run_formula_evaluator(Editor& editor, FormulaSpec spec);

// ---- The data cursor ------------------------------------------------------------------------

// Every data set of every curve of the current graph, in one sequence.
struct DataSetIndex {
  struct Entry {
    int curve = 0;       // the curve's entry in the graph's data-file table
    int position = 0;    // the set within that curve's file
    int64_t offset = 0;  // where the set starts in the file
  };
  std::vector<Entry> sets;
};

// A transfer graph's characteristic curve, read when its cursor starts.
struct Characteristic {
  std::vector<CurvePoint> points;
  bool loaded = false;
};

// Columns of a set whose values the transfer or quadrant choice replaced: processing that needs
// a third file column refuses it.
constexpr int MAPPED_FILE_COLUMNS = -2;

// What the cursor leaves for processing: the loaded set and the marked part of it.
struct DataSelection {
  DataSetIndex index;
  int set_number = 0;  // in the index
  CurveData curve;     // the prepared curve, its store holding the loaded set
  MarkedRange marked;
  int file_columns = 0;  // columns (or rows) of the loaded set in its file, or MAPPED_FILE_COLUMNS
  Characteristic characteristic;
};

// Lets the user pick a graph with data; 0 when there is none or the pick was cancelled.
int select_graph_with_data(Editor& editor, const DataToolHooks& hooks,
                           GraphPick pick = GRAPH_PICK_WITHOUT_PIES);
// Data > Cursor: the cursor walks the current graph's points, nodes or bins.
int data_cursor_command(Editor& editor, const DataToolHooks& hooks);
// Picks a set (mode 0) or marks a range of it (mode 1): EV_ESC when cancelled, else 1.
int mark_data_range(Editor& editor, const DataToolHooks& hooks, int mode, DataSelection& selection);
// Picks the set for the spreadsheet and gives the first part of its word, "path/set": EV_ESC
// when cancelled, 0 when there is nothing to take, 1 with `word` set.
int select_spreadsheet_data(Editor& editor, const DataToolHooks& hooks, std::string& word,
                            DataSelection& selection);

// Rows first..last of the marked range as positions among the set's valid rows.
struct ValidRowSpan {
  int first = 0;
  int last = 0;
};
ValidRowSpan valid_row_span(const DataBlockStore& store, const MarkedRange& marked);

// ---- Processing -----------------------------------------------------------------------------

enum ProcessOperation : int {
  PROCESS_CONTOUR = 0,
  PROCESS_FFT = 1,
  PROCESS_INTERP = 2,
  PROCESS_REGRESS = 3,
  PROCESS_SMOOTH = 4,
  PROCESS_SCALE = 5,
  PROCESS_EXTRACT = 6,
  PROCESS_XSECTION = 7,
};

// The parameters of one operation, as its form holds them.
struct ProcessForm {
  double real[4] = {0, 0, 0, 0};
  int integer[3] = {0, 0, 0};
  int choice[2] = {0, 0};
  std::string output;
};

// The text of MV_WORK4 for the outside program.
std::string process_parameters_text(const std::string& output, int operation, int regression_type,
                                    const ProcessForm& form, const ValidRowSpan& rows, bool grid);

int data_process_command(Editor& editor, const DataToolHooks& hooks);
// On "continue_process": "Processing successful" and the OUTPUT DATA menu.
void processing_result_menu(Editor& editor, const DataToolHooks& hooks);
void show_regression_statistics(Editor& editor);

// The DATA menu of the main menu.
int data_command(Editor& editor, const DataToolHooks& hooks);
// The main menu's Worksheet command.
int worksheet_command(Editor& editor, const DataToolHooks& hooks);
