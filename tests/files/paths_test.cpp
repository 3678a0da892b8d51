// File names completed and split as the programs need them, and the home-directory search.
#include <gtest/gtest.h>

#include "core/files/home_directory.h"
#include "core/files/integers.h"
#include "core/files/paths.h"
#include "tests/files/scratch.h"

// Each row is completed part by part: a drive, directory or extension that the name already has is
// kept, and only a part it lacks comes from the defaults.
TEST(Paths, NamesAreCompletedFromTheDefaults) {
  struct Case {
    const char* name;
    const char* directory;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"FOO", "C:\\DATA", "DAT", "C:\\DATA\\FOO.DAT"},
      {"A:FOO", "C:\\DATA", "DAT", "A:\\DATA\\FOO.DAT"},      // own drive, default directory
      {"\\X\\FOO", "C:\\DATA", "DAT", "C:\\X\\FOO.DAT"},      // own directory, default drive
      {"FOO.", "C:\\DATA", "DAT", "C:\\DATA\\FOO."},          // an empty extension stays
      {"FOO.TXT", "C:\\DATA\\", "DAT", "C:\\DATA\\FOO.TXT"},  // no second backslash
      {"FOO", "C:\\", "INI", "C:\\FOO.INI"},
      {"FOO", "", "DAT", "FOO.DAT"},  // the current directory
      {"*", "D:\\", "FON", "D:\\*.FON"},
      {"LONGBASENAME", "C:\\", "DAT", "C:\\LONGBASENAME.DAT"},  // never cut to 8
      {"FOO", "C:\\DATA", "", "C:\\DATA\\FOO"},
  };
  // EXPECT lets the remaining rows run after a failure. FOO is the name in four rows, so the
  // expected path tells those apart.
  for (const Case& c : cases) {
    EXPECT_EQ(build_file_path(c.name, c.directory, c.extension), c.expected) << c.name;
  }
}

// The delimiters stay with their parts, so joining the four strings gives the path back. The dot
// in SUB.DIR must not be taken for the start of the extension.
TEST(Paths, SplitIntoDriveDirectoryBaseAndExtension) {
  PathParts parts = split_path("C:\\SUB.DIR\\NAME.EXT");
  EXPECT_EQ(parts.drive, "C:");
  EXPECT_EQ(parts.directory, "\\SUB.DIR\\");
  EXPECT_EQ(parts.base, "NAME");
  EXPECT_EQ(parts.extension, ".EXT");

  PathParts empty = split_path("");
  EXPECT_TRUE(empty.drive.empty() && empty.directory.empty() && empty.base.empty() &&
              empty.extension.empty());

  // The last component counts as a directory here, not as a base name, and gets its closing
  // backslash.
  PathParts directory = split_directory_path("D:\\PROGRAMS");
  EXPECT_EQ(directory.drive, "D:");
  EXPECT_EQ(directory.directory, "\\PROGRAMS\\");
  EXPECT_TRUE(directory.base.empty() && directory.extension.empty());
}

TEST(Integers, ModuloAndCharacterCodes) {
  // In C++ -1 % 4 is -1, so 4 is added to give 3; -8 % 4 is already 0 and must not become 4. A
  // divisor of 0 gives 0, where a plain % would be undefined.
  EXPECT_EQ(positive_modulo(-1, 4), 3);
  EXPECT_EQ(positive_modulo(5, 0), 0);
  EXPECT_EQ(positive_modulo(9, 4), 1);
  EXPECT_EQ(positive_modulo(-8, 4), 0);
  // A negative character code is moved up by 256: -56 + 256 = 200.
  EXPECT_EQ(char_to_unsigned(-56), 200);
  EXPECT_EQ(char_to_unsigned(65), 65);
}

// The order is current directory, program directory, then PATH; each step below takes away the
// winner of the step before.
TEST(HomeDirectory, FirstDirectoryHoldingTheSettingsWins) {
  ScratchDirectory scratch;
  scratch.write("here/MERIDOVA.INI", "x");
  scratch.write("own/MERIDOVA.INI", "x");
  scratch.write("onpath/meridova.ini", "x");  // lookup ignores case
  // Nothing is written into "empty", so it never matches, and the blank entry between the two
  // semicolons must not end the search before "onpath".
  HomeSearch search{scratch.dos("here"), scratch.dos("own"),
                    scratch.dos("empty") + ";;" + scratch.dos("onpath")};

  EXPECT_EQ(search_home_directory(search), scratch.dos("here"));

  search.current_directory = scratch.dos("empty");
  EXPECT_EQ(search_home_directory(search), scratch.dos("own") + "\\");  // own: with backslash

  search.program_directory.clear();  // as the message-line tool searches
  EXPECT_EQ(search_home_directory(search), scratch.dos("onpath"));  // as it stands in PATH
  EXPECT_EQ(build_file_path("MVVIDEO", *search_home_directory(search), "INI"),
            scratch.dos("onpath") + "\\MVVIDEO.INI");

  search.path_variable = scratch.dos("empty");
  EXPECT_EQ(search_home_directory(search), std::nullopt);
}

TEST(HomeDirectory, StoredDataDirectoryIsBounded) {
  ScratchDirectory scratch;
  std::string words(38, '\1');
  // The length 12 is given because the text has a NUL inside: 7 characters of path, the NUL, then
  // 4 of junk. The directory starts after 38 bytes.
  scratch.write("a/MERIDOVA.INI", words + std::string("C:\\DATA\0junk", 12));
  EXPECT_EQ(read_stored_data_directory(scratch.dos("a")), "C:\\DATA");

  scratch.write("b/MERIDOVA.INI", words + std::string(300, 'D'));  // no NUL before the end
  EXPECT_EQ(read_stored_data_directory(scratch.dos("b")), std::string(MAX_DIRECTORY_LENGTH, 'D'));

  scratch.write("c/MERIDOVA.INI", std::string(10, '\0'));  // ends inside the words
  EXPECT_EQ(read_stored_data_directory(scratch.dos("c")), "");

  // No file gives nullopt, unlike the file above that is too short and gives an empty name.
  EXPECT_EQ(read_stored_data_directory(scratch.dos("none")), std::nullopt);
}
