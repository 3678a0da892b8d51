// The fuzzed readers: one entry point for each file the programs read, each taking any bytes at
// all. The fuzz targets call one entry each; the case replay calls them on every kept case, so a
// fault once found stays found.
//
// An entry point must never crash, overrun, leak or hang, whatever the bytes. Entries that read
// through the file layer write the bytes into the current directory first, so a caller stands
// in a scratch directory (enter_fuzz_directory) before the first call.
#pragma once

#include <span>
#include <string_view>

struct FuzzEntry {
  const char* name;  // also the folder of its kept cases
  void (*run)(std::string_view bytes);
};

// Every entry, in the order the stress script runs them.
std::span<const FuzzEntry> fuzz_entries();
const FuzzEntry* find_fuzz_entry(std::string_view name);

// Makes a scratch directory the current one and puts there what the entries expect beside the
// fuzzed file: the sample data files that fuzzed displays name. Removed at exit.
void enter_fuzz_directory();
