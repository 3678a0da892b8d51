// The temporary lives beside the final file, so the rename stays within one file system and
// replaces the old file in one step. Its name, ".mvsave.<pid>.XXXXXX", tells which process
// made it, and that process holds a lock on it until it is closed; a temporary whose maker died
// in the middle (kill -9, a power cut) is removed by the next write into that directory.
#include "core/files/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "platform/screen_memory.h"

namespace {

constexpr std::string_view TEMPORARY_PREFIX = ".mvsave.";
constexpr size_t TEMPORARY_SUFFIX_LENGTH = 6;  // what mkostemp fills in

// The pid in a name of our own pattern, ".mvsave.<pid>.XXXXXX"; 0 for any other name.
int temporary_owner(std::string_view name) {
  if (!name.starts_with(TEMPORARY_PREFIX)) return 0;
  name.remove_prefix(TEMPORARY_PREFIX.size());
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos || dot == 0 ||
      name.size() - dot - 1 != TEMPORARY_SUFFIX_LENGTH) {
    return 0;
  }
  int pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dot, pid);
  if (error != std::errc() || end != name.data() + dot || pid <= 0) return 0;
  return pid;
}

// Removes one stale temporary: a plain file of ours that nobody holds locked, and still the
// same file under that name when it goes.
void remove_if_unheld(int directory_fd, const char* name) {
  const int fd = ::openat(directory_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  struct stat named;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(directory_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    ::unlinkat(directory_fd, name, 0);
  }
  ::close(fd);
}

}  // namespace

void remove_stale_temporaries(const std::string& directory) {
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  const int own_pid = static_cast<int>(::getpid());
  while (const dirent* entry = ::readdir(listing)) {
    const int owner = temporary_owner(entry->d_name);
    // A live maker may be between creating its temporary and locking it: its file is its own.
    if (owner == 0 || owner == own_pid || process_alive(owner)) continue;
    remove_if_unheld(::dirfd(listing), entry->d_name);
  }
  ::closedir(listing);
}

namespace {

// A directory is swept once in a program's life: what a dead writer left is gone after the
// first write there, and later writes need not list the directory again.
void sweep_once(const std::string& directory) {
  static std::mutex guard;
  static std::set<std::string> swept;
  const std::lock_guard lock(guard);
  if (!swept.insert(directory).second) return;
  remove_stale_temporaries(directory);
}

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string with_crlf(std::string_view content) {
  std::string out;
  out.reserve(content.size() + content.size() / 16);
  for (char c : content) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace

SafeFile::SafeFile(SafeFile&& other) noexcept
    : file(std::move(other.file)),
      temporary_path(std::move(other.temporary_path)),
      final_path(std::move(other.final_path)),
      committed(other.committed) {
  other.temporary_path.clear();  // only one owner removes the temporary
}

SafeFile::~SafeFile() {
  if (committed || temporary_path.empty()) return;
  file.reset();
  ::unlink(temporary_path.c_str());
}

SafeFile safe_open(std::string_view dos_name) {
  dos_before_writing();
  SafeFile safe;
  safe.final_path = host_path(dos_name);
  if (safe.final_path.empty()) {
    errno = ENOENT;
    return safe;
  }
  const std::string directory = directory_of(safe.final_path);
  sweep_once(directory);
  std::string pattern = directory + "/" + std::string(TEMPORARY_PREFIX) +
                        std::to_string(::getpid()) + "." +
                        std::string(TEMPORARY_SUFFIX_LENGTH, 'X');
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return safe;
  safe.temporary_path = pattern;
  // Held until the temporary is closed, so that no other process takes it for a dead one's.
  ::flock(fd, LOCK_EX | LOCK_NB);
  // The new file keeps the old one's permissions, or gets those of an ordinary new file.
  struct stat old_file;
  if (::stat(safe.final_path.c_str(), &old_file) == 0) {
    ::fchmod(fd, old_file.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  safe.file.reset(::fdopen(fd, "wb"));
  if (safe.file == nullptr) ::close(fd);
  return safe;
}

bool safe_commit(SafeFile& safe, WriteReach reach) {
  if (safe.file == nullptr || safe.committed) return false;
  std::FILE* file = safe.file.get();
  bool written = std::fflush(file) == 0 && std::ferror(file) == 0 &&
                 (reach == REACH_NEXT_PROGRAM || ::fsync(::fileno(file)) == 0);
  std::FILE* raw = safe.file.release();
  written = (std::fclose(raw) == 0) && written;
  if (!written) return false;  // the destructor removes the temporary
  if (::rename(safe.temporary_path.c_str(), safe.final_path.c_str()) != 0) return false;
  safe.committed = true;
  return true;
}

bool safe_write_file(std::string_view dos_name, std::string_view content, bool text_mode,
                     WriteReach reach) {
  SafeFile safe = safe_open(dos_name);
  if (safe.file == nullptr) return false;
  std::string converted;
  if (text_mode) {
    converted = with_crlf(content);
    content = converted;
  }
  if (std::fwrite(content.data(), 1, content.size(), safe.file.get()) != content.size()) {
    return false;
  }
  return safe_commit(safe, reach);
}
