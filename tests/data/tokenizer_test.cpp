// The data-file tokenizer: separators, line ends, comments, quoted strings and number rules.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <string>
#include <vector>

#include "core/data/data_tokens.h"
#include "tests/data/data_fixtures.h"

namespace {

// The expected lists pair this type with an empty text: a line-end token carries none of the bytes
// that ended the line.
constexpr DataTokenType EOL = TOKEN_END_OF_LINE;

TEST(Tokenizer, TwoRowsWithCrLf) {
  std::vector<TokenSeen> expected = {{TOKEN_INTEGER, "1"}, {TOKEN_INTEGER, "2"}, {EOL, ""},
                                     {TOKEN_INTEGER, "3"}, {TOKEN_INTEGER, "4"}, {EOL, ""}};
  // CR LF counts as one line end, so each row closes with a single EOL token rather than two.
  EXPECT_EQ(tokens_of("1,2\r\n3,4\r\n"), expected);
}

TEST(Tokenizer, SeparatorsAreCommasAndControlCodes) {
  // Blank, tab, form feed, Ctrl-Z and a lone LF in a CR file all separate.
  std::vector<TokenSeen> expected = {{TOKEN_INTEGER, "1"}, {TOKEN_INTEGER, "2"},
                                     {TOKEN_INTEGER, "3"}, {TOKEN_INTEGER, "4"},
                                     {TOKEN_INTEGER, "5"}, {EOL, ""},
                                     {TOKEN_INTEGER, "6"}, {TOKEN_INTEGER, "7"}};
  // The literal is split after \x1a because a hex escape takes in each hex digit that follows, and
  // the 4 would join it. The doubled comma yields no empty token, and no EOL follows the 7 because
  // the bytes stop without a line end.
  EXPECT_EQ(tokens_of("1 \t2\f3\x1a"
                      "4,,5\r6\n7"),
            expected);
}

TEST(Tokenizer, LineEndsByTheFirstLineEndOfTheFile) {
  struct Case {
    const char* bytes;
    size_t line_ends;
  };
  const Case cases[] = {
      {"1 2\r3 4\r", 2},       // CR alone
      {"1 2\r\n3 4\r\n", 2},   // CR LF
      {"1 2\n3 4\n", 2},       // a lone LF first: LF ends lines too
      {"1 2\r3 4\n5 6\n", 1},  // CR first: the LFs only separate
  };
  for (const Case& c : cases) {
    size_t ends = 0;
    // The comparison adds 1 for a line-end token and 0 for others, so "1 2\r3 4\n5 6\n" counts 1:
    // its two LFs add nothing.
    for (const TokenSeen& token : tokens_of(c.bytes)) ends += token.type == EOL;
    EXPECT_EQ(ends, c.line_ends) << c.bytes;
  }
}

TEST(Tokenizer, LoneLfFileReadsAsRows) {
  std::vector<TokenSeen> expected = {{TOKEN_REAL, "1.5"},  {TOKEN_INTEGER, "2"}, {EOL, ""},
                                     {TOKEN_INTEGER, "3"}, {TOKEN_TEXT, "x"},    {EOL, ""}};
  EXPECT_EQ(tokens_of("1.5 2\n3 x\n"), expected);
}

TEST(Tokenizer, CommentsRunToTheLineEndAndStandForIt) {
  std::vector<TokenSeen> expected = {
      {TOKEN_INTEGER, "1"}, {TOKEN_COMMENT, " a, b \"c\" \\d"}, {TOKEN_INTEGER, "2"}, {EOL, ""}};
  // The file holds a backslash, then text up to CR LF. Blanks, commas, quotes and the second
  // backslash stay in the comment's text. The comment uses up its line end, so no EOL comes
  // between it and the 2.
  EXPECT_EQ(tokens_of("1 \\ a, b \"c\" \\d\r\n2\r\n"), expected);
}

TEST(Tokenizer, QuotedStrings) {
  std::vector<TokenSeen> expected = {{TOKEN_TEXT, "a,b c"},       {TOKEN_TEXT, "say \"hi\""},
                                     {TOKEN_TEXT, "back\\slash"}, {TOKEN_TEXT, "NaN"},
                                     {TOKEN_TEXT, "12"},          {EOL, ""}};
  // Inside quotes a backslash lets a quote or another backslash stand for itself. Quoting also
  // overrides the number rules: "NaN" and "12" come out as text.
  EXPECT_EQ(tokens_of("\"a,b c\" \"say \\\"hi\\\"\" \"back\\\\slash\" \"NaN\" \"12\"\r"), expected);
}

TEST(Tokenizer, UnclosedQuoteEndsAtTheLineEnd) {
  // The CR closes the string and still gives its own EOL token, so the 5 stays on the next row.
  std::vector<TokenSeen> expected = {{TOKEN_TEXT, "open"}, {EOL, ""}, {TOKEN_INTEGER, "5"}};
  EXPECT_EQ(tokens_of("\"open\r5"), expected);
}

TEST(Tokenizer, NumberRules) {
  struct Case {
    const char* text;
    DataTokenType type;
  };
  // A lone sign is an integer and a lone point a real, but a sign after the exponent's digits, as
  // in 1E5-3, turns the whole token into text. Only the exact spelling NaN is the missing value.
  // Length matters too: one more zero moves an all-digit token from integer to text.
  const Case cases[] = {
      {"12", TOKEN_INTEGER},
      {"+5", TOKEN_INTEGER},
      {"-7", TOKEN_INTEGER},
      {"+", TOKEN_INTEGER},
      {"-", TOKEN_INTEGER},
      {"1E+5", TOKEN_REAL},
      {"-.5", TOKEN_REAL},
      {".", TOKEN_REAL},
      {"1.5e-3", TOKEN_REAL},
      {"3.", TOKEN_REAL},
      {"1E5-3", TOKEN_TEXT},
      {"1.2.3", TOKEN_TEXT},
      {"E5", TOKEN_TEXT},
      {"0x10", TOKEN_TEXT},
      {"1e5e", TOKEN_TEXT},
      {"1.5e2.", TOKEN_TEXT},
      {"nan", TOKEN_TEXT},
      {"NaN", TOKEN_NAN},
      {"NAN", TOKEN_TEXT},
      {"abc", TOKEN_TEXT},
      {"5-", TOKEN_TEXT},
      {"00000000000000000000000000000000", TOKEN_TEXT},    // 32 digits
      {"0000000000000000000000000000000", TOKEN_INTEGER},  // 31 digits
  };
  for (const Case& c : cases) {
    std::vector<TokenSeen> seen = tokens_of(c.text);
    // The size is asserted first because seen[0] must exist. It also proves that malformed text
    // such as 1.2.3 is not split into several tokens.
    ASSERT_EQ(seen.size(), 1u) << c.text;
    EXPECT_EQ(seen[0].type, c.type) << c.text;
  }
}

TEST(Tokenizer, ATokensValueIsItsPlainDecimalValueToTheBit) {
  // The tokenizer works a number's value out as it classifies it; it must be decimal_value's
  // (which the run time checks) for every text, well formed or not.
  const char alphabet[] = "0123456789012345678901234567890123456789+-.eEx";
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  uint32_t state = 11;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  std::string bytes;
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    int length = 1 + static_cast<int>(next() % 24);
    // Digits fill 40 of the 46 places in the alphabet, which makes number-like texts common. The
    // shift passes over the low bits, which repeat soonest in this kind of generator, and the
    // minus one leaves out the terminating NUL, which would separate tokens.
    for (int k = 0; k < length; ++k) text += alphabet[(next() >> 8) % (sizeof alphabet - 1)];
    texts.push_back(text);
    bytes += text + (i % 7 == 0 ? "\r\n" : " ");
  }
  texts.insert(texts.end(), {"NaN", "\"2.5\""});
  bytes += "NaN \"2.5\"\r\n";
  DataReader reader = reader_over(bytes);
  DataToken token;
  size_t i = 0;
  while (read_data_token(reader, token)) {
    // Line ends have no entry in texts, so they are passed over without advancing i; otherwise the
    // two sequences would fall out of step.
    if (ends_line(token)) continue;
    ASSERT_LT(i, texts.size());
    // The token's value comes from the characters between the quotes, so the quotes are dropped
    // before converting; decimal_value would stop at the first one.
    const std::string text = texts[i] == "\"2.5\"" ? "2.5" : texts[i];
    // Comparing bits tells -0.0 from 0.0, which == treats as equal.
    ASSERT_EQ(std::bit_cast<uint64_t>(token.value), std::bit_cast<uint64_t>(decimal_value(text)))
        << texts[i];
    ++i;
  }
  // The assertion inside the loop catches surplus tokens; this one catches a reader that stops
  // early.
  EXPECT_EQ(i, texts.size());
}

TEST(Tokenizer, LongTokenKeepsItsFirst255Characters) {
  std::string long_token(300, 'a');
  std::vector<TokenSeen> seen = tokens_of(long_token + " 7");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, std::string(255, 'a'));
  // The 45 characters beyond the limit are dropped, not returned as a second token, so the 7 comes
  // next.
  EXPECT_EQ(seen[1], (TokenSeen{TOKEN_INTEGER, "7"}));
}

TEST(Tokenizer, EndOfFileInsideATokenEndsIt) {
  DataReader reader = reader_over("42");
  DataToken token;
  ASSERT_TRUE(read_data_token(reader, token));
  EXPECT_EQ(token.type, TOKEN_INTEGER);
  EXPECT_FALSE(read_data_token(reader, token));
  // The failed read resets the type, so the integer from the previous call does not linger in the
  // token.
  EXPECT_EQ(token.type, TOKEN_NONE);
}

TEST(Tokenizer, HighCodesAreOrdinaryCharacters) {
  // Where char is signed these bytes are negative, and a plain signed comparison with a blank
  // would take them for control codes.
  std::vector<TokenSeen> seen = tokens_of("\xe6m \xf8");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (TokenSeen{TOKEN_TEXT, "\xe6m"}));
  EXPECT_EQ(seen[1], (TokenSeen{TOKEN_TEXT, "\xf8"}));
}

TEST(Tokenizer, SeekingBackToALineStartReadsTheSameTokens) {
  DataReader reader = reader_over("1 2\r\n3 4\r\n");
  DataToken token;
  for (int i = 0; i < 3; ++i) read_data_token(reader, token);
  ASSERT_EQ(token.type, EOL);
  // The third read has consumed the CR LF, so this position is that of the 3.
  int64_t line_start = reader_position(reader);
  read_data_token(reader, token);
  read_data_token(reader, token);  // "4" holds its line end back
  // Seeking must also discard the line end still held back after the 4; otherwise the next read
  // would return EOL instead of 3.
  ASSERT_TRUE(reader_seek(reader, line_start));
  read_data_token(reader, token);
  EXPECT_EQ(token_text(token), "3");
}

TEST(DecimalValue, PlainDecimalConversion) {
  struct Case {
    const char* text;
    double value;
  };
  // Conversion takes the longest plain decimal prefix after leading blanks or tabs, so 1E5-3 gives
  // 1e5 although the tokenizer calls it text. An exponent without digits is ignored, words and hex
  // give 0, and overflow is held at DBL_MAX with its sign instead of becoming infinite.
  const Case cases[] = {
      {"12", 12},     {"-3.5", -3.5},   {"+.25", 0.25}, {"1E+5", 1e5},      {"1E5-3", 1e5},
      {"1.2.3", 1.2}, {"12abc", 12},    {"abc", 0},     {"NaN", 0},         {"nan", 0},
      {"inf", 0},     {"-infinity", 0}, {"0x10", 0},    {"+", 0},           {".", 0},
      {"1e", 1},      {"2e+", 2},       {"1e-400", 0},  {"1e400", DBL_MAX}, {"-1e999", -DBL_MAX},
      {"", 0},        {" 12", 12},      {"\t-3", -3},
  };
  for (const Case& c : cases) EXPECT_EQ(decimal_value(c.text), c.value) << c.text;
}

TEST(DecimalValue, IntegerValueAsTheRunTimeGivesIt) {
  // The fraction is cut off, not rounded to 13.
  EXPECT_EQ(integer_value("12.7"), 12);
  EXPECT_EQ(integer_value("-5"), -5);
  EXPECT_EQ(integer_value("x"), 0);
  EXPECT_EQ(integer_value("  7"), 7);  // a quoted " 7" as a colour number
  // A value too large for 32 bits is held at the maximum and does not wrap.
  EXPECT_EQ(integer_value("99999999999"), INT32_MAX);
}

}  // namespace

namespace {

TEST(DecimalValue, AgreesWithTheRunTimeToTheLastBit) {
  // Short decimals take an exact shortcut; every one must round as strtod rounds.
  uint32_t state = 7;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (next() % 2) text += '-';
    int digits = 1 + static_cast<int>(next() % 20);
    // The point may fall before any digit or after the last. With 3 digits, 0 gives .ddd, 1 gives
    // d.dd, and 3 is never reached in the loop, leaving a text without a point.
    int point = static_cast<int>(next() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + next() % 10);
    }
    // The remainder is cast to int before 30 is taken away, since unsigned subtraction would wrap;
    // exponents run from -30 to 30.
    if (next() % 3 == 0) text += "e" + std::to_string(static_cast<int>(next() % 61) - 30);
    ASSERT_EQ(decimal_value(text), std::strtod(text.c_str(), nullptr)) << text;
  }
}

}  // namespace

namespace {

TEST(Tokenizer, LineEndRuleFoundPastTheFirstBuffer) {
  // A first line longer than any read buffer, then lone LFs.
  std::string bytes(200000, ' ');
  // The first LF comes after 200000 blanks, so the line-end rule cannot be settled from the
  // opening bytes alone.
  bytes += "1\n2\n";
  std::vector<TokenSeen> expected = {
      {TOKEN_INTEGER, "1"}, {EOL, ""}, {TOKEN_INTEGER, "2"}, {EOL, ""}};
  EXPECT_EQ(tokens_of(bytes), expected);
}

TEST(Tokenizer, TokensAcrossBufferSeams) {
  // Numbers of every length, so that read buffers end inside tokens, quotes and comments.
  std::string bytes;
  std::vector<TokenSeen> expected;
  for (int i = 0; i < 40000; ++i) {
    std::string number = std::to_string(i * 7919 % 100003);
    // This branch also takes i = 0, so the file's first line end is CR LF. No EOL is expected here
    // because the comment stands for it.
    if (i % 1000 == 0) {
      bytes.append("\"q ").append(number).append("\" \\ note ").append(number).append("\r\n");
      expected.push_back({TOKEN_TEXT, "q " + number});
      expected.push_back({TOKEN_COMMENT, " note " + number});
    } else {
      bytes += number + (i % 3 == 0 ? "\r\n" : ",");
      expected.push_back({TOKEN_INTEGER, number});
      if (i % 3 == 0) expected.push_back({EOL, ""});
    }
  }
  std::vector<TokenSeen> seen = tokens_of(bytes);
  // Equal sizes are required before the loop indexes both lists together.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], expected[i]) << i;
}

}  // namespace

TEST(Tokenizer, AnAbortStopsARunOfSeparatorsAtTheNextBuffer) {
  // Four megabytes of NUL bytes, every one a separator, before the only token.
  DataReader reader = reader_over(std::string(4 << 20, '\0') + "7\r\n");
  int polls = 0;
  // The first poll lets reading go on and the second stops it; the count is kept outside to show
  // below that no further poll follows.
  reader.abort_requested = [&polls] { return ++polls >= 2; };
  DataToken token;
  EXPECT_FALSE(read_data_token(reader, token)) << "the file reads as ended";
  EXPECT_EQ(polls, 2);
  // Stopping below one megabyte of the four shows that the abort acts within the run of
  // separators, without waiting for a token.
  EXPECT_LT(reader_position(reader), int64_t{1} << 20);
}
