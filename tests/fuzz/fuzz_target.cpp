// One fuzz target: the entry named by FUZZ_ENTRY_NAME, on every input the fuzzer makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_entries.h"

namespace {
const FuzzEntry* entry = nullptr;
}

// The fuzzer's own names for its two entry points.
extern "C" int LLVMFuzzerInitialize(int*, char***) {  // NOLINT(readability-identifier-naming)
  entry = find_fuzz_entry(FUZZ_ENTRY_NAME);
  if (entry == nullptr) std::abort();
  enter_fuzz_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data,  // NOLINT(readability-identifier-naming)
                                      size_t size) {
  entry->run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
