// Save under faults: the disk fills at each point of the writing, and the editor dies at each
// point of it. The user's file is always the old one or the new one, whole, and a failure is
// never shown as success.
//
// The file size limit of the running editor stands for the disk: lowered just before the Save,
// every write past it fails (full_disk_exec keeps the editor alive through it) or, with the
// limit's signal left as it is, ends the editor on the spot, as kill -9 would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "core/display/display_io.h"
#include "platform/keyboard.h"
#include "tests/editor/editor_pc.h"

namespace {

// A display large enough that its writing takes many writes: some hundred text objects.
DisplayFile large_display() {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  for (int i = 0; i < 400; ++i) {
    const int column = i % 20;
    const int row = i / 20;
    display.objects.push_back(
        sample_text(2000 + column * 1400, 2000 + row * 1000, "Line " + std::to_string(i)));
  }
  display.objects.push_back(sample_graph(15000, 12000, GRAPH_XY));
  return display;
}

const std::string OLD_BYTES = write_display(sample_display());
const std::string NEW_BYTES = write_display(large_display());

// Only the soft limits move: raising a hard limit again would need a privilege.
void set_soft_limit(const Pc& pc, decltype(RLIMIT_FSIZE) resource, rlim_t value) {
  rlimit limit{};
  ASSERT_EQ(prlimit(pc.program_pid(), resource, nullptr, &limit), 0);
  limit.rlim_cur = value;
  ASSERT_EQ(prlimit(pc.program_pid(), resource, &limit, nullptr), 0);
}

void limit_file_size(const Pc& pc, rlim_t bytes) {
  set_soft_limit(pc, RLIMIT_CORE, 0);  // a death by the limit leaves no core file
  set_soft_limit(pc, RLIMIT_FSIZE, bytes);
}

void lift_file_size_limit(const Pc& pc) { set_soft_limit(pc, RLIMIT_FSIZE, RLIM_INFINITY); }

// The editor with the new display loaded and SHOW.DCF holding the old one.
void start_with_large_display(Pc& pc, bool survives_full_disk) {
  if (survives_full_disk) {
    pc.start(FULL_DISK_EXEC, {pc_home_directory() + "/GRAPH.PGM", "/vga"});
  } else {
    start_editor(pc, {"/vga"});
  }
  pc.keys("fl").type("BIG").key(ENTER);
  ASSERT_TRUE(pc.shows("BIG")) << pc.screen_text();
}

// File, Save as SHOW, up to the question whether to replace it.
void save_up_to_replace(Pc& pc) {
  pc.keys("fs").type("SHOW").key(ENTER);
  ASSERT_TRUE(pc.shows("Ok to replace C:\\SHOW.DCF?")) << pc.screen_text();
}

// The user's file, whole, is the old display or the new one.
void expect_old_or_new(const Pc& pc) {
  const auto bytes = pc.read_file("SHOW.DCF");
  ASSERT_TRUE(bytes);
  if (*bytes == OLD_BYTES) return;
  const DisplayReadResult read = read_display(*bytes);
  EXPECT_EQ(read.status, DISPLAY_READ_OK);
  EXPECT_EQ(object_bytes(read.display), object_bytes(large_display()))
      << "SHOW.DCF is neither the old display nor the new one (" << bytes->size() << " bytes)";
}

bool has_leftover_temporary(const Pc& pc) {
  for (const auto& entry : std::filesystem::directory_iterator(pc.directory())) {
    if (entry.path().filename().string().starts_with(".mvsave.")) return true;
  }
  return false;
}

// Where the disk fills: before the first byte, within the backup of the old file, just after
// it, within the first block of the new one, half way and one byte short of the end.
std::vector<rlim_t> fill_points() {
  return {0,
          1,
          OLD_BYTES.size() / 2,
          OLD_BYTES.size() + 1,
          4096,
          NEW_BYTES.size() / 2,
          NEW_BYTES.size() - 1};
}

TEST(SaveUnderFaults, ADiskThatFillsAtAnyPointKeepsTheOldFileAndSaysSo) {
  ASSERT_GT(NEW_BYTES.size(), 16384u);
  Pc pc{{{"BIG.DCF", NEW_BYTES}, {"SHOW.DCF", OLD_BYTES}}};
  start_with_large_display(pc, true);
  for (rlim_t point : fill_points()) {
    SCOPED_TRACE("disk full after " + std::to_string(point) + " bytes");
    limit_file_size(pc, point);
    save_up_to_replace(pc);
    pc.keys("y");
    EXPECT_TRUE(pc.running());
    EXPECT_TRUE(pc.shows("Error writing C:\\SHOW.")) << pc.screen_text();
    EXPECT_FALSE(pc.shows("Display saved")) << pc.screen_text();
    EXPECT_EQ(pc.read_file("SHOW.DCF"), OLD_BYTES);
    EXPECT_FALSE(has_leftover_temporary(pc));
    lift_file_size_limit(pc);
    pc.key(ESC);
  }
  // With room again the same Save succeeds and says so.
  save_up_to_replace(pc);
  pc.keys("y");
  EXPECT_FALSE(pc.shows("Error writing")) << pc.screen_text();
  EXPECT_EQ(object_bytes(read_display(*pc.read_file("SHOW.DCF")).display),
            object_bytes(large_display()));
  EXPECT_EQ(pc.read_file("SHOW.BAK"), OLD_BYTES);
}

TEST(SaveUnderFaults, DeathAtAnyPointOfTheWritingLeavesTheOldFile) {
  for (rlim_t point : fill_points()) {
    SCOPED_TRACE("ended after " + std::to_string(point) + " bytes");
    Pc pc{{{"BIG.DCF", NEW_BYTES}, {"SHOW.DCF", OLD_BYTES}}};
    start_with_large_display(pc, false);
    save_up_to_replace(pc);
    limit_file_size(pc, point);
    pc.keys("y");
    EXPECT_EQ(pc.exit_code(), -1) << "the editor should have been ended by the limit";
    EXPECT_EQ(pc.read_file("SHOW.DCF"), OLD_BYTES);
    // The next editor in the directory starts and saves as usual, and what the dead one's
    // writing left beside the file is gone.
    start_with_large_display(pc, false);
    save_up_to_replace(pc);
    pc.keys("y");
    EXPECT_EQ(object_bytes(read_display(*pc.read_file("SHOW.DCF")).display),
              object_bytes(large_display()));
    EXPECT_FALSE(has_leftover_temporary(pc));
  }
}

// The moment of the next kill after yes, in microseconds: 0.4 ms apart over the first 12 ms, in
// which an idle machine does the whole Save, then each half as long again as the last, for a busy
// machine on which the Save takes longer.
int next_kill_moment(int microseconds) {
  return microseconds < 12000 ? microseconds + 400 : microseconds * 3 / 2;
}

// kill -9 at moments spread over the Save, from before it begins to after it has ended: the
// file is whichever of the two the moment gives, never a mixture.
TEST(SaveUnderFaults, KillNineAtAnyMomentOfTheSaveLeavesOldOrNew) {
  int old_seen = 0;
  int new_seen = 0;
  // On until a kill has come after the Save ended; a Save not done ten seconds after yes fails.
  for (int microseconds = 0; microseconds <= 12000 || (new_seen == 0 && microseconds <= 10'000'000);
       microseconds = next_kill_moment(microseconds)) {
    SCOPED_TRACE("killed " + std::to_string(microseconds) + " us after yes");
    Pc pc{{{"BIG.DCF", NEW_BYTES}, {"SHOW.DCF", OLD_BYTES}}};
    start_with_large_display(pc, false);
    save_up_to_replace(pc);
    ASSERT_TRUE(screen_push_key(pc.screen(), key_for_character('y')));
    screen_signal_input(pc.screen());
    usleep(static_cast<useconds_t>(microseconds));  // the moment of the kill, not a wait
    pc.kill_program(SIGKILL);
    expect_old_or_new(pc);
    (pc.read_file("SHOW.DCF") == OLD_BYTES ? old_seen : new_seen) += 1;
  }
  // Both ends were reached, so the moments spanned the Save.
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

}  // namespace
