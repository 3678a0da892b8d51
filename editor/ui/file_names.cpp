/*
 * Checks file names and integer lists typed by the user and completes names to full paths. A "/"
 * starts options that belong to the caller, so both name functions split there and leave the
 * options out of the name itself.
 */
#include "editor/ui/file_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/files/paths.h"

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool is_name_character(unsigned char c) {
  // Keeps the result independent of the locale that isalnum uses.
  if (c >= 128) return false;
  if (std::isalnum(c)) return true;
  // strchr also finds the terminating zero, so that character is excluded first.
  return c != 0 && std::strchr("!#$%&'()-^_{}~@`", c) != nullptr;
}

// A base name and an extension of at most three characters, joined by one dot.
bool is_name_part(std::string_view part) {
  const size_t dot = part.find('.');
  // Only the first dot splits; a second one falls into the extension and fails the character test,
  // as in "A.B.C".
  const std::string_view base = part.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : part.substr(dot + 1);
  if (base.empty()) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > 3)) return false;
  for (std::string_view piece : {base, extension}) {
    for (char c : piece) {
      if (!is_name_character(static_cast<unsigned char>(c))) return false;
    }
  }
  return true;
}

}  // namespace

bool is_valid_dos_filename(std::string& text) {
  const size_t end = std::min(text.find('/'), text.size());
  if (end == 0) return false;
  // The caller's text is changed even when a later test rejects it. Options after the slash keep
  // their case.
  std::transform(text.begin(), text.begin() + static_cast<long>(end), text.begin(), upper);
  std::string_view name(text.data(), end);
  if (name.size() >= 2 && name[1] == ':') {
    if (name[0] < 'A' || name[0] > 'Z') return false;
    name.remove_prefix(2);
    if (name.empty()) return true;  // the drive's current directory
  }
  if (name.front() == '\\') name.remove_prefix(1);
  // Every part between backslashes is a name; the directories may also be "." and "..".
  for (;;) {
    const size_t cut = name.find('\\');
    const std::string_view part = name.substr(0, cut);
    // The last part must be a real name, so "C:\DATA\" and ".." fail.
    if (cut == std::string_view::npos) return is_name_part(part);
    if (part != "." && part != ".." && !is_name_part(part)) return false;
    name.remove_prefix(cut + 1);
  }
}

bool is_valid_integer_list(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ') compact += c;
  }
  if (compact.empty()) return true;
  bool in_number = false;  // the last character was a digit
  bool item_has_range = false;
  for (char c : compact) {
    if (c >= '0' && c <= '9') {
      in_number = true;
    } else if (c == ',') {
      if (!in_number) return false;
      in_number = false;
      item_has_range = false;
    } else if (c == '-' || c == ':') {
      // A sign needs a number before it, which rules out "-1", and only one is allowed per item,
      // which rules out "1-3-5".
      if (!in_number || item_has_range) return false;
      in_number = false;
      item_has_range = true;
    } else {
      return false;
    }
  }
  // Ending on a separator fails, as in "1," or "2:".
  return in_number;
}

std::string editor_build_file_path(std::string_view name, std::string_view directory,
                                   std::string_view extension) {
  const size_t slash = name.find('/');
  const std::string_view options = slash == std::string_view::npos ? "" : name.substr(slash);
  // The options are cut off first so that the extension lands on the name and not behind them.
  std::string path = build_file_path(name.substr(0, slash), directory, extension);
  path += options;
  std::transform(path.begin(), path.end(), path.begin(), upper);
  return path;
}
