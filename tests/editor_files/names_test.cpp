// The directory list's names and the search patterns of the file-name prompts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/ui/pick_list.h"
#include "platform/dos_files.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory made current for the test, as C: is.
struct ScratchDirectory {
  // The default initialiser of before runs ahead of the constructor's body, so it holds the
  // directory that was current before the change below.
  fs::path path;
  fs::path before = fs::current_path();
  ScratchDirectory() {
    path = fs::temp_directory_path() / ("names_test_" + std::to_string(::getpid()));
    fs::create_directories(path);
    fs::current_path(path);
  }
  ~ScratchDirectory() {
    // The old directory is made current first, because a system may refuse to remove the one in
    // use.
    fs::current_path(before);
    fs::remove_all(path);
  }
  void touch(const std::string& name) const { std::ofstream(path / name) << "x"; }
};

TEST(SearchPattern, CompletesFromTheDirectoryAndExtension) {
  const struct {
    const char* name;
    const char* pattern;
  } cases[] = {
      {"FOO.DAT", "C:\\DATA\\*.DAT"},     {"", "C:\\DATA\\*.DAT"},
      {"s*", "C:\\DATA\\S*.DAT"},         {"FOO/C2", "C:\\DATA\\*.DAT"},
      {"D:\\X\\A?.LCF", "D:\\X\\A?.LCF"},
  };
  // Without a wildcard the name gives way to *, while S* is kept in capitals and completed; a
  // pattern with its own drive stands as it is.
  for (const auto& c : cases) {
    EXPECT_EQ(build_search_pattern(c.name, "C:\\DATA", "DAT"), c.pattern) << c.name;
  }
}

TEST(SearchPattern, NameCompletedFromTemplate) {
  EXPECT_EQ(complete_name_from_path("C:\\DATA\\*.DAT", "SINE"), "C:\\DATA\\SINE.DAT");
  EXPECT_EQ(complete_name_from_path("C:\\DATA\\*.DAT", "D:\\SINE.X"), "D:\\SINE.X");
}

TEST(DirectoryNames, FirstTwoHundredFiftyFoundAreListedSorted) {
  ScratchDirectory scratch;
  // 300 files exceed the limit of 250, and counting down keeps the order of creation from being
  // the sorted one.
  for (int i = 300; i > 0; --i) scratch.touch("F" + std::to_string(i) + ".DAT");
  scratch.touch("OTHER.TXT");
  const auto names = directory_base_names("*.DAT");
  ASSERT_EQ(names.size(), 250u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const std::string& name : names) EXPECT_EQ(name[0], 'F');
}

TEST(DirectoryNames, SameBaseNameTwiceAndLongNamesWhole) {
  ScratchDirectory scratch;
  scratch.touch("twin.dat");
  scratch.touch("TWIN.SCF");
  scratch.touch("averylongname.dat");
  scratch.touch("b.c.dat");
  // The directory's name matches *.* too, but only files may be listed.
  fs::create_directory(scratch.path / "SUB.DAT");
  const auto names = directory_base_names("*.*");
  // Only the last extension goes, so b.c.dat gives B.C, and twin.dat and TWIN.SCF both give TWIN.
  EXPECT_EQ(names, (std::vector<std::string>{"AVERYLONGNAME", "B.C", "TWIN", "TWIN"}));
}

}  // namespace
