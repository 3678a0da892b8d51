// The files the editor and the outside data programs hand each other: the formula request and
// the formula comments it comes back with, the processing parameters, and data sets appended
// to files whose last set has no header line.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/editor_data.h"
#include "editor/data/data_tools.h"
#include "helpers/common/helper_frame.h"
#include "helpers/func/func_math.h"
#include "helpers/proc/proc_math.h"
#include "helpers/ss/worksheet_math.h"

namespace {

// The text is compared character by character and then parsed back. The blanks in the formula are
// dropped on the way out, so "y = x ^ 2" is written, and read again, as "y=x^2".
TEST(FormulaRequest, CurveRequestAsTheEvaluatorReadsIt) {
  FormulaSpec spec = formula_spec_of_type(FORMULA_CURVE);
  spec.formulas[0] = "y = x ^ 2";
  spec.ranges[0] = {0, 10, 100, 0};
  spec.output_path = "C:\\DATA\\SQUARE.DAT";
  EXPECT_EQ(formula_request_text(spec),
            "C:\\DATA\\SQUARE.DAT\n0 0 2 1 1 1\n0.000000E+00 1.000000E+01 100 0\ny=x^2\n");
  ParsedRequest parsed = parse_formula_request(formula_request_text(spec));
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.request.formulas[0], "y=x^2");
  EXPECT_EQ(parsed.request.ranges[0].points, 100);
}

TEST(FormulaRequest, SurfaceHasTwoRangeLinesXFirst) {
  FormulaSpec spec = formula_spec_of_type(FORMULA_SURFACE);
  spec.formulas[0] = "z=x*y";
  spec.ranges = {FormulaRange{-1, 1, 5, 0}, FormulaRange{1, 100, 3, 1}};
  spec.output_path = "S.DAT";
  EXPECT_EQ(formula_request_text(spec),
            "S.DAT\n1 0 3 1 2 1\n-1.000000E+00 1.000000E+00 5 0\n1.000000E+00 1.000000E+02 3 1\n"
            "z=x*y\n");
}

TEST(FormulaRequest, PointCountsRoundAndNeverWrap) {
  // Counts round half up, so 100.4 gives 100 and 100.5 gives 101, and a negative count becomes 0.
  // The largest count is 65535; 65536 would wrap to 0 in 16 bits, so it yields no value, and
  // neither does NaN.
  EXPECT_EQ(formula_point_count(100.4), 100);
  EXPECT_EQ(formula_point_count(100.5), 101);
  EXPECT_EQ(formula_point_count(-3), 0);
  EXPECT_EQ(formula_point_count(65535), 65535);
  EXPECT_EQ(formula_point_count(65536), std::nullopt);
  EXPECT_EQ(formula_point_count(NAN), std::nullopt);
  EXPECT_NE(parse_formula_request("F.DAT\n0 0 2 1 1 1\n0 1 65536 0\nx\n").error, "");
  // Each range is within its own limit, so parsing succeeds. It is the product, 65535 * 65535 or
  // about 4.29 billion points, that the evaluator refuses.
  ParsedRequest huge = parse_formula_request("F.DAT\n1 0 3 1 2 1\n0 1 65535 0\n0 1 65535 0\nx*y\n");
  ASSERT_EQ(huge.error, "");
  EXPECT_EQ(evaluate_formula_request(huge.request).error,
            "Too many points for a surface (at most 1000000)");
}

TEST(FormulaEvaluation, BlindToCaseInDegreesWithNaNForTheUndefined) {
  // The log term is multiplied by 0, so it adds nothing at 30 and 90 and leaves the sines 0.5 and
  // 1. At -1 the logarithm is NaN, and NaN * 0 is still NaN, so the whole value is undefined.
  FormulaValues v = evaluate_formula("Y=SIN(X)+LOG10(X)*0", true, {"x"}, {{30, 90, -1}});
  ASSERT_EQ(v.error, "");
  EXPECT_NEAR(v.values[0], 0.5, 1e-15);
  EXPECT_NEAR(v.values[1], 1, 1e-15);
  EXPECT_TRUE(std::isnan(v.values[2]));  // log10 of a negative
  // With degrees on, inverse functions answer in degrees too: asin(0.5) is 30, not 0.5236.
  FormulaValues inverse = evaluate_formula("asin(0.5)", true, {"x"}, {{0}});
  EXPECT_NEAR(inverse.values[0], 30, 1e-12);
  FormulaValues radians = evaluate_formula("cos(pi)+e^0", false, {"x"}, {{0}});
  EXPECT_NEAR(radians.values[0], 0, 1e-15);
  EXPECT_NE(evaluate_formula("y=x+*2", false, {"x"}, {{0}}).error, "");
}

// The request the evaluator answers, and the form the editor reopens from its comments.
FormulaComments round_trip(FormulaSpec spec) {
  spec.output_path = "OUT.DAT";
  ParsedRequest parsed = parse_formula_request(formula_request_text(spec));
  EXPECT_EQ(parsed.error, "");
  HelperResult result = evaluate_formula_request(parsed.request);
  EXPECT_EQ(result.error, "");
  std::optional<NumberTable> table = parse_first_data_set(result.output);
  EXPECT_TRUE(table.has_value());
  // This helper returns a value, so it cannot use ASSERT_*, which needs a void function. If no
  // table was parsed, the failure is already recorded and an empty comment list is read instead of
  // an empty optional.
  return read_formula_comments(table ? table->comments : std::vector<std::string>{}, 1);
}

TEST(FormulaComments, EveryTypeComesBackWhole) {
  FormulaSpec curve = formula_spec_of_type(FORMULA_CURVE);
  // The formula has no left side here; it comes back with "Y=" added and its letters in upper
  // case.
  curve.formulas[0] = "x^2";
  curve.ranges[0] = {0, 10, 11, 0};
  curve.degrees = 0;
  FormulaComments c = round_trip(curve);
  EXPECT_EQ(c.surface, 0);
  EXPECT_EQ(c.parametric, 0);
  EXPECT_EQ(c.degrees, 0);
  EXPECT_EQ(c.formulas, std::vector<std::string>{"Y=X^2"});
  ASSERT_EQ(c.ranges.size(), 1u);
  EXPECT_EQ(c.ranges[0].maximum, 10);
  EXPECT_EQ(c.ranges[0].points, 11);

  FormulaSpec trajectory = formula_spec_of_type(FORMULA_3D_CURVE);
  trajectory.formulas = {"x=t+1", "y=2*t", "z=t^3"};
  trajectory.ranges[0] = {0, 1, 5, 0};
  c = round_trip(trajectory);
  EXPECT_EQ(c.parametric, 1);
  EXPECT_EQ(c.formulas, (std::vector<std::string>{"X=T+1", "Y=2*T", "Z=T^3"}));
  EXPECT_EQ(c.ranges.size(), 1u);

  FormulaSpec surface = formula_spec_of_type(FORMULA_SURFACE);
  surface.formulas[0] = "z=x*y";
  surface.ranges = {FormulaRange{-1, 1, 3, 0}, FormulaRange{1, 100, 3, 1}};
  c = round_trip(surface);
  EXPECT_EQ(c.surface, 1);
  EXPECT_EQ(c.formulas, std::vector<std::string>{"Z=X*Y"});
  ASSERT_EQ(c.ranges.size(), 2u);
  EXPECT_EQ(c.ranges[1].spacing, 1);
  EXPECT_EQ(c.ranges[1].maximum, 100);
}

TEST(FormulaComments, RangeAndFormulaAsTheKeywordsSay) {
  // A comment line "X=..." can mean two things, and the variable format decides: after
  // "Parametric" it is a formula, after "Non-parametric" a range of minimum, maximum, points and
  // spacing.
  FormulaComments parametric =
      read_formula_comments({"Data format: Curve", "Variable format: Parametric", "X=T+1"}, 1);
  EXPECT_EQ(parametric.formulas, std::vector<std::string>{"X=T+1"});
  FormulaComments plain = read_formula_comments(
      {"Data format: Curve", "Variable format: Non-parametric", "X=0,10,100,0"}, 1);
  ASSERT_EQ(plain.ranges.size(), 1u);
  EXPECT_EQ(plain.ranges[0].minimum, 0);
  EXPECT_EQ(plain.ranges[0].maximum, 10);
  EXPECT_EQ(plain.ranges[0].points, 100);
  FormulaComments none = read_formula_comments({}, 1);
  EXPECT_EQ(none.surface, -1);
}

TEST(FormulaEvaluation, LogSpacingAndItsLimits) {
  // Four log-spaced points from 1 to 1000 grow by a constant factor, 1000^(1/3) = 10, giving 1,
  // 10, 100, 1000.
  RangePoints log = range_points(RangeSpec{1, 1000, 4, 1});
  ASSERT_EQ(log.error, "");
  EXPECT_NEAR(log.values[1], 10, 1e-12);
  EXPECT_NEAR(log.values[2], 100, 1e-12);
  EXPECT_EQ(range_points(RangeSpec{-1, 10, 4, 1}).error, "Log spacing needs positive limits");
}

TEST(ProcessParameters, EachOperationWritesItsLines) {
  ProcessForm form;
  form.real[0] = 0.25, form.real[1] = 1.5, form.real[2] = 9;
  form.integer[0] = 3, form.integer[1] = 50;
  form.choice[0] = 1;
  const ValidRowSpan rows{9, 39};
  struct Case {
    int operation, regression;
    bool grid;
    const char* text;
  };
  // In each text the line after the path holds the operation and the regression number. A
  // regression's last line gives the row span and then repeats the first two fields of the line
  // before, the first of them cut to a whole number: 1.5 and 9 become "1 9", 0.25 and 3 become "0
  // 3". The cases marked as grid write no row span.
  const Case cases[] = {
      {PROCESS_CONTOUR, 0, true, "O.DAT\n0 0\n0.25 1.5 3\n"},
      {PROCESS_INTERP, 4, false, "O.DAT\n2 4\n9 39 3\n"},
      {PROCESS_SMOOTH, 4, false, "O.DAT\n4 4\n9 39 1 0.25\n"},
      {PROCESS_SCALE, 4, true, "O.DAT\n5 4\n1 1 0.25 1.5 9\n"},
      {PROCESS_XSECTION, 4, true, "O.DAT\n7 4\n0.25 1.5 9\n"},
      // A regression's second line holds its own form's first two fields.
      {PROCESS_REGRESS, REGRESSION_LINEAR, false, "O.DAT\n3 4\n1.5 9 50\n9 39 1 9\n"},
      {PROCESS_REGRESS, REGRESSION_POLYNOMIAL, false, "O.DAT\n3 5\n3 1.5 9 50\n9 39 3 1.5\n"},
      {PROCESS_REGRESS, REGRESSION_HYPERBOLIC, false, "O.DAT\n3 3\n3 1.5 9 50\n9 39 3 1.5\n"},
      {PROCESS_REGRESS, REGRESSION_FOURIER, false, "O.DAT\n3 1\n0.25 3 1.5 9 50\n9 39 0 3\n"},
  };
  for (const Case& c : cases) {
    std::string text =
        process_parameters_text("O.DAT", c.operation, c.regression, form, rows, c.grid);
    EXPECT_EQ(text, c.text) << c.operation;
    std::optional<ProcessParameters> read = parse_process_parameters(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->operation, c.operation);
  }
}

TEST(ProcessParameters, MarkedRowsCountOnlyValidRows) {
  DataBlockStore store;
  store.rows_per_block = 50;
  store.total_rows = 50;
  store.column_count = 2;
  store.cells.assign(100, 1.0);
  EXPECT_EQ(valid_row_span(store, {10, 40, 0, 0}).first, 10);
  // The two rows of a mark may come in reverse: 40 to 10 still ends at row 40.
  EXPECT_EQ(valid_row_span(store, {40, 10, 0, 0}).last, 40);
}

TEST(AppendedSets, AnUnheadedLastSetGetsItsHeaderFirst) {
  // The first set has the header "2 2"; the second goes from its title straight to its data, so
  // its size has to be counted from the rows themselves.
  const std::string old_file = "\\first\r\n2 2\r\n1 2\r\n3 4\r\n\\second\r\n5 6 7\r\n8 9 10\r\n";
  std::vector<DataSetSpan> spans = data_set_spans(old_file);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_TRUE(spans[0].headed);
  EXPECT_FALSE(spans[1].headed);
  EXPECT_EQ(spans[1].rows, 2u);
  EXPECT_EQ(spans[1].columns, 3u);
  std::optional<DataSetSpan> last = find_unheaded_last_set(old_file);
  ASSERT_TRUE(last.has_value());
  // The offset points past the title line to the first data row, the place where a header line
  // belongs.
  EXPECT_EQ(old_file.substr(last->first_row_offset, 5), "5 6 7");
  EXPECT_FALSE(find_unheaded_last_set("2 1\r\n1\r\n2\r\n").has_value());
  // A header that promises rows is not a data row of its own, and "2 2" inside a set is data.
  EXPECT_EQ(data_set_spans("2 2\r\n2 2\r\n2 2\r\n").size(), 1u);
}

TEST(Worksheet, TheWordNamesTheSetAndTheProgramIsNeverAShellLine) {
  // The options are split off at the slashes after the path. The first is the set number, counted
  // from 1, which is why "/0" is refused below.
  std::optional<WorksheetWord> word = parse_worksheet_word("C:\\DATA\\A.DAT/3/G0/D1/R/L");
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(word->data_file, "C:\\DATA\\A.DAT");
  EXPECT_EQ(word->set, 3);
  EXPECT_FALSE(parse_worksheet_word("A.DAT/0").has_value());
  // The first argument wins if it is given; null and empty ones are passed over. The chosen
  // command is split at blanks, so "vi -n" gives two words, and with nothing to choose from the
  // list is empty.
  EXPECT_EQ(worksheet_program(nullptr, "", "vi -n"), (std::vector<std::string>{"vi", "-n"}));
  EXPECT_EQ(worksheet_program("mysheet", "vim", "vi"), std::vector<std::string>{"mysheet"});
  EXPECT_TRUE(worksheet_program(nullptr, nullptr, nullptr).empty());
  const std::string file = "2 1\r\n1\r\n2\r\n\\b\r\n2 1\r\n3\r\n4\r\n";
  std::optional<SetSlice> second = find_set_slice(file, 2);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(file.substr(second->begin, second->end - second->begin), "\\b\r\n2 1\r\n3\r\n4\r\n");
  EXPECT_FALSE(find_set_slice(file, 3).has_value());
}

}  // namespace
