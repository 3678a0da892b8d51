// The worksheet word, the user's program and the set slice, for MVSS.PGM.
#include "helpers/ss/worksheet_math.h"

#include <cstdlib>

#include "core/data/editor_data.h"

std::optional<WorksheetWord> parse_worksheet_word(std::string_view word) {
  size_t slash = word.find('/');
  // The first slash ends the file name: "plot.dat/3/G1" gives plot.dat and set 3, while "plot.dat"
  // alone is taken whole with set 1.
  WorksheetWord result{std::string(word.substr(0, slash)), 1};
  if (result.data_file.empty()) return std::nullopt;
  if (slash != std::string_view::npos) {
    std::string number(word.substr(slash + 1, word.find('/', slash + 1) - slash - 1));
    char* end = nullptr;
    long set = std::strtol(number.c_str(), &end, 10);
    // An empty or non-numeric field leaves end at the start; a number too large for long comes
    // back as its limit and fails the range test, before the narrowing to int.
    if (end == number.c_str() || set < 1 || set > 65535) return std::nullopt;
    result.set = static_cast<int>(set);
  }
  return result;
}

std::vector<std::string> worksheet_program(const char* worksheet, const char* visual,
                                           const char* editor) {
  const char* chosen = nullptr;
  // A variable that is set but empty is passed over like an unset one.
  for (const char* candidate : {worksheet, visual, editor})
    if (!chosen && candidate && *candidate) chosen = candidate;
  std::vector<std::string> words;
  if (!chosen) return words;
  std::string word;
  for (const char* c = chosen;; ++c) {
    // The terminator closes a word just as a blank does, so the last word is kept; runs of blanks
    // add no empty words.
    if (*c == ' ' || *c == '\t' || *c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  return words;
}

std::optional<SetSlice> find_set_slice(std::string_view text, int set) {
  std::vector<DataSetSpan> spans = data_set_spans(text);
  if (set < 1 || static_cast<size_t>(set) > spans.size()) return std::nullopt;
  const DataSetSpan& span = spans[static_cast<size_t>(set - 1)];
  // The offsets hold only for the text passed in, with end one past the set's last byte.
  return SetSlice{span.begin, span.end};
}
