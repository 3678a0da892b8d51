// Runs a program as on a disk that fills: with SIGXFSZ ignored, a write past the file size limit
// (set by the test on the running process, or here with -s before the program starts) fails with
// EFBIG as a full disk fails with ENOSPC, instead of ending the program. Both the limit and the
// ignored signal pass on to the programs it execs.
//
//   full_disk_exec [-s BYTES] PROGRAM [ARGS...]
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 3 && std::strcmp(argv[1], "-s") == 0) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::strtoull(argv[2], nullptr, 10);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      std::perror("setrlimit");
      return 2;
    }
    first = 3;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: %s [-s BYTES] PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
  execv(argv[first], argv + first);
  std::perror(argv[first]);
  return 127;
}
