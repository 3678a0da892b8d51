// DOS file names on the host.
//
// C: is the directory the user started in, D: the programs' own directory, Z: the host's root.
// A name without a drive is on C: (relative names are relative to the current directory, which
// is always on C:). Lookup ignores case, an exact match first; a new file takes the name as
// given. Names are never cut to 8.3.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The host path a DOS name stands for; for a file that does not exist yet, the path it would be
// created at. Empty when the name cannot stand for a host path (an unknown drive).
std::string host_path(std::string_view dos_name);

// The current directory as a DOS path: "C:\" at the start directory, else "C:\SUB\DIR" (no
// trailing backslash), in the case the host has.
std::string dos_current_directory();

// The programs' own directory as a DOS path, "D:\".
std::string dos_program_directory();

bool dos_change_directory(std::string_view dos_directory);

// False once the current directory has been deleted under the program: no relative name can
// then be read or written.
bool dos_current_directory_exists();

// A program that writes must first be the only one in its directory: this claims the directory's
// screen, and a second instance ends here with its message, before it has touched a file. Every
// writer below calls it, and so must a writer that creates files by other means.
void dos_before_writing();

bool dos_file_exists(std::string_view dos_name);
bool dos_remove(std::string_view dos_name);
bool dos_rename(std::string_view from, std::string_view to);

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using DosFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file as fopen does, always in binary on the host; null on failure with errno set. It
// never waits (a FIFO without a writer fails), and a file that is read must be a regular file.
DosFile dos_open(std::string_view dos_name, const char* mode);

// Whole files. Text mode turns CR LF into LF when reading and LF into CR LF when writing. A file
// of more than max_bytes is not read (nothing, errno EFBIG).
std::optional<std::string> dos_read_file(std::string_view dos_name, bool text_mode = false,
                                         size_t max_bytes = SIZE_MAX);
bool dos_write_file(std::string_view dos_name, std::string_view content, bool text_mode = false);

enum DosAttribute : unsigned {
  DOS_ATTR_NORMAL = 0x00,
  DOS_ATTR_READ_ONLY = 0x01,
  DOS_ATTR_HIDDEN = 0x02,
  DOS_ATTR_SYSTEM = 0x04,
  DOS_ATTR_DIRECTORY = 0x10,
  DOS_ATTR_ARCHIVE = 0x20,
};

struct DosDirectoryEntry {
  std::string name;  // as the host has it
  unsigned attributes;
  long size;
};

// Find-first and find-next: the entries of the pattern's directory whose names match its last
// part ("*.DAT", "*.*", without regard to case), in host directory order. Directories are found
// only when the attributes ask for them.
struct DosFind {
  std::vector<DosDirectoryEntry> entries;
  size_t next = 0;
};
std::optional<DosDirectoryEntry> dos_find_first(std::string_view pattern, unsigned attributes,
                                                DosFind& find);
std::optional<DosDirectoryEntry> dos_find_next(DosFind& find);
