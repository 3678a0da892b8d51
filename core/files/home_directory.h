// The home directory: the first directory that holds MERIDOVA.INI, where the settings, fonts and
// button pictures are read from. Every program searches the same way; the message-line tool
// leaves out its own directory and gives up when no directory holds the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct HomeSearch {
  std::string current_directory;  // DOS path, as the run time reports it
  std::string program_directory;  // DOS path of the program's own directory; empty to skip it
  std::string path_variable;      // PATH as the programs read it: entries separated by ';'
};

// The search a program starting now would make: the current directory, the programs' own
// directory, and PATH.
HomeSearch program_home_search();

// The directory that holds MERIDOVA.INI: the current directory as it stands, the program's
// directory with its trailing backslash, or a PATH entry exactly as it stands there. Nullopt
// when none does; the programs other than the message-line tool then use the current directory.
std::optional<std::string> search_home_directory(const HomeSearch& search);

// The usual case: the found directory, else the current one.
std::string find_home_directory();

// The default data directory stored in MERIDOVA.INI of the home directory (after its first 19
// words, up to its NUL, at most 65 characters); nullopt when there is no such file.
std::optional<std::string> read_stored_data_directory(std::string_view home_directory);
