// A save replaces the old file only once the new one is whole; whatever fails leaves the old file
// and no temporary beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/display/display_io.h"
#include "core/files/safe_write.h"

namespace fs = std::filesystem;

namespace {

struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "safe-write-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { fs::remove_all(path); }
  // The DOS name of a file in the folder, through the host's root on Z:.
  std::string dos_name(const std::string& name) const {
    std::string dos = "Z:" + (path / name).string();
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    return dos;
  }
  std::string read(const std::string& name) const {
    std::ifstream file(path / name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }
  size_t entries() const {
    return std::distance(fs::directory_iterator(path), fs::directory_iterator());
  }
};

}  // namespace

TEST(SafeWrite, WritesANewFileAndReplacesAnOldOne) {
  ScratchFolder folder;
  ASSERT_TRUE(safe_write_file(folder.dos_name("A.DCF"), std::string("one\0two", 7)));
  EXPECT_EQ(folder.read("A.DCF"), std::string("one\0two", 7));
  ASSERT_TRUE(safe_write_file(folder.dos_name("A.DCF"), "new"));
  EXPECT_EQ(folder.read("A.DCF"), "new");
  ASSERT_TRUE(safe_write_file(folder.dos_name("B.INI"), "a\nb\n", true));
  EXPECT_EQ(folder.read("B.INI"), "a\r\nb\r\n");
  EXPECT_EQ(folder.entries(), 2u);  // no temporary left
}

TEST(SafeWrite, AnUncommittedWriteLeavesTheOldFile) {
  ScratchFolder folder;
  ASSERT_TRUE(safe_write_file(folder.dos_name("A.DCF"), "old"));
  {
    SafeFile safe = safe_open(folder.dos_name("A.DCF"));
    ASSERT_NE(safe.file, nullptr);
    std::fputs("half of the new", safe.file.get());
  }  // given up: say, a write failed on the way
  EXPECT_EQ(folder.read("A.DCF"), "old");
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(SafeWrite, AFailedWriteReportsAndLeavesTheOldFile) {
  ScratchFolder folder;
  ASSERT_TRUE(safe_write_file(folder.dos_name("A.DCF"), "old"));
  {
    SafeFile safe = safe_open(folder.dos_name("A.DCF"));
    ASSERT_NE(safe.file, nullptr);
    // The temporary's stream fails, as on a full disk.
    std::FILE* broken = std::freopen("/dev/full", "wb", safe.file.get());
    ASSERT_NE(broken, nullptr);
    std::fputs("more than the disk takes", broken);
    EXPECT_FALSE(safe_commit(safe));
  }
  EXPECT_EQ(folder.read("A.DCF"), "old");
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(SafeWrite, ADirectoryThatIsNotThereFails) {
  ScratchFolder folder;
  EXPECT_FALSE(safe_write_file(folder.dos_name("NOWHERE\\A.DCF"), "x"));
  EXPECT_EQ(folder.entries(), 0u);
}

TEST(SafeWrite, DisplaysSavedAndLoadedByName) {
  ScratchFolder folder;
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  display.objects.resize(2);
  ASSERT_TRUE(write_display_file(folder.dos_name("PAGE.DCF"), display));
  DisplayReadResult read = read_display_file(folder.dos_name("page.dcf"));  // any case
  EXPECT_EQ(read.status, DISPLAY_READ_OK);
  EXPECT_EQ(read.display.objects.size(), 2u);
  EXPECT_EQ(read_display_file(folder.dos_name("GONE.DCF")).status, DISPLAY_NOT_OPENED);
}
