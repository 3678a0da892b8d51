// MVFUNC.PGM: evaluates the formula request the editor left (its name is the one argument) and
// writes the data file it names, then starts the editor again.
#include "helpers/common/helper_frame.h"
#include "helpers/func/func_math.h"

int main(int argc, char** argv) {
  hand_back_when_memory_runs_out("continue_graph");
  const char* request_file = argc > 1 ? argv[1] : "MVWKFORM.TMP";
  std::optional<std::string> text = read_whole_file(request_file, WORK_FILE_BYTE_LIMIT);
  if (!text) {
    return finish_helper(helper_failure(std::string("Cannot open ") + request_file), "",
                         "continue_graph");
  }
  ParsedRequest parsed = parse_formula_request(*text);
  HelperResult result = parsed.error.empty() ? evaluate_formula_request(parsed.request)
                                             : helper_failure(parsed.error);
  return finish_helper(result, parsed.request.output_file, "continue_graph");
}
