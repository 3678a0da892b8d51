// A short seeded beating of the editor in each look; scripts/beat runs the long one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/beating/beat.h"
#include "tests/driver/pc.h"

namespace {

struct Round {
  int mode;
  uint64_t seed;
};

class EditorBeating : public testing::TestWithParam<Round> {};

TEST_P(EditorBeating, RandomKeysAndClicksNeverCrashHangOrSpoilTheWorkFile) {
  const BeatOptions options{
      .seed = GetParam().seed, .events = 2000, .mode = GetParam().mode, .most_findings = 1};
  const BeatReport report = beat_editor(options);
  EXPECT_TRUE(report.findings.empty()) << describe_findings(options, report);
  EXPECT_EQ(report.events_sent, options.events);
}

// The 3-D look, and the BIOS look in black and white and in mono EGA.
INSTANTIATE_TEST_SUITE_P(Looks, EditorBeating,
                         testing::Values(Round{18, 1}, Round{18, 2}, Round{6, 3}, Round{15, 4}),
                         [](const testing::TestParamInfo<Round>& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

// A program rewritten in place, as a build that has written only its first blocks leaves it.
void half_write(const std::string& path) { std::filesystem::resize_file(path, 65536); }

// Six editors once died together in a long beating while a build relinked the programs they ran
// from. The beating now runs its own copy of the home folder, which such a build cannot reach.
TEST(EditorBeating, ABuildThatRewritesTheProgramsMeanwhileCannotReachTheBeating) {
  FrozenHome build;  // stands for the build's own home folder
  freeze_home(build);
  ASSERT_FALSE(build.path.empty());
  const BeatOptions options{.seed = 101000, .events = 300, .mode = 18, .most_findings = 1};
  {
    FrozenHome frozen;
    freeze_home(frozen);
    ASSERT_FALSE(frozen.path.empty());
    half_write(build.path + "/GRAPH.PGM");
    half_write(build.path + "/MVIMAGE.PGM");
    const BeatReport report = beat_editor(options);
    EXPECT_TRUE(report.findings.empty()) << describe_findings(options, report);
    EXPECT_EQ(report.events_sent, options.events);
  }
  // Run from the rewritten programs themselves, the same beating fails at once.
  ASSERT_EQ(pc_home_directory(), build.path);
  EXPECT_FALSE(beat_editor(options).findings.empty());
}

}  // namespace
