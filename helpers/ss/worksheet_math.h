// What MVSS.PGM decides before and after the user's own program has the data: the editor's
// worksheet word, the program to run, and the chosen set taken out of its file and put back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The word "path/set/Gg/Dd/R/L": the data file and the 1-based set within it.
struct WorksheetWord {
  std::string data_file;
  int set = 1;
};
std::optional<WorksheetWord> parse_worksheet_word(std::string_view word);

// The user's program as words: MERIDOVA_WORKSHEET, else VISUAL, else EDITOR, split at blanks
// and never given to a shell. Empty when none is set.
std::vector<std::string> worksheet_program(const char* worksheet, const char* visual,
                                           const char* editor);

// Set `set` (1-based) of a data file's text; nothing when the file has fewer sets.
struct SetSlice {
  size_t begin = 0;
  size_t end = 0;
};
std::optional<SetSlice> find_set_slice(std::string_view text, int set);
