// The clock.
#pragma once

#include <ctime>

std::time_t clock_seconds();  // calendar time, whole seconds
double clock_monotonic();     // seconds since an arbitrary start
void sleep_milliseconds(int milliseconds);
std::tm local_time_now();
