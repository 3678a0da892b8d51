// DOS names on the host: drives, case-insensitive lookup, text mode and find-first/next.
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/screen_memory.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* START_DIRECTORY_VARIABLE = "MERIDOVA_START_DIRECTORY";

std::string real_path(const std::string& path) {
  std::error_code error;
  auto real = fs::canonical(path, error);
  return error ? path : real.string();
}

// C: is where the user started the first program of the chain; the chain keeps it through exec.
std::string start_directory() {
  if (const char* chosen = std::getenv(START_DIRECTORY_VARIABLE); chosen != nullptr && *chosen) {
    return chosen;
  }
  std::error_code error;
  std::string here = real_path(fs::current_path(error).string());
  setenv(START_DIRECTORY_VARIABLE, here.c_str(), 1);
  return here;
}

std::string program_directory() {
  std::error_code error;
  auto self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("/") : self.parent_path().string();
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The host name of one component in a directory: an exact match first, then one that differs
// in case only (the first in name order, so that the choice does not depend on the disk).
std::string host_component(const std::string& directory, const std::string& component) {
  std::string exact = directory == "/" ? "/" + component : directory + "/" + component;
  struct stat status {};
  if (lstat(exact.c_str(), &status) == 0) return component;
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return component;
  std::string best;
  while (dirent* entry = readdir(listing)) {
    std::string_view name = entry->d_name;
    if (same_ignoring_case(name, component) && (best.empty() || name < best)) best = name;
  }
  closedir(listing);
  return best.empty() ? component : best;
}

std::string join(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

struct DosPath {
  std::string root;                     // the host directory of the drive's root
  std::vector<std::string> components;  // below the root; ".." already taken away
  bool valid = false;
};

std::vector<std::string> split_components(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The components of a host directory below a root, when it lies below it.
std::optional<std::vector<std::string>> below_root(const std::string& root,
                                                   const std::string& path) {
  if (root == "/") return split_components(path);
  if (path == root) return std::vector<std::string>{};
  if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/') {
    return split_components(std::string_view(path).substr(root.size()));
  }
  return std::nullopt;
}

DosPath parse_dos_name(std::string_view name) {
  DosPath path;
  if (name.empty() || name.find('\0') != std::string_view::npos) return path;
  char drive = 'C';
  bool has_drive = name.size() >= 2 && name[1] == ':';
  if (has_drive) {
    drive = upper(name[0]);
    name.remove_prefix(2);
  }
  if (name.find(':') != std::string_view::npos) return path;
  switch (drive) {
    case 'C':
      path.root = start_directory();
      break;
    case 'D':
      path.root = program_directory();
      break;
    case 'Z':
      path.root = "/";
      break;
    default:
      return path;
  }
  bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
  if (!absolute) {
    // Relative names start at the current directory, which stands on C: or, after a change of
    // directory to another drive, on Z:.
    std::error_code error;
    std::string here = real_path(fs::current_path(error).string());
    // A current directory that was deleted has no path: a relative name then names nothing,
    // rather than a file at the root.
    if (error || here.empty()) return path;
    if (auto inside = below_root(path.root, here); inside && (!has_drive || drive == 'C')) {
      path.components = *inside;
    } else if (!has_drive) {
      path.root = "/";
      path.components = split_components(here);
    }
  }
  for (std::string& part : split_components(name)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!path.components.empty()) path.components.pop_back();  // never above the root
      continue;
    }
    // "NAME." is NAME with an empty extension, as DOS reads it.
    while (part.size() > 1 && part.back() == '.') part.pop_back();
    path.components.push_back(std::move(part));
  }
  path.valid = true;
  return path;
}

std::string resolve(const DosPath& path) {
  std::string host = path.root;
  bool exists = true;
  for (const std::string& part : path.components) {
    std::string name = exists ? host_component(host, part) : part;
    host = join(host, name);
    struct stat status {};
    exists = exists && stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  }
  return host;
}

bool is_directory(const std::string& host) {
  struct stat status {};
  return stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool writes(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

// The open(2) flags of an fopen mode.
int open_flags(const char* mode) {
  const bool both = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'w':
      return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
      return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return both ? O_RDWR : O_RDONLY;
  }
}

// DOS wild cards, without regard to case: '?' one character, '*' any run. "NAME.*" also finds
// a name without an extension and "NAME." only such names, as DOS does.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (wildcard_match(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && upper(pattern[0]) != upper(name[0])) return false;
  return wildcard_match(pattern.substr(1), name.substr(1));
}

bool dos_pattern_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  bool name_has_dot = name.find('.') != std::string_view::npos;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && !name_has_dot &&
      wildcard_match(pattern.substr(0, pattern.size() - 2), name)) {
    return true;
  }
  if (!pattern.empty() && pattern.back() == '.') {
    return !name_has_dot && wildcard_match(pattern.substr(0, pattern.size() - 1), name);
  }
  return wildcard_match(pattern, name);
}

std::optional<DosDirectoryEntry> take_next(DosFind& find) {
  if (find.next >= find.entries.size()) return std::nullopt;
  return find.entries[find.next++];
}

}  // namespace

void dos_before_writing() { screen_memory(); }

std::string host_path(std::string_view dos_name) {
  DosPath path = parse_dos_name(dos_name);
  if (!path.valid) return {};
  return resolve(path);
}

std::string dos_current_directory() {
  std::error_code error;
  std::string here = real_path(fs::current_path(error).string());
  std::string drive = "C:";
  auto inside = below_root(start_directory(), here);
  if (!inside) {
    drive = "Z:";
    inside = split_components(here);
  }
  std::string result = drive;
  for (const std::string& part : *inside) result += "\\" + part;
  return inside->empty() ? drive + "\\" : result;
}

std::string dos_program_directory() { return "D:\\"; }

bool dos_change_directory(std::string_view dos_directory) {
  std::string host = host_path(dos_directory);
  return !host.empty() && is_directory(host) && chdir(host.c_str()) == 0;
}

bool dos_current_directory_exists() {
  std::error_code error;
  [[maybe_unused]] const fs::path here = fs::current_path(error);
  return !error;
}

bool dos_file_exists(std::string_view dos_name) {
  std::string host = host_path(dos_name);
  struct stat status {};
  return !host.empty() && stat(host.c_str(), &status) == 0;
}

bool dos_remove(std::string_view dos_name) {
  dos_before_writing();
  std::string host = host_path(dos_name);
  return !host.empty() && !is_directory(host) && std::remove(host.c_str()) == 0;
}

bool dos_rename(std::string_view from, std::string_view to) {
  dos_before_writing();
  std::string old_host = host_path(from);
  std::string new_host = host_path(to);
  if (old_host.empty() || new_host.empty()) return false;
  // DOS refuses to rename onto an existing file; rename(2) would replace it.
  struct stat status {};
  if (stat(new_host.c_str(), &status) == 0 && new_host != old_host) {
    errno = EEXIST;
    return false;
  }
  return std::rename(old_host.c_str(), new_host.c_str()) == 0;
}

DosFile dos_open(std::string_view dos_name, const char* mode) {
  if (writes(mode)) dos_before_writing();
  std::string host = host_path(dos_name);
  if (host.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  if (is_directory(host)) {
    errno = EISDIR;
    return nullptr;
  }
  // Opened without blocking, so that a FIFO with no writer cannot hold the program; what is
  // read must be a regular file, since a FIFO or a device such as /dev/zero may never end.
  const int fd = open(host.c_str(), open_flags(mode) | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  const bool reads = mode[0] == 'r' || std::strchr(mode, '+') != nullptr;
  struct stat status {};
  if (fstat(fd, &status) != 0 || (reads && !S_ISREG(status.st_mode))) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return DosFile(file);
}

std::optional<std::string> dos_read_file(std::string_view dos_name, bool text_mode,
                                         size_t max_bytes) {
  DosFile file = dos_open(dos_name, "rb");
  if (!file) return std::nullopt;
  std::string content;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    if (got > max_bytes - std::min(max_bytes, content.size())) {
      errno = EFBIG;
      return std::nullopt;
    }
    content.append(buffer, got);
  }
  if (std::ferror(file.get())) return std::nullopt;
  if (!text_mode) return content;
  // Text mode: CR LF becomes LF, and Ctrl+Z ends the text as it did for DOS editors.
  std::string text;
  text.reserve(content.size());
  for (size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\x1A') break;
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
    text += content[i];
  }
  return text;
}

bool dos_write_file(std::string_view dos_name, std::string_view content, bool text_mode) {
  DosFile file = dos_open(dos_name, "wb");
  if (!file) return false;
  std::string converted;
  if (text_mode) {
    converted.reserve(content.size() + content.size() / 16);
    for (char c : content) {
      if (c == '\n') converted += '\r';
      converted += c;
    }
    content = converted;
  }
  bool written = std::fwrite(content.data(), 1, content.size(), file.get()) == content.size();
  written = std::fflush(file.get()) == 0 && written;
  return std::fclose(file.release()) == 0 && written;
}

std::optional<DosDirectoryEntry> dos_find_first(std::string_view pattern, unsigned attributes,
                                                DosFind& find) {
  find = DosFind{};
  size_t cut = pattern.find_last_of("\\/:");
  std::string_view directory = cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
  std::string_view names = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  if (names.empty()) names = "*.*";
  std::string host = directory.empty() ? host_path(".") : host_path(directory);
  if (host.empty()) return std::nullopt;
  DIR* listing = opendir(host.c_str());
  if (listing == nullptr) return std::nullopt;
  bool at_root = host == start_directory() || host == "/" || host == program_directory();
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    bool dot_entry = name == "." || name == "..";
    if (dot_entry && at_root) continue;  // a drive's root has neither
    struct stat status {};
    if (stat(join(host, name).c_str(), &status) != 0) continue;  // a dangling link
    unsigned found = S_ISDIR(status.st_mode) ? DOS_ATTR_DIRECTORY : DOS_ATTR_ARCHIVE;
    if (name[0] == '.' && !dot_entry) found |= DOS_ATTR_HIDDEN;
    if (access(join(host, name).c_str(), W_OK) != 0) found |= DOS_ATTR_READ_ONLY;
    // As with DOS, hidden files and directories are found only when asked for.
    if ((found & DOS_ATTR_DIRECTORY) && !(attributes & DOS_ATTR_DIRECTORY)) continue;
    if ((found & DOS_ATTR_HIDDEN) && !(attributes & DOS_ATTR_HIDDEN)) continue;
    if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode)) continue;
    if (!(dot_entry ? names == "*.*" || names == "*" || wildcard_match(names, name)
                    : dos_pattern_match(names, name))) {
      continue;
    }
    long size = S_ISDIR(status.st_mode) ? 0 : static_cast<long>(status.st_size);
    find.entries.push_back({name, found, size});
  }
  closedir(listing);
  return take_next(find);
}

std::optional<DosDirectoryEntry> dos_find_next(DosFind& find) { return take_next(find); }
