/*
 * Takes DOS paths apart and puts them together as plain text, without looking at the disk. A path
 * is cut from the front, drive first and directory next, and the extension is then cut from what
 * remains. Completing a name splits both the name and the default directory and fills the gaps of
 * the one from the other.
 */
#include "core/files/paths.h"

#include <cctype>

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

PathParts split_path(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  size_t last_separator = std::string_view::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (is_separator(path[i])) last_separator = i;
  }
  if (last_separator != std::string_view::npos) {
    parts.directory = path.substr(0, last_separator + 1);
    path.remove_prefix(last_separator + 1);
  }
  // Searched only after the directory is gone, so the dot in C:\A.B\FILE starts no extension.
  size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) {
    parts.extension = path.substr(dot);
    path.remove_suffix(path.size() - dot);
  }
  parts.base = path;
  return parts;
}

PathParts split_directory_path(std::string_view directory) {
  // An empty directory is the current one; a backslash added to it would make it the root.
  if (directory.empty()) return {};
  std::string copy(directory);
  if (!is_separator(copy.back())) copy.push_back('\\');
  return split_path(copy);
}

std::string build_file_path(std::string_view name, std::string_view default_directory,
                            std::string_view default_extension) {
  PathParts defaults = split_directory_path(default_directory);
  PathParts parts = split_path(name);
  // Drive and directory are filled separately: D:F with default C:\DATA and INI gives
  // D:\DATA\F.INI.
  if (parts.drive.empty()) parts.drive = defaults.drive;
  if (parts.directory.empty()) parts.directory = defaults.directory;
  if (parts.extension.empty() && !default_extension.empty()) {
    parts.extension = default_extension.front() == '.' ? std::string(default_extension)
                                                       : "." + std::string(default_extension);
  }
  return parts.drive + parts.directory + parts.base + parts.extension;
}

std::string upper_case(std::string_view text) {
  std::string upper(text);
  // A negative char passed to toupper would be undefined, hence the cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}
