// Data sets: the header line, counted sets, comment keywords and several sets in one file.
#include <gtest/gtest.h>

#include <string>

#include "core/data/data_tokens.h"
#include "tests/data/data_fixtures.h"

namespace {

// Tests how the start of a data set is classified: as a header line that gives the size, or as
// rows to be counted to the end of the file. Scanning and skipping both move the reader, so a test
// that cares about position keeps one reader through its calls, and table cases each get a new
// one. Comment keywords are collected during the same scan, into a structure the caller passes or
// null. The last test checks the counts on pseudo-random bytes against a plain count made token by
// token.
const DataServices NO_SERVICES{};

// The reader ends with the call, so tests that look at where the scan stopped make their own.
DataSetShape scan(const std::string& bytes) {
  DataReader reader = reader_over(bytes);
  return scan_data_layout(reader, nullptr, NO_SERVICES);
}

TEST(DataLayout, HeaderLineOrCounted) {
  struct Case {
    const char* bytes;
    DataLayout layout;
    uint32_t rows;
    uint32_t columns;
  };
  // A header is a first line of just two whole numbers with a line end after them. "5.0 3", "-5 3"
  // and "5 3 1" fail that, and so do 0 and 70000 as sizes, while 65535 passes. A line that fails
  // counts as a row itself: "0 3" followed by "1 2 3" gives 2 rows. Columns come from the widest
  // row, so "1 2 3 4" and "5" make 2 by 4.
  const Case cases[] = {
      {"1,2\r\n3,4\r\n", LAYOUT_HEADER, 1, 2},
      {"5 3", LAYOUT_COUNTED, 1, 2},  // no line end after the pair
      {"0 3\r1 2 3\r", LAYOUT_COUNTED, 2, 3},
      {"5 70000\r1\r", LAYOUT_COUNTED, 2, 2},
      {"-5 3\r1\r", LAYOUT_COUNTED, 2, 2},
      {"5.0 3\r1\r", LAYOUT_COUNTED, 2, 2},
      {"+5 3\r", LAYOUT_HEADER, 5, 3},
      {"5 3 \\ Data format: Surface\r", LAYOUT_HEADER, 5, 3},
      {"5 3 1\r1 2\r", LAYOUT_COUNTED, 2, 3},
      {"7\r8\r9\r", LAYOUT_COUNTED, 3, 1},
      {"\r\n\\ only a comment\r\n\r\n1 2 3 4\r\n\\ between\r\n5\r\n\r\n", LAYOUT_COUNTED, 2, 4},
      {"x y\r1 2 3\r", LAYOUT_COUNTED, 2, 3},
      {"", LAYOUT_ERROR, 0, 0},
      {"\r\n\\ nothing\r\n", LAYOUT_ERROR, 0, 0},
      {"65535 1\r", LAYOUT_HEADER, 65535, 1},
  };
  for (const Case& c : cases) {
    DataSetShape shape = scan(c.bytes);
    EXPECT_EQ(shape.layout, c.layout) << c.bytes;
    EXPECT_EQ(shape.rows, c.rows) << c.bytes;
    EXPECT_EQ(shape.columns, c.columns) << c.bytes;
  }
}

TEST(DataLayout, HeaderLeavesTheReaderAtTheFirstRow) {
  DataReader reader = reader_over("2 2\r\n10 20\r\n30 40\r\n");
  ASSERT_EQ(scan_data_layout(reader, nullptr, NO_SERVICES).layout, LAYOUT_HEADER);
  DataToken token;
  // Skips line ends first, so the test holds whether or not the scan has consumed the one that
  // closes the header.
  do read_data_token(reader, token);
  while (token.type == TOKEN_END_OF_LINE);
  EXPECT_EQ(token_text(token), "10");
}

TEST(DataLayout, CountedRowsDoNotWrapAt65535) {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += "1.5\r\n";
  DataSetShape shape = scan(bytes);
  EXPECT_EQ(shape.layout, LAYOUT_COUNTED);
  // In 16 bits the count would come out as 70000 - 65536 = 4464.
  EXPECT_EQ(shape.rows, 70000u);
}

TEST(DataLayout, CommentKeywordsBeforeTheFirstRow) {
  struct Case {
    const char* bytes;
    bool layout_fixed;
    bool units_fixed;
    bool surface;
    bool degrees;
  };
  // A keyword counts in comments ahead of the first row, in exact case, and one comment may set
  // both values. A fixed flag means that an option has already decided, and the comment then
  // changes nothing.
  const Case cases[] = {
      {"\\ Data format: Surface\r1 2 3\r", false, false, true, true},
      {"\\ Data format: XY\r1 2 3\r", false, false, false, true},
      {"\\ Data format: Surface\r1 2 3\r", true, false, false, true},  // /T
      {"\\ Angular units: Radians\r1 2\r", false, false, false, false},
      {"\\ Angular units: Degrees\r1 2\r", false, false, false, true},
      {"\\ Angular units: Radians\r1 2\r", false, true, false, true},          // /DEG
      {"\\ data format: surface\r1 2\r", false, false, false, true},           // case matters
      {"1 2 3\r\\ Data format: Surface\r4 5 6\r", false, false, false, true},  // after the row
      {"\\ Data format: Surface, Angular units: Radians\r1\r", false, false, true, false},
      {"5 3 \\ Data format: Surface\r", false, false, false, true},  // ends the header line
  };
  for (const Case& c : cases) {
    DataReader reader = reader_over(c.bytes);
    // Starts from no surface and degrees, so a changed value proves that a keyword was taken.
    CommentKeywords keywords{.examine = true,
                             .layout_fixed = c.layout_fixed,
                             .units_fixed = c.units_fixed,
                             .surface_layout = false,
                             .degrees = true};
    scan_data_layout(reader, &keywords, NO_SERVICES);
    EXPECT_EQ(keywords.surface_layout, c.surface) << c.bytes;
    EXPECT_EQ(keywords.degrees, c.degrees) << c.bytes;
  }
}

TEST(DataLayout, CommentsAreNotExaminedUnlessAsked) {
  DataReader reader = reader_over("\\ Data format: Surface\r1 2 3\r");
  CommentKeywords keywords{.examine = false};
  scan_data_layout(reader, &keywords, NO_SERVICES);
  EXPECT_FALSE(keywords.surface_layout);
}

TEST(DataLayout, SkippingSetsWithHeaders) {
  // The first two sets state their size, so the reader can step over them row by row. "5.5 6" has
  // a fraction, is no header, and makes the third set run to the end of the file.
  const std::string file =
      "2 2\r\n1 1\r\n2 2\r\n"
      "\\ second\r\n1 3\r\n7 8 9\r\n"
      "5.5 6\r\n";  // a counted third set
  struct Case {
    int32_t skip;
    bool reached;
    DataLayout layout;
  };
  const Case cases[] = {{0, true, LAYOUT_HEADER},
                        {1, true, LAYOUT_HEADER},
                        {2, true, LAYOUT_COUNTED},
                        {3, false, LAYOUT_ERROR}};  // nothing follows a counted set
  for (const Case& c : cases) {
    // Skipping moves the reader, so each case starts again from the first byte.
    DataReader reader = reader_over(file);
    ASSERT_EQ(skip_data_sets(reader, c.skip, NO_SERVICES), c.reached) << c.skip;
    if (c.reached) {
      EXPECT_EQ(scan_data_layout(reader, nullptr, NO_SERVICES).layout, c.layout);
    }
  }
}

TEST(DataLayout, NoSetFollowsACountedSet) {
  // Three values on the first line make this a counted set, and the closing "2 2" is its third
  // row, though it would pass for a header elsewhere.
  DataReader reader = reader_over("1 2 3\r\n4 5 6\r\n2 2\r\n");
  EXPECT_FALSE(skip_data_sets(reader, 1, NO_SERVICES));
}

TEST(DataLayout, AbortStopsTheScanWithTheCountsSoFar) {
  int polls = 0;
  // Answers true from the fourth poll on. The counter is captured by reference and must outlive
  // the services.
  DataServices services{.abort_requested = [&] { return ++polls > 3; }};
  std::string rows;
  // The scan looks at the poll every few dozen rows: Esc stops it long before the end.
  for (int i = 0; i < 1000; ++i) rows += "1 2 3\r";
  DataReader reader = reader_over(rows);
  DataSetShape shape = scan_data_layout(reader, nullptr, services);
  EXPECT_EQ(shape.layout, LAYOUT_COUNTED);
  // Only bounds are checked, so the test doesn't depend on how often the scan polls.
  EXPECT_LT(shape.rows, 1000u);
  EXPECT_GE(shape.rows, 1u);
}

}  // namespace

namespace {

// Rows and columns as the tokens give them, one token at a time.
DataSetShape count_by_tokens(const std::string& bytes) {
  DataReader reader = reader_over(bytes);
  DataToken token;
  DataSetShape shape{LAYOUT_COUNTED, 0, 0};
  // The number the current row will have if it turns out to hold a value.
  uint32_t row = 1;
  uint32_t column = 0;
  while (read_data_token(reader, token)) {
    if (ends_line(token)) {
      // A line without values leaves the row number alone: "x", a blank line and "1" make 2 rows.
      if (column > 0) ++row, column = 0;
    } else {
      // Set when a value is seen, not at line ends, so blank lines at the end add nothing.
      shape.rows = row;
      // The increment inside max counts this value and widens the set in one step.
      shape.columns = std::max(shape.columns, ++column);
    }
  }
  return shape;
}

// Random files of every kind of byte; the second kind has no quotes and no comments, so that long
// stretches of plain tokens and line ends are counted too.
TEST(DataLayout, CountingMatchesTheTokens) {
  for (std::string_view alphabet :
       {std::string_view("ab1 ,\t\r\n\\\"\x1a\xe9"), std::string_view("ab1 ,\t\r\n\x1a\xe9")}) {
    // A fixed start value repeats the same files on each run; the state runs on from file to file,
    // so they differ from one another.
    uint32_t state = 99;
    for (int file = 0; file < 3000; ++file) {
      // The x also guarantees one value, so the scan has a set to count.
      std::string bytes = "x ";  // never a header line
      int size = 1 + file % 97;
      for (int i = 0; i < size; ++i) {
        // Unsigned overflow wraps by definition. The pick uses the upper 16 bits, since the low
        // bits of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        bytes += alphabet[(state >> 16) % alphabet.size()];
      }
      DataSetShape expected = count_by_tokens(bytes);
      DataSetShape counted = scan(bytes);
      ASSERT_EQ(counted.rows, expected.rows) << testing::PrintToString(bytes);
      ASSERT_EQ(counted.columns, expected.columns) << testing::PrintToString(bytes);
    }
  }
}

}  // namespace
