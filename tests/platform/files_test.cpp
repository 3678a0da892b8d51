// DOS names on the host: drives, case, long names, text mode, find-first/next and bad names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/dos_files.h"
#include "tests/platform/start_directory.h"
#include "tests/support/process_helpers.h"

namespace fs = std::filesystem;

namespace {

// A fixture over a host directory, start, which C: stands for in these tests. Its helpers put
// files there with the host's own calls, so the spelling on disk does not depend on the functions
// under test.
struct DosFiles : StartDirectoryTest {
  // The name uses host slashes, and the directories above it are made as needed, as for
  // SUBDIR/INNER.DAT. Binary mode stores CR, LF and 0x1A bytes exactly as given; a file already
  // there under the same spelling is replaced.
  void make(const std::string& name, const std::string& contents = "x") const {
    fs::create_directories(fs::path(start + "/" + name).parent_path());
    std::ofstream(start + "/" + name, std::ios::binary) << contents;
  }
  // Follows find-first with find-next until no entry comes back. The set makes the order of the
  // entries irrelevant, but it also merges repeats, so a name reported twice would not show.
  std::set<std::string> found(const std::string& pattern, unsigned attributes) const {
    std::set<std::string> names;
    DosFind find;
    for (auto entry = dos_find_first(pattern, attributes, find); entry;
         entry = dos_find_next(find)) {
      names.insert(entry->name);
    }
    return names;
  }
};

TEST_F(DosFiles, LookupIgnoresCaseButAnExactMatchComesFirst) {
  make("Data.dat", "mixed");
  EXPECT_EQ(dos_read_file("DATA.DAT"), "mixed");
  EXPECT_EQ(dos_read_file("data.DAT"), "mixed");
  // From here two files differ only in case, which needs a host file system that tells case apart.
  make("DATA.DAT", "upper");
  EXPECT_EQ(dos_read_file("DATA.DAT"), "upper");
  EXPECT_EQ(dos_read_file("Data.dat"), "mixed");
  // Neither file matches exactly, so byte order decides: the A of DATA (65) sorts before the a of
  // Data (97). No directory sub is made here; the two dots cancel it by name.
  EXPECT_EQ(host_path("sub\\..\\dAtA.dAt"), start + "/DATA.DAT");  // first in name order
}

TEST_F(DosFiles, NewFilesTakeTheNameAsGiven) {
  ASSERT_TRUE(dos_write_file("NewFile.Txt", "hello"));
  EXPECT_TRUE(fs::exists(start + "/NewFile.Txt"));
  EXPECT_TRUE(dos_file_exists("NEWFILE.TXT"));
  // Writing again under another case replaces the same file instead of making a second one.
  ASSERT_TRUE(dos_write_file("NEWFILE.TXT", "again"));
  // The count covers the whole start directory, so it must be empty when the test begins.
  EXPECT_EQ(std::distance(fs::directory_iterator(start), fs::directory_iterator{}), 1);
  EXPECT_EQ(read_text_file(start + "/NewFile.Txt"), "again");
}

TEST_F(DosFiles, LongNamesAreNeverCutToEightCharacters) {
  make("LONGFILE.DAT", "short");
  // Cut to eight characters, the name would become LONGFILE.DAT, which exists, and the answer
  // would be true.
  EXPECT_FALSE(dos_file_exists("LONGFILENAME.DAT"));
  EXPECT_EQ(dos_read_file("LONGFILENAME.DAT"), std::nullopt);
  make("LongFileName.dat", "long");
  EXPECT_EQ(dos_read_file("LONGFILENAME.DAT"), "long");
}

TEST_F(DosFiles, ANameEndingInADotHasAnEmptyExtension) {
  make("NOEXT", "plain");
  EXPECT_EQ(dos_read_file("noext."), "plain");
  ASSERT_TRUE(dos_write_file("NEW.", "new"));
  EXPECT_TRUE(fs::exists(start + "/NEW"));
}

TEST_F(DosFiles, TextModeWritesCrLfAndReadsItBack) {
  ASSERT_TRUE(dos_write_file("T.TXT", "a\nb\n", true));
  // The four characters written become six bytes, since each line feed gains a carriage return.
  // The binary read below shows the same six.
  EXPECT_EQ(read_text_file(start + "/T.TXT"), "a\r\nb\r\n");
  EXPECT_EQ(dos_read_file("T.TXT", true), "a\nb\n");
  EXPECT_EQ(dos_read_file("T.TXT", false), "a\r\nb\r\n");
  // The literal is split because the a of "after" is a hex digit and would otherwise join the \x1A
  // escape. In text mode that byte ends the file, while a lone carriage return is kept.
  make("Z.TXT",
       "kept\r\nlone\rcr\x1A"
       "after the end");
  EXPECT_EQ(dos_read_file("Z.TXT", true), "kept\nlone\rcr");
}

TEST_F(DosFiles, DrivesStandForTheirDirectories) {
  EXPECT_EQ(host_path("C:\\X.DAT"), start + "/X.DAT");
  EXPECT_EQ(host_path("\\X.DAT"), start + "/X.DAT");
  EXPECT_EQ(host_path("Z:\\tmp"), "/tmp");
  EXPECT_EQ(host_path("z:/TMP"), "/tmp");
  // The link names the running test program, so D: is expected to be the directory that program
  // lies in.
  std::string program_directory = fs::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(host_path("D:\\"), program_directory);
  EXPECT_EQ(host_path("C:\\..\\..\\X"), start + "/X");  // never above a drive's root
  EXPECT_EQ(dos_program_directory(), "D:\\");
  // An empty name, an unknown drive, a colon inside a name and a digit as a drive. Each gives an
  // empty host path, and opening and writing must refuse it too.
  for (const char* bad : {"", "Q:FOO", "C:\\a:b", "1:"}) {
    EXPECT_EQ(host_path(bad), "") << bad;
    EXPECT_EQ(dos_open(bad, "rb"), nullptr) << bad;
    EXPECT_FALSE(dos_write_file(bad, "x")) << bad;
  }
  // The length of 3 keeps the zero byte in the view. Without it the view would end after A, which
  // is a valid name.
  EXPECT_EQ(host_path(std::string_view("A\0B", 3)), "");
}

TEST_F(DosFiles, ChangingDirectoryMovesRelativeNames) {
  fs::create_directory(start + "/Sub");
  EXPECT_EQ(dos_current_directory(), "C:\\");
  ASSERT_TRUE(dos_change_directory("SUB"));
  // The directory is reported as it is spelled on disk, not as it was typed.
  EXPECT_EQ(dos_current_directory(), "C:\\Sub");
  ASSERT_TRUE(dos_write_file("IN.TXT", "inside"));
  EXPECT_TRUE(fs::exists(start + "/Sub/IN.TXT"));
  EXPECT_EQ(dos_read_file("C:\\SUB\\in.txt"), "inside");
  EXPECT_EQ(dos_read_file("..\\SUB\\IN.TXT"), "inside");
  // A missing directory and a plain file are both refused, and the current directory stays as it
  // was.
  EXPECT_FALSE(dos_change_directory("C:\\MISSING"));
  EXPECT_FALSE(dos_change_directory("IN.TXT"));
  EXPECT_EQ(dos_current_directory(), "C:\\Sub");
  ASSERT_TRUE(dos_change_directory("C:\\"));
  EXPECT_EQ(dos_current_directory(), "C:\\");
  ASSERT_TRUE(dos_change_directory("Z:\\tmp"));
  EXPECT_EQ(dos_current_directory(), "Z:\\tmp");
}

TEST_F(DosFiles, FindFirstAndNextMatchWildCardsWithoutCase) {
  make("A.DAT");
  make("b.dat");
  make("C.TXT");
  make("NOEXT");
  make(".hidden");
  make("SUBDIR/INNER.DAT");
  EXPECT_EQ(found("*.DAT", DOS_ATTR_NORMAL), (std::set<std::string>{"A.DAT", "b.dat"}));
  // The pattern also takes names without a dot, such as NOEXT. With normal attributes the
  // directory and the dot file stay out.
  EXPECT_EQ(found("*.*", DOS_ATTR_NORMAL),
            (std::set<std::string>{"A.DAT", "b.dat", "C.TXT", "NOEXT"}));
  EXPECT_EQ(found("NOEXT.*", DOS_ATTR_NORMAL), (std::set<std::string>{"NOEXT"}));
  EXPECT_EQ(found("*.", DOS_ATTR_NORMAL), (std::set<std::string>{"NOEXT"}));
  EXPECT_EQ(found("?.DAT", DOS_ATTR_NORMAL), (std::set<std::string>{"A.DAT", "b.dat"}));
  // Only one name is counted because asking for directories adds them to the ordinary files, as
  // the SUBDIR search below shows.
  EXPECT_EQ(found("*.*", DOS_ATTR_DIRECTORY).count("SUBDIR"), 1u);
  EXPECT_EQ(found("*.*", DOS_ATTR_DIRECTORY).count(".."), 0u);  // the root has none
  EXPECT_EQ(found("*.*", DOS_ATTR_HIDDEN).count(".hidden"), 1u);
  EXPECT_EQ(found("subdir\\*.dat", DOS_ATTR_NORMAL), (std::set<std::string>{"INNER.DAT"}));
  EXPECT_EQ(found("SUBDIR\\*.*", DOS_ATTR_DIRECTORY),
            (std::set<std::string>{".", "..", "INNER.DAT"}));
  EXPECT_TRUE(found("MISSING\\*.*", DOS_ATTR_NORMAL).empty());
  DosFind find;
  auto first = dos_find_first("C.TXT", DOS_ATTR_NORMAL, find);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, 1);
  EXPECT_EQ(first->attributes & DOS_ATTR_DIRECTORY, 0u);
  // The DosFind carries the search from call to call; C.TXT matches once, so the next call finds
  // nothing.
  EXPECT_FALSE(dos_find_next(find));
}

TEST_F(DosFiles, RenameAndRemoveKeepWhatTheyMustNotTouch) {
  make("OLD.DAT", "old");
  make("TAKEN.DAT", "taken");
  EXPECT_FALSE(dos_rename("OLD.DAT", "taken.dat"));  // DOS never renames onto a file
  EXPECT_EQ(read_text_file(start + "/TAKEN.DAT"), "taken");
  ASSERT_TRUE(dos_rename("old.dat", "NEW.DAT"));
  EXPECT_EQ(read_text_file(start + "/NEW.DAT"), "old");
  EXPECT_TRUE(dos_remove("new.dat"));
  EXPECT_FALSE(dos_remove("NEW.DAT"));
  fs::create_directory(start + "/DIR");
  EXPECT_FALSE(dos_remove("DIR"));
  EXPECT_EQ(dos_open("DIR", "rb"), nullptr);
  // Checked directly after the open, before another call can change errno.
  EXPECT_EQ(errno, EISDIR);
}

TEST_F(DosFiles, AFailedWriteIsReported) {
  fs::create_directory(start + "/LOCKED");
  // Without write permission the owner can list and enter the directory but cannot create a file
  // in it.
  fs::permissions(start + "/LOCKED", fs::perms::owner_read | fs::perms::owner_exec);
  bool root = geteuid() == 0;  // root writes anywhere; the full device still refuses
  if (!root) {
    EXPECT_FALSE(dos_write_file("LOCKED\\X.DAT", "x"));
  }
  // The check above is an EXPECT, so even when it fails control reaches this line and the owner
  // can write again.
  fs::permissions(start + "/LOCKED", fs::perms::owner_all);
  if (access("/dev/full", W_OK) == 0) {
    // Linux lets this device be opened but fails writes to it for lack of space. With buffered
    // output one byte may meet that error only at the flush or close, so the result has to cover
    // those as well.
    EXPECT_FALSE(dos_write_file("Z:\\dev\\full", "x"));
  }
}

TEST_F(DosFiles, WorksBelowALongPathWithBlanksAndLowerCase) {
  std::string name = "a directory with blanks and lower case";
  std::string deep = start;
  // Leave room for a last component of at least one character, whatever the start's length.
  while (deep.size() + name.size() + 1 <= 198) deep += "/" + name;
  // Fills the path to exactly 200. From a start of 30 characters, four rounds of 39 give 186; a
  // slash and 200 - 186 - 1 = 13 letters make up the rest.
  deep += "/" + std::string(200 - deep.size() - 1, 'x');
  ASSERT_EQ(deep.size(), 200u);
  fs::create_directories(deep);
  ASSERT_EQ(chdir(deep.c_str()), 0);
  // The working directory and this variable change together, so C: now stands for the deep
  // directory, as the checks below expect.
  setenv("MERIDOVA_START_DIRECTORY", deep.c_str(), 1);
  ASSERT_TRUE(dos_write_file("Result.Dat", "1 2\n", true));
  EXPECT_EQ(dos_read_file("RESULT.DAT", true), "1 2\n");
  EXPECT_EQ(dos_current_directory(), "C:\\");
  EXPECT_EQ(host_path("C:\\RESULT.DAT"), deep + "/Result.Dat");
  EXPECT_EQ(found("*.DAT", DOS_ATTR_NORMAL), (std::set<std::string>{"Result.Dat"}));
}

}  // namespace
