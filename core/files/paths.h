// DOS paths: splitting a path into drive, directory, base name and extension, and completing a
// file name from a default directory and a default extension.
#pragma once

#include <string>
#include <string_view>

// A directory held by the programs (home, data, a PATH entry) is at most this long; a whole path
// at most MAX_PATH_LENGTH.
inline constexpr int MAX_DIRECTORY_LENGTH = 65;
inline constexpr int MAX_PATH_LENGTH = 79;

struct PathParts {
  std::string drive;      // "C:" or empty
  std::string directory;  // with its leading and trailing backslashes, or empty
  std::string base;       // the name without directory and extension
  std::string extension;  // with its dot (".DAT", or "." for a name ending in a dot), or empty
};

PathParts split_path(std::string_view path);

// A name as DOS holds it: every letter upper-cased.
std::string upper_case(std::string_view text);

// A directory string ("C:\DATA", "C:\DATA\", "\DATA") as a drive and a directory with its
// trailing backslash; base and extension stay empty.
PathParts split_directory_path(std::string_view directory);

// The name completed from the default directory and extension (given without its dot). A drive,
// directory or extension that the name carries stays; a name ending in a dot keeps its empty
// extension. An empty default directory stands for the current one.
std::string build_file_path(std::string_view name, std::string_view default_directory,
                            std::string_view default_extension);
