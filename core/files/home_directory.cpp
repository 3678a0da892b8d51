/*
 * Locates the directory that holds the settings file and reads one stored string out of that file.
 * The inputs of the search are gathered first and tried afterwards, so a caller can change them in
 * between, for instance empty the program directory to skip it. The directory found is then handed
 * to the reader, which builds the same file name again.
 */
#include "core/files/home_directory.h"

#include "core/files/binary_io.h"
#include "core/files/paths.h"
#include "platform/dos_files.h"
#include "platform/programs.h"

namespace {

constexpr const char* SETTINGS_BASE = "MERIDOVA";
constexpr const char* SETTINGS_EXTENSION = "INI";
constexpr long STORED_DATA_DIRECTORY_OFFSET = 38;  // after the 19 words of the settings

bool holds_settings(std::string_view directory) {
  return dos_file_exists(build_file_path(SETTINGS_BASE, directory, SETTINGS_EXTENSION));
}

}  // namespace

HomeSearch program_home_search() {
  return {dos_current_directory(), dos_program_directory(), dos_path_variable()};
}

std::optional<std::string> search_home_directory(const HomeSearch& search) {
  if (holds_settings(search.current_directory)) return search.current_directory;
  if (!search.program_directory.empty()) {
    // Rebuilt from its parts so that the result ends in a backslash: C:\MV comes back as C:\MV\.
    PathParts own = split_directory_path(search.program_directory);
    std::string directory = own.drive + own.directory;
    if (holds_settings(directory)) return directory;
  }
  std::string_view entries = search.path_variable;
  while (!entries.empty()) {
    size_t semicolon = entries.find(';');
    std::string_view entry = entries.substr(0, semicolon);
    // Without a further semicolon the entry is the whole rest, and emptying the view ends the
    // loop.
    entries.remove_prefix(semicolon == std::string_view::npos ? entries.size() : semicolon + 1);
    // An empty entry would stand for the current directory, already tried.
    if (!entry.empty() && holds_settings(entry)) return std::string(entry);
  }
  return std::nullopt;
}

std::string find_home_directory() {
  HomeSearch search = program_home_search();
  return search_home_directory(search).value_or(search.current_directory);
}

std::optional<std::string> read_stored_data_directory(std::string_view home_directory) {
  DosFile file = dos_open(build_file_path(SETTINGS_BASE, home_directory, SETTINGS_EXTENSION), "rb");
  // Nullopt means the file did not open; a failed seek gives an empty string instead.
  if (file == nullptr) return std::nullopt;
  // A file that ends early, or a directory without its NUL, gives what is there.
  std::string directory;
  if (std::fseek(file.get(), STORED_DATA_DIRECTORY_OFFSET, SEEK_SET) == 0) {
    bin_read_string(file.get(), directory, MAX_DIRECTORY_LENGTH);
  }
  return directory;
}
