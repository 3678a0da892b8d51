#include "editor/ui/file_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/files/paths.h"

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool is_name_character(unsigned char c) {
  if (c >= 128) return false;
  if (std::isalnum(c)) return true;
  return c != 0 && std::strchr("!#$%&'()-^_{}~@`", c) != nullptr;
}

}  // namespace

bool is_valid_dos_filename(std::string& text) {
  const size_t end = std::min(text.find('/'), text.size());
  if (end == 0) return false;
  std::transform(text.begin(), text.begin() + static_cast<long>(end), text.begin(), upper);
  bool seen_dot = false;
  int after_dot = 0;
  for (size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char before = i > 0 ? text[i - 1] : '\0';
    if (seen_dot && c != '.') ++after_dot;
    if (c == '\\') {
      if (i + 1 == end || seen_dot || before == '\\') return false;
    } else if (c == '.') {
      if (seen_dot || i == 0 || i + 1 == end || before == '\\' || before == ':') return false;
      seen_dot = true;
    } else if (c == ':') {
      if (i != 1 || !(before >= 'A' && before <= 'Z')) return false;
    } else if (!is_name_character(c)) {
      return false;
    }
  }
  return after_dot <= 3;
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
      if (!in_number || item_has_range) return false;
      in_number = false;
      item_has_range = true;
    } else {
      return false;
    }
  }
  return in_number;
}

std::string editor_build_file_path(std::string_view name, std::string_view directory,
                                   std::string_view extension) {
  const size_t slash = name.find('/');
  const std::string_view options = slash == std::string_view::npos ? "" : name.substr(slash);
  std::string path = build_file_path(name.substr(0, slash), directory, extension);
  path += options;
  std::transform(path.begin(), path.end(), path.begin(), upper);
  return path;
}
