// Replays every kept case: each file in cases/<entry>/ through the entry of its folder. A case
// that crashes ends this program under the signal, and the test fails; a folder naming no entry
// fails too, so that a renamed entry cannot leave its cases unread.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_entries.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CASES_DIRECTORY\n", argv[0]);
    return 2;
  }
  std::filesystem::path cases = std::filesystem::absolute(argv[1]);
  enter_fuzz_directory();
  int replayed = 0;
  int unknown = 0;
  std::error_code error;
  for (const auto& folder : std::filesystem::directory_iterator(cases, error)) {
    if (!folder.is_directory()) continue;
    const FuzzEntry* entry = find_fuzz_entry(folder.path().filename().string());
    if (entry == nullptr) {
      std::fprintf(stderr, "no entry for cases in %s\n", folder.path().c_str());
      ++unknown;
      continue;
    }
    for (const auto& file : std::filesystem::directory_iterator(folder.path(), error)) {
      std::ifstream in(file.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      std::printf("%s %s\n", entry->name, file.path().filename().c_str());
      std::fflush(stdout);
      entry->run(bytes);
      ++replayed;
    }
  }
  if (error) {
    std::fprintf(stderr, "cannot read %s: %s\n", cases.c_str(), error.message().c_str());
    return 1;
  }
  std::printf("%d cases replayed\n", replayed);
  return unknown == 0 ? 0 : 1;
}
