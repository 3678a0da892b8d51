// Safe writing: a file is written whole to a temporary file in its own directory, checked, and
// only then renamed over the old one, so a failed write (full disk, no permission) leaves the old
// file as it was and no half-written one. Every save of the programs goes through here.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

// How far a write must reach before it counts as done. A user's file must outlive a power cut,
// so it is synced to the disk before the rename. A work file handed from one program to the next
// need only outlive its writer, which the page cache assures; its rename alone keeps it whole.
enum WriteReach { REACH_DISK, REACH_NEXT_PROGRAM };

// Writes `content` as the whole of the file named by the DOS name. Text mode turns LF into CR LF.
// True only when the new file is complete and in place.
bool safe_write_file(std::string_view dos_name, std::string_view content, bool text_mode = false,
                     WriteReach reach = REACH_DISK);

// For writers that stream: open, write to `file`, then commit. A SafeFile that goes out of scope
// without a successful commit removes its temporary and leaves the old file.
struct SafeFile {
  DosFile file;
  std::string temporary_path;  // host paths
  std::string final_path;
  bool committed = false;

  SafeFile() = default;
  SafeFile(SafeFile&& other) noexcept;
  SafeFile& operator=(SafeFile&&) = delete;
  ~SafeFile();
};

// Null `file` when the temporary cannot be created (errno set).
SafeFile safe_open(std::string_view dos_name);

// Removes the temporaries that writers killed midway left in the host directory: only files of
// the safe writer's own naming, whose process has ended and which nobody holds. The first write
// into a directory does this by itself.
void remove_stale_temporaries(const std::string& directory);

// Flushes, syncs (for REACH_DISK) and closes the temporary and renames it over the final file.
// False when any write failed or the rename did not happen; the old file is then untouched.
bool safe_commit(SafeFile& safe, WriteReach reach = REACH_DISK);
