// MVSS.PGM: the worksheet. We write no spreadsheet: the chosen data set (or a new sheet) is
// opened in the user's own program, and the editor is started again when it ends. The set is
// taken out of its file into a sheet of its own and, when the user changed it, put back in its
// place, so the other sets of the file are never touched.
#include <cstdio>
#include <cstdlib>

#include "core/files/safe_write.h"
#include "helpers/common/helper_frame.h"
#include "helpers/ss/worksheet_math.h"
#include "platform/dos_files.h"
#include "platform/programs.h"

namespace {

constexpr const char* SHEET_FILE = "MVSHEET.DAT";

// The program word as the platform finds programs: a host path becomes a Z: name.
std::string dos_program_name(const std::string& word) {
  if (word.empty() || word[0] != '/') return word;
  std::string name = "Z:";
  for (char c : word) name += c == '/' ? '\\' : c;
  return name;
}

// Runs the user's program on the sheet and waits; the empty text when it ran.
std::string edit_in_user_program(const std::string& sheet) {
  std::vector<std::string> words = worksheet_program(std::getenv("MERIDOVA_WORKSHEET"),
                                                     std::getenv("VISUAL"), std::getenv("EDITOR"));
  if (words.empty()) return "Set MERIDOVA_WORKSHEET, VISUAL or EDITOR";
  std::vector<std::string> argv = words;
  argv.push_back(host_path(sheet));
  SpawnResult run = dos_spawn(dos_program_name(words[0]), argv);
  if (run.error != DOS_OK) return "Cannot start worksheet program " + words[0];
  if (run.exit_code != 0) return "Worksheet program " + words[0] + " failed";
  return {};
}

std::string work_on_set(const WorksheetWord& word) {
  std::optional<std::string> text = read_whole_file(word.data_file);
  if (!text) return "Cannot open " + word.data_file;
  std::optional<SetSlice> slice = find_set_slice(*text, word.set);
  if (!slice) return "Data set " + std::to_string(word.set) + " not found in " + word.data_file;
  std::string before = text->substr(slice->begin, slice->end - slice->begin);
  if (!dos_write_file(SHEET_FILE, before)) return std::string("Error writing ") + SHEET_FILE;
  std::string error = edit_in_user_program(SHEET_FILE);
  if (!error.empty()) {
    dos_remove(SHEET_FILE);
    return error;
  }
  std::optional<std::string> after = read_whole_file(SHEET_FILE);
  if (!after) return std::string("Cannot open ") + SHEET_FILE;
  if (*after != before) {
    if (!after->empty() && after->back() != '\n') *after += "\r\n";
    std::string rewritten = text->substr(0, slice->begin) + *after + text->substr(slice->end);
    // Until the set is back in its file the sheet keeps the user's edits.
    if (!safe_write_file(word.data_file, rewritten)) return "Error writing " + word.data_file;
  }
  dos_remove(SHEET_FILE);
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  hand_back_when_memory_runs_out("continue_spreadsheet");
  std::string error;
  if (argc > 2) {
    std::optional<WorksheetWord> word = parse_worksheet_word(argv[2]);
    error = word ? work_on_set(*word) : std::string("Bad worksheet data ") + argv[2];
  } else {
    error = edit_in_user_program(SHEET_FILE);
  }
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  // The error, or an empty line in place of the editor's "Loading" message: what the message
  // box holds when the editor comes back is the worksheet's own word.
  dos_spawn("msgline", {"msgline", error});
  dos_exec("GRAPH.PGM", {"GRAPH.PGM", "continue_spreadsheet"});
  std::fprintf(stderr, "Cannot start GRAPH.PGM\n");
  return 1;
}
