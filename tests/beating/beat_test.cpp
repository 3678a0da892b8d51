// A short seeded beating of the editor in each look; scripts/beat runs the long one.
#include <gtest/gtest.h>

#include "tests/beating/beat.h"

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

}  // namespace
