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

// The last part of a program's path, which is what a message needs to name it.
std::string file_name_of(const std::string& program) {
  const size_t slash = program.find_last_of("/\\");
  return slash == std::string::npos ? program : program.substr(slash + 1);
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
  if (run.exit_code != 0) return "Worksheet program " + file_name_of(words[0]) + " failed";
  return {};
}

// A sheet that holds the user's changes but could not go back into its file is kept under a
// name of its own, which no later worksheet overwrites. The message says what failed and where
// the changes are, short enough for the message line.
std::string keep_changed_sheet(const char* failure) {
  std::string kept = SHEET_FILE;
  for (int n = 1; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "SHEET%03d.DAT", n);
    if (dos_file_exists(name)) continue;
    if (dos_rename(SHEET_FILE, name)) kept = name;
    break;
  }
  return std::string(failure) + ": changes kept in " + kept;
}

std::string work_on_set(const WorksheetWord& word) {
  std::optional<std::string> text = read_whole_file(word.data_file);
  if (!text) return "Cannot open " + word.data_file;
  std::optional<SetSlice> slice = find_set_slice(*text, word.set);
  if (!slice) return "Data set " + std::to_string(word.set) + " not found in " + word.data_file;
  // The set goes back into its file, which must be one the worksheet may write.
  if (std::optional<std::string> refusal = refuse_output(word.data_file)) return *refusal;
  std::string before = text->substr(slice->begin, slice->end - slice->begin);
  if (!dos_write_file(SHEET_FILE, before)) return std::string("Error writing ") + SHEET_FILE;
  std::string error = edit_in_user_program(SHEET_FILE);
  std::optional<std::string> after = read_whole_file(SHEET_FILE);
  const bool changed = after && *after != before;
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());  // the message line has room for less
    if (changed) return keep_changed_sheet("Worksheet failed");
    dos_remove(SHEET_FILE);
    return error;
  }
  if (!after) return std::string("Cannot open ") + SHEET_FILE;
  if (changed) {
    if (!after->empty() && after->back() != '\n') *after += "\r\n";
    std::string rewritten = text->substr(0, slice->begin) + *after + text->substr(slice->end);
    if (!safe_write_file(word.data_file, rewritten)) {
      return keep_changed_sheet("Set not written back");
    }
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
    // A blank sheet stays where it is, also when the program failed; the message says where.
    error = edit_in_user_program(SHEET_FILE);
    if (!error.empty() && dos_file_exists(SHEET_FILE)) {
      error += std::string(": the sheet is ") + SHEET_FILE;
    }
  }
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  // The error, or an empty line in place of the editor's "Loading" message: what the message
  // box holds when the editor comes back is the worksheet's own word.
  dos_spawn("msgline", {"msgline", error});
  dos_exec("GRAPH.PGM", {"GRAPH.PGM", "continue_spreadsheet"});
  std::fprintf(stderr, "Cannot start GRAPH.PGM\n");
  return 1;
}
