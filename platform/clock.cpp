// The clock: calendar time, a monotonic clock and sleeping.
#include "platform/clock.h"

#include <time.h>
#include <cerrno>

std::time_t clock_seconds() { return std::time(nullptr); }

double clock_monotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void sleep_milliseconds(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // A signal (ctrl-break) cuts the sleep short; the rest is slept all the same.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

std::tm local_time_now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}
