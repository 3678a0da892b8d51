// Starting programs: where a program is looked for, exec, spawn and the command shell.
#include "platform/programs.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos_files.h"

// Resolves DOS-style program names to host files and runs them, either in place of this process or
// as a child that is waited for. dos_exec and dos_spawn share find_program, so an unknown name
// fails before anything is started, and both turn host errors into DOS numbers through
// dos_error_for. dos_system goes another way: it rewrites NUL redirections and leaves finding the
// command to /bin/sh. Each flushes stdio before it starts anything, so that buffered output is
// neither lost nor printed after the new program's.
extern char** environ;

namespace {

// Takes the error as an argument because execv leaves it in errno while posix_spawn returns it.
int dos_error_for(int host_error) {
  switch (host_error) {
    case 0:
      return DOS_OK;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DOS_ENOENT;
    case E2BIG:
      return DOS_E2BIG;
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR:
      return DOS_ENOEXEC;
    case ENOMEM:
      return DOS_ENOMEM;
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return DOS_EACCES;
    case EMFILE:
    case ENFILE:
      return DOS_EMFILE;
    default:
      return DOS_EINVAL;
  }
}

// Follows symbolic links and rejects directories. Execute permission is not looked at, so a file
// without it is still found and the start then fails with DOS_EACCES.
bool is_file(const std::string& host) {
  struct stat status {};
  return stat(host.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A colon counts too, so a name with only a drive, such as C:PROG, is never searched for along
// PATH.
bool names_a_place(std::string_view program) {
  return program.find_first_of("\\/:") != std::string_view::npos;
}

// The host file of a program: as named when it names a directory, else in the current
// directory and then along PATH. Empty when it is nowhere.
std::string find_program(std::string_view program) {
  if (program.empty()) return {};
  if (names_a_place(program)) {
    std::string host = host_path(program);
    return is_file(host) ? host : std::string{};
  }
  std::string here = host_path(program);
  if (is_file(here)) return here;
  for (const std::string& directory : dos_path_entries()) {
    std::string host = host_path(directory + "\\" + std::string(program));
    if (is_file(host)) return host;
  }
  return {};
}

// The pointers borrow the strings of argv, which must stay alive and unchanged until the program
// is started. The closing null marks the end of the list for execv and posix_spawn.
std::vector<char*> argument_pointers(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::string trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Changes ASCII letters only, whatever the locale.
std::string upper_case(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

// The Hercules driver, with or without its output sent to NUL.
bool is_hercules_driver(const std::string& command) {
  // Blanks are dropped before comparing, so "msherc > nul" becomes MSHERC>NUL and matches. With
  // any argument the line no longer matches and goes to the shell.
  std::string words;
  for (char c : upper_case(command)) {
    if (c != ' ' && c != '\t') words += c;
  }
  return words == "MSHERC" || words == "MSHERC>NUL" || words == "MSHERC.COM>NUL" ||
         words == "MSHERC.COM";
}

// NUL is the DOS bit bucket; the host calls it /dev/null.
std::string host_command(std::string command) {
  // Each > is tried in turn, so "dir >> nul" is caught at its second one and becomes "dir >>
  // /dev/null". A longer name such as NULLS is left alone.
  for (size_t at = 0; (at = command.find('>', at)) != std::string::npos; ++at) {
    size_t word = command.find_first_not_of(' ', at + 1);
    if (word == std::string::npos) break;
    std::string rest = upper_case(command.substr(word, 3));
    bool ends = word + 3 == command.size() || command[word + 3] == ' ';
    if (rest == "NUL" && ends) command.replace(word, 3, "/dev/null");
  }
  return command;
}

}  // namespace

std::vector<std::string> dos_path_entries() {
  std::vector<std::string> entries{dos_program_directory()};
  const char* path = std::getenv("PATH");
  if (path == nullptr) return entries;
  std::string_view rest = path;
  while (!rest.empty()) {
    size_t cut = rest.find(':');
    std::string_view entry = rest.substr(0, cut);
    if (!entry.empty() && entry[0] == '/') {
      std::string dos = "Z:";
      for (char c : entry) dos += c == '/' ? '\\' : c;
      entries.push_back(dos);
    }
    // Needed to end the loop: npos + 1 wraps to 0, so the last entry would never be removed.
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return entries;
}

std::string dos_path_variable() {
  std::vector<std::string> entries = dos_path_entries();
  std::string value;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) value += ';';
    value += entries[i];
  }
  return value;
}

// The views need not end in a null, which setenv requires, hence the string copies. An existing
// value is overwritten.
void dos_set_environment(std::string_view name, std::string_view value) {
  setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

int dos_exec(std::string_view program, const std::vector<std::string>& argv) {
  std::string host = find_program(program);
  if (host.empty()) return DOS_ENOENT;
  std::vector<char*> arguments = argument_pointers(argv);
  std::fflush(nullptr);
  execv(host.c_str(), arguments.data());
  return dos_error_for(errno);
}

SpawnResult dos_spawn(std::string_view program, const std::vector<std::string>& argv) {
  std::string host = find_program(program);
  if (host.empty()) return {DOS_ENOENT, 0};
  std::vector<char*> arguments = argument_pointers(argv);
  std::fflush(nullptr);
  pid_t child = 0;
  int error = posix_spawn(&child, host.c_str(), nullptr, nullptr, arguments.data(), environ);
  if (error != 0) return {dos_error_for(error), 0};
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means wait again. On any
  // other failure the program did start, but its exit code is unknown and reads as -1.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {DOS_OK, -1};
  }
  // A child killed by a signal reports 128 plus its number, as shells do: signal 9 gives 137.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {DOS_OK, code};
}

int dos_system(std::string_view command) {
  std::string line = trimmed(command);
  if (is_hercules_driver(line)) return 0;  // the Hercules mode needs no driver here
  if (line.empty()) return 0;
  std::string host = host_command(line);
  const char* arguments[] = {"sh", "-c", host.c_str(), nullptr};
  std::fflush(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) !=
      0) {
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Unlike dos_spawn, a shell ended by a signal counts as a failure here.
  if (!WIFEXITED(status)) return -1;
  int code = WEXITSTATUS(status);
  // The shell exits with 127 when it cannot find the command; a command that itself returns 127
  // also reads as -1.
  return code == 127 ? -1 : code;
}
