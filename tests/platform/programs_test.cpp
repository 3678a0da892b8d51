// Starting programs: where they are found, the error numbers of a failed start, the shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/programs.h"
#include "tests/platform/start_directory.h"
#include "tests/support/process_helpers.h"

namespace fs = std::filesystem;

namespace {

struct Programs : StartDirectoryTest {
  std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";

  void TearDown() override {
    setenv("PATH", saved_path.c_str(), 1);
    StartDirectoryTest::TearDown();
  }
  // A program that ends with the given code.
  void program(const std::string& path, int code, bool executable = true) const {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\nexit " << code << "\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
  }
};

TEST_F(Programs, TheCurrentDirectoryComesBeforePath) {
  program(start + "/bin/TOOL.PGM", 4);
  setenv("PATH", (start + "/bin:/usr/bin:/bin").c_str(), 1);
  EXPECT_EQ(dos_spawn("TOOL.PGM", {"TOOL"}).exit_code, 4);  // along PATH
  EXPECT_EQ(dos_spawn("tool.pgm", {"TOOL"}).exit_code, 4);  // without regard to case
  program(start + "/Tool.pgm", 5);
  SpawnResult here = dos_spawn("TOOL.PGM", {"TOOL"});
  EXPECT_EQ(here.error, DOS_OK);
  EXPECT_EQ(here.exit_code, 5);
  // The full path reaches the script in bin, so its 4 comes back although the current directory
  // holds one too.
  EXPECT_EQ(dos_spawn("C:\\BIN\\TOOL.PGM", {"TOOL"}).exit_code, 4);
}

TEST_F(Programs, PathReadsAsTheProgramDirectoryThenTheHostEntries) {
  setenv("PATH", "/usr/local/bin:/usr/bin:relative", 1);
  // The relative entry has no place in the result.
  EXPECT_EQ(dos_path_variable(), "D:\\;Z:\\usr\\local\\bin;Z:\\usr\\bin");
}

TEST_F(Programs, AFailedStartGivesTheRunTimesErrorNumber) {
  program(start + "/NOTEXEC.PGM", 0, false);
  // The literal is split because a hex escape swallows every hex digit after it, and E is one.
  std::ofstream(start + "/GARBAGE.PGM") << "\x7f"
                                           "ELF but not really";
  fs::permissions(start + "/GARBAGE.PGM", fs::perms::owner_all);
  fs::create_directory(start + "/DIR.PGM");
  struct Case {
    const char* program;
    int error;
  };
  const Case cases[] = {
      {"MISSING.PGM", DOS_ENOENT}, {"DIR.PGM", DOS_ENOENT},
      {"Q:\\X.PGM", DOS_ENOENT},   {"", DOS_ENOENT},
      {"NOTEXEC.PGM", DOS_EACCES}, {"GARBAGE.PGM", DOS_ENOEXEC},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_spawn(c.program, {"X"}).error, c.error) << c.program;
    // dos_exec runs in the test process itself, so the names given to it must fail and return.
    if (c.error != DOS_ENOEXEC) {
      EXPECT_EQ(dos_exec(c.program, {"X"}), c.error) << c.program;
    }
  }
  program(start + "/OK.PGM", 0);
  std::string huge(200000, 'a');  // longer than the host lets one argument be
  EXPECT_EQ(dos_spawn("OK.PGM", {"OK", huge}).error, DOS_E2BIG);
}

TEST_F(Programs, TheHerculesDriverSucceedsAndDoesNothing) {
  for (const char* command : {"MSHERC > NUL", "msherc >nul", "  MSHERC  ", "MSHERC.COM > NUL"}) {
    EXPECT_EQ(dos_system(command), 0) << command;
  }
  EXPECT_TRUE(fs::is_empty(start));
}

TEST_F(Programs, OtherCommandsRunThroughTheShell) {
  EXPECT_EQ(dos_system("exit 3"), 3);
  EXPECT_EQ(dos_system("echo hidden > NUL"), 0);
  EXPECT_FALSE(fs::exists(start + "/NUL"));
  EXPECT_EQ(dos_system("echo kept > OUT.TXT"), 0);
  EXPECT_EQ(read_text_file(start + "/OUT.TXT"), "kept\n");
  // A shell reports an unknown command as 127; dos_system turns that into -1.
  EXPECT_EQ(dos_system("no-such-command-anywhere 2>/dev/null"), -1);
}

}  // namespace
