// Starting programs: exec (the caller replaced) and spawn (the caller waiting), looked for in the
// current directory and then along PATH, which reads as D:\ and then the host's entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The run time's error numbers for a program that cannot be started.
enum DosError : int {
  DOS_OK = 0,
  DOS_ENOENT = 2,   // not found
  DOS_E2BIG = 7,    // environment too large
  DOS_ENOEXEC = 8,  // bad executable format
  DOS_ENOMEM = 12,
  DOS_EACCES = 13,  // locking or sharing violation
  DOS_EINVAL = 22,  // any other failure
  DOS_EMFILE = 24,  // too many open files
};

// PATH as the programs see it: D:\ and then the host's entries as Z: names.
std::vector<std::string> dos_path_entries();
// The same joined with ";", as the environment variable reads under DOS.
std::string dos_path_variable();

// Replaces this program by another; argv[0] is passed as given. Returns only on failure, with
// the error number. The screen, the keyboard buffer and the mouse go on.
int dos_exec(std::string_view program, const std::vector<std::string>& argv);

struct SpawnResult {
  int error;      // DOS_OK when the program ran
  int exit_code;  // its exit code when it ran
};
SpawnResult dos_spawn(std::string_view program, const std::vector<std::string>& argv);

// Sets a word of the environment, which the programs started from here on inherit.
void dos_set_environment(std::string_view name, std::string_view value);

// A command line for the command shell. "MSHERC > NUL" succeeds and does nothing; the Hercules
// mode is built in. Returns the command's exit code, or -1 when it could not run.
int dos_system(std::string_view command);
