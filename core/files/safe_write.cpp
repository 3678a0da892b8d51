// The temporary lives beside the final file, so the rename stays within one file system and
// replaces the old file in one step.
#include "core/files/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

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
  SafeFile safe;
  safe.final_path = host_path(dos_name);
  if (safe.final_path.empty()) {
    errno = ENOENT;
    return safe;
  }
  std::string pattern = directory_of(safe.final_path) + "/.mvsave.XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return safe;
  safe.temporary_path = pattern;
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
