#include "core/files/output_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/files/paths.h"
#include "platform/dos_files.h"

namespace {

namespace fs = std::filesystem;

// The files the programs keep for themselves in the working directory and the home directory.
constexpr std::string_view OWN_FILE_NAMES[] = {
    "MV_WORK0",    "MV_WORK1",     "MV_WORK2",    "MV_WORK3",    "MV_WORK4",     "MV_WORK5",
    "MVTEMP.000",  "MVWKFORM.TMP", "MVSHEET.DAT", "MVSLIDE.XX",  "MVSCRN1.TMP",  "MVSCRN2.TMP",
    "MVSCRN3.TMP", "TRNGLZE1.MV",  "TRNGLZE2.MV", "TRNGLZE3.MV", "MERIDOVA.INI", "MVVIDEO.INI",
};

struct OwnKind {
  std::string_view extension;  // with its dot
  const char* what;
};
constexpr OwnKind OWN_KINDS[] = {
    {".DCF", "a display"},        {".BAK", "a display backup"},
    {".LCF", "a library graph"},  {".OCF", "an output control file"},
    {".RCF", "a reel"},           {".SCF", "a slide"},
    {".PGM", "a program"},        {".INI", "a settings file"},
    {".FNT", "a font"},           {".FON", "a font"},
    {".RES", "a button picture"},
};

// The host directory a DOS directory stands for, with links resolved; empty when there is none.
fs::path real_directory(std::string_view dos_directory) {
  const std::string host = host_path(dos_directory);
  if (host.empty()) return {};
  std::error_code error;
  fs::path real = fs::canonical(host, error);
  if (error || !fs::is_directory(real, error)) return {};
  return real;
}

bool lies_within(const fs::path& path, const fs::path& directory) {
  if (directory.empty()) return false;
  auto [end, _] = std::mismatch(directory.begin(), directory.end(), path.begin(), path.end());
  return end == directory.end();
}

}  // namespace

std::optional<std::string> output_file_refusal(std::string_view dos_name,
                                               std::string_view data_directory) {
  const std::string name = upper_case(dos_name);
  const PathParts parts = split_path(name);
  // A name that ends in a dot names the file without one, as DOS has it.
  const std::string file = parts.base + (parts.extension == "." ? "" : parts.extension);
  if (parts.base.empty()) return "Not written: " + name + " is no file name";
  for (std::string_view own : OWN_FILE_NAMES) {
    if (file == own) return "Not written: " + file + " is a work file, not a data file";
  }
  for (const OwnKind& kind : OWN_KINDS) {
    if (parts.extension == kind.extension) {
      return "Not written: " + name + " is " + kind.what + ", not a data file";
    }
  }
  // The file's own directory, links resolved, must lie in one of the user's trees; the file
  // itself, when it is a link, is replaced and not followed.
  const std::string where = parts.drive + parts.directory;
  const fs::path directory = real_directory(where.empty() ? "." : where);
  if (directory.empty()) return "Not written: the directory of " + name + " is missing";
  if (!lies_within(directory, real_directory("C:\\")) &&
      (data_directory.empty() || !lies_within(directory, real_directory(data_directory)))) {
    return "Not written: " + name + " is outside the data directory";
  }
  return std::nullopt;
}
