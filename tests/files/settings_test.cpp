// MVVIDEO.INI: what a missing, short or damaged file reads as, and that a failed write keeps the
// old file.
#include <gtest/gtest.h>

#include "core/files/video_settings.h"
#include "tests/files/scratch.h"

TEST(VideoSettings, ReadsTheThreeItemsAndDefaultsWhatIsMissing) {
  struct Case {
    const char* content;  // nullptr: no file
    int mode;
    double aspect;
    int mouse;
  };
  const Case cases[] = {
      {nullptr, 6, 1.37, 0},
      {"18 1.370000E+00 1\r\n", 18, 1.37, 1},
      {"16 2.5 0", 16, 2.5, 0},
      {"  8\n", 8, 1.37, 0},    // only the mode
      {"18 0 1", 18, 1.37, 1},  // an aspect of 0 would divide by zero
      {"18 -1.2 1", 18, 1.37, 1},
      {"18 nan 1", 18, 1.37, 1},
      {"18 inf 1", 18, 1.37, 1},
      {"18 1e999 1", 18, 1.37, 1},
      {"junk", 6, 1.37, 0},
      {"15 x 1", 15, 1.37, 0},  // reading stops at the bad item
      // A mode that is no graphics mode (a text mode, or one held to 16 bits) reads as no file.
      {"3 2.5 1", 6, 1.37, 0},
      {"7 2.5 1", 6, 1.37, 0},
      {"-1 2.5 1", 6, 1.37, 0},
      {"99999999999999999999 1.5 1", 6, 1.37, 0},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    if (c.content != nullptr) scratch.write("MVVIDEO.INI", c.content);
    VideoSettings settings = read_video_settings(scratch.dos());
    EXPECT_EQ(settings.video_mode, c.mode) << (c.content ? c.content : "(none)");
    EXPECT_DOUBLE_EQ(settings.aspect, c.aspect) << (c.content ? c.content : "(none)");
    EXPECT_EQ(settings.mouse_enabled, c.mouse) << (c.content ? c.content : "(none)");
  }
}

TEST(VideoSettings, WritesTheModeWithAspect137InTextMode) {
  ScratchDirectory scratch;
  ASSERT_TRUE(
      write_video_settings(scratch.dos(), {.video_mode = 16, .aspect = 2.0, .mouse_enabled = 1}));
  EXPECT_EQ(scratch.read("MVVIDEO.INI"), "16 1.370000E+00 1\r\n");
  VideoSettings back = read_video_settings(scratch.dos());
  EXPECT_EQ(back.video_mode, 16);
  EXPECT_EQ(back.mouse_enabled, 1);
}

TEST(VideoSettings, FailedWriteLeavesTheOldFile) {
  ScratchDirectory scratch;
  scratch.write("MVVIDEO.INI", "18 1.370000E+00 1\r\n");
  bool written = true;
  {
    FullDisk full;
    written = write_video_settings(scratch.dos(), {.video_mode = 6});
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(scratch.read("MVVIDEO.INI"), "18 1.370000E+00 1\r\n");
  int files = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(scratch.host)) ++files;
  EXPECT_EQ(files, 1);  // no temporary left behind
}

TEST(VideoSettings, UnwritableDirectoryFails) {
  ScratchDirectory scratch;
  EXPECT_FALSE(write_video_settings(scratch.dos("missing"), {}));
}
