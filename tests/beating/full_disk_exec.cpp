// Runs a program as on a disk that fills: with SIGXFSZ ignored, a write past the file size limit
// (set by the test on the running process) fails with EFBIG as a full disk fails with ENOSPC,
// instead of ending the program.
//
//   full_disk_exec PROGRAM [ARGS...]
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
  execv(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
