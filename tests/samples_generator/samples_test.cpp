// The samples in the tree are what the generator writes today, every display among them reads
// whole and finds the data files and colour maps its curves name, and the reel shows slides that
// are there and read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/display/display_io.h"
#include "editor/commands/slides.h"

namespace fs = std::filesystem;

namespace {

// Opened in binary so that comparisons see the exact bytes. A file that cannot be opened comes
// back as an empty string, not as an error, so callers rely on their own checks to notice it.
std::string contents_of(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The file a curve's field or colour map names: the part before the first slash, as .DAT.
fs::path data_file_of(const std::string& field) {
  // With no slash in the field, find gives npos and the whole field is the name: "WAVE/2" and
  // "WAVE" both lead to WAVE.DAT.
  return fs::path(SAMPLES_DIR) / (field.substr(0, field.find('/')) + ".DAT");
}

TEST(Samples, TheTreeHoldsWhatTheGeneratorWrites) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path fresh = fs::temp_directory_path() / ("meridova-samples-" + std::to_string(getpid()));
  fs::create_directories(fresh);
  std::string command = std::string(MAKE_SAMPLES) + " " + fresh.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  int compared = 0;
  // The walk goes over the fresh files, so the tree may hold further files without failing here.
  for (const fs::directory_entry& entry : fs::directory_iterator(fresh)) {
    fs::path kept = fs::path(SAMPLES_DIR) / entry.path().filename();
    SCOPED_TRACE(kept.string());
    ASSERT_TRUE(fs::exists(kept)) << "run scripts/make-samples";
    EXPECT_EQ(contents_of(entry.path()), contents_of(kept)) << "run scripts/make-samples";
    ++compared;
  }
  fs::remove_all(fresh);
  // A generator that exits with 0 but writes nothing would pass the loop above; this floor catches
  // that.
  EXPECT_GE(compared, 14);
}

TEST(Samples, EveryDisplayReadsAndFindsItsDataAndTheyShowAllThirteenTypes) {
  // One flag for each graph type from 0 to 12, filled across all displays because no single one
  // has to show them all. The at() below throws for a type of 13 or more instead of writing past
  // the end.
  std::vector<bool> types_seen(13, false);
  for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLES_DIR)) {
    if (entry.path().extension() != ".DCF") continue;
    SCOPED_TRACE(entry.path().string());
    DisplayReadResult read = read_display(contents_of(entry.path()));
    ASSERT_EQ(read.status, DISPLAY_READ_OK);
    EXPECT_FALSE(read.display.objects.empty());
    for (const DisplayObject& object : read.display.objects) {
      if (object.kind != OBJECT_GRAPH) continue;
      types_seen.at(static_cast<size_t>(object.graph.header.graph_type)) = true;
      for (const CurveRecord& curve : object.graph.curves) {
        EXPECT_TRUE(fs::exists(data_file_of(curve.data_spec))) << curve.data_spec;
        // An empty name means no colour map; looked up, it would turn into a file called just
        // ".DAT".
        if (!curve.colormap_file.empty()) {
          EXPECT_TRUE(fs::exists(data_file_of(curve.colormap_file))) << curve.colormap_file;
        }
      }
    }
  }
  for (size_t type = 0; type < types_seen.size(); ++type) {
    EXPECT_TRUE(types_seen[type]) << "no sample of graph type " << type;
  }
}

TEST(Samples, TheLibraryGraphReads) {
  auto library = read_library_graph(contents_of(fs::path(SAMPLES_DIR) / "WAVE.LCF"));
  // Fatal, since the next line dereferences the optional.
  ASSERT_TRUE(library.has_value());
  EXPECT_EQ(library->graph.curves.size(), 2u);
}

TEST(Samples, TheReelShowsTwoSlidesThatReadOnTheScreenTheyWereMadeOn) {
  const Reel reel = parse_reel_text(contents_of(fs::path(SAMPLES_DIR) / "DEMO.RCF"));
  // Fatal, so that the loop does not index names and pauses the reel lacks.
  ASSERT_EQ(reel_length(reel), 2);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(reel.names[k]);
    EXPECT_EQ(reel.pauses[k], 3);
    const SlideParse slide =
        parse_slide_file(contents_of(fs::path(SAMPLES_DIR) / (reel.names[k] + ".SCF")), 18);
    EXPECT_EQ(slide.error, SLIDE_READ_OK);
  }
}

}  // namespace
