// The visibility records and the depth sorter: triangles stored in ascending depth with their
// cell diagonal never drawn, the painting order where surfaces cross and where a curve lies on a
// surface, equal keys in file order, and a damaged file sorted up to the damage by MVPSORT.PGM.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "helpers/psort/depth_sort.h"
#include "renderer/surfaces/visibility_records.h"
#include "tests/driver/pc.h"

namespace {

VisVertex at_depth(float depth, float x = 0, float y = 0) { return {0, x, y, depth}; }

// The stored position of the vertex given as V0, V1 or V2 (told apart by their x).
int stored_position(const VisRecord& r, float x) {
  for (int k = 0; k < 3; ++k) {
    if (r.vertex[static_cast<size_t>(k)].x == x) return k;
  }
  return -1;
}

bool side_drawn(const VisRecord& r, int p, int q) {
  int low = std::min(p, q), high = std::max(p, q);
  int bit = low == 0 && high == 1 ? 1 : low == 1 ? 2 : 4;
  return (r.edge_mask & bit) != 0;
}

std::string bytes_of(const std::vector<VisRecord>& records, bool end = true) {
  std::string bytes;
  for (const VisRecord& r : records) append_vis_record(bytes, r);
  if (end) append_vis_record(bytes, VisRecord{});
  return bytes;
}

std::vector<VisRecord> records_of(const std::string& bytes) {
  std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  std::vector<VisRecord> records = read_visibility_records(file).records;
  std::fclose(file);
  return records;
}

VisRecord segment(float depth_a, float depth_b, int16_t curve) {
  return make_vis_segment(at_depth(depth_a), at_depth(depth_b), curve);
}

}  // namespace

// Whatever the order of the depths, the corners are stored nearest last and the two drawn sides
// are V0-V1 and V1-V2: the diagonal V2-V0 is never drawn.
TEST(VisibilityRecords, TrianglesKeepTheirCellDiagonalHidden) {
  const std::array<std::array<float, 3>, 7> depths = {
      {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}, {5, 5, 5}}};
  for (const auto& d : depths) {
    VisRecord r = make_vis_triangle(at_depth(d[0], 0), at_depth(d[1], 1), at_depth(d[2], 2), 4, 1);
    std::string label =
        std::to_string(d[0]) + " " + std::to_string(d[1]) + " " + std::to_string(d[2]);
    EXPECT_LE(r.vertex[0].depth, r.vertex[1].depth) << label;
    EXPECT_LE(r.vertex[1].depth, r.vertex[2].depth) << label;
    int p0 = stored_position(r, 0), p1 = stored_position(r, 1), p2 = stored_position(r, 2);
    EXPECT_TRUE(side_drawn(r, p0, p1)) << label;
    EXPECT_TRUE(side_drawn(r, p1, p2)) << label;
    EXPECT_FALSE(side_drawn(r, p2, p0)) << label;
    EXPECT_EQ(r.curve, 4);
    EXPECT_EQ(r.back_side, 1);
  }
  // Equal depths keep the given order, with the two sides through V1.
  VisRecord equal = make_vis_triangle(at_depth(5, 0), at_depth(5, 1), at_depth(5, 2), 0, 0);
  EXPECT_EQ(equal.vertex[0].x, 0);
  EXPECT_EQ(equal.vertex[1].x, 1);
  EXPECT_EQ(equal.vertex[2].x, 2);
  EXPECT_EQ(equal.edge_mask, 3);
}

TEST(VisibilityRecords, ReadBackAsWritten) {
  std::vector<VisRecord> written = {
      make_vis_triangle({1.5f, 10, 20, -3}, {2.5f, 30, 40, 7}, {3.5f, 50, 60, 1}, 2, 1),
      segment(4, -2, 7)};
  std::string bytes = bytes_of(written);
  EXPECT_EQ(bytes.size(), VIS_TRIANGLE_BYTES + VIS_SEGMENT_BYTES + VIS_END_BYTES);
  std::vector<VisRecord> read = records_of(bytes);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].kind, VIS_TRIANGLE);
  EXPECT_EQ(read[0].vertex[0].depth, -3);
  EXPECT_EQ(read[0].vertex[2].value, 2.5f);
  EXPECT_EQ(read[0].edge_mask, written[0].edge_mask);
  EXPECT_EQ(read[0].back_side, 1);
  EXPECT_EQ(read[0].curve, 2);
  // A segment stores its farther end first.
  EXPECT_EQ(read[1].vertex[0].depth, -2);
  EXPECT_EQ(read[1].curve, 7);
  // A file whose first word ends it holds nothing.
  EXPECT_TRUE(records_of(bytes_of({})).empty());
}

// Back to front, records of equal key in their file order.
TEST(DepthSorter, PaintsBackToFrontKeepingEqualKeysInOrder) {
  std::vector<VisRecord> records;
  for (int16_t k = 0; k < 6; ++k) {
    float depth = k % 2 == 0 ? 10.0f : -10.0f;
    records.push_back(make_vis_triangle(at_depth(depth), at_depth(depth), at_depth(depth), k, 0));
  }
  sort_for_painting(records);
  std::vector<int16_t> order;
  order.reserve(records.size());
  for (const VisRecord& r : records) order.push_back(r.curve);
  EXPECT_EQ(order, (std::vector<int16_t>{1, 3, 5, 0, 2, 4}));
}

// Two surfaces that cut through each other: cells are ordered by their middles, so each
// surface's cell lies over the other's where it is nearer.
TEST(DepthSorter, CrossingSurfacesTakeTurnsAlongTheirCut) {
  // Surface 0 is tilted from depth -30 to 30 across its six cells, surface 1 level at depth 0.
  // A cell's corners carry its number as their value.
  std::vector<VisRecord> records;
  for (int16_t s = 0; s < 2; ++s) {
    for (int c = 0; c < 6; ++c) {
      float d0 = s == 0 ? -30.0f + 10.0f * c : 0.0f;
      float d1 = s == 0 ? -20.0f + 10.0f * c : 0.0f;
      auto corner = [c](float depth) { return VisVertex{static_cast<float>(c), 0, 0, depth}; };
      records.push_back(make_vis_triangle(corner(d0), corner(d1), corner(d0), s, 0));
    }
  }
  sort_for_painting(records);
  auto position = [&records](int16_t s, int c) {
    for (size_t k = 0; k < records.size(); ++k) {
      if (records[k].curve == s && records[k].vertex[0].value == c) return static_cast<int>(k);
    }
    return -1;
  };
  // Where the tilted surface is behind (its first three cells) the level one is painted later,
  // where it is in front the other way round.
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(position(0, c) > position(1, c), c >= 3) << c;
  }
}

// A curve lying on a surface is painted over the cells it lies on, and a curve well behind the
// surface stays under it.
TEST(DepthSorter, ACurveOnASurfaceIsPaintedOverIt) {
  std::vector<VisRecord> records;
  // Cells of a surface turned away from the viewer: depth from -5 at its near corner to -25.
  for (int c = 0; c < 4; ++c) {
    float near_depth = -5.0f - 5.0f * c;
    records.push_back(make_vis_triangle(at_depth(near_depth), at_depth(near_depth),
                                        at_depth(near_depth - 5), 0, 0));
  }
  // On the surface, across its third cell (depths -20 to -15, middle -16.7): its nearer end
  // alone lies behind the cell's middle.
  records.push_back(segment(-19, -17, 1));
  records.push_back(segment(-60, -55, 2));  // far behind it
  sort_for_painting(records);
  size_t on = 0, behind = 0, last_cell = 0;
  for (size_t k = 0; k < records.size(); ++k) {
    if (records[k].curve == 1) on = k;
    if (records[k].curve == 2) behind = k;
    if (records[k].curve == 0 && records[k].vertex[2].depth == -15) last_cell = k;
  }
  EXPECT_GT(on, last_cell);  // after the cell it lies on
  EXPECT_EQ(behind, 0u);
}

// MVPSORT.PGM stops at a damaged record: what came before it is sorted and ended by VIS_END.
TEST(DepthSorter, ProgramSortsUpToADamagedRecord) {
  std::string bytes = bytes_of({segment(9, 9, 0), segment(1, 1, 1)}, false);
  bytes += std::string("\x02\x00\x01\x02", 4);  // a triangle cut short
  Pc pc{{{"TRNGLZE1.MV", bytes}}};
  pc.start("MVPSORT.PGM", {"TRNGLZE1.MV", "TRNGLZE2.MV", "TRNGLZE3.MV"});
  EXPECT_EQ(pc.exit_code(), 1);
  std::optional<std::string> sorted = pc.read_file("TRNGLZE3.MV");
  ASSERT_TRUE(sorted.has_value());
  EXPECT_EQ(*sorted, bytes_of({segment(1, 1, 1), segment(9, 9, 0)}));
  // An unknown kind word is damage too.
  pc.write_file("TRNGLZE1.MV", bytes_of({segment(3, 3, 0)}, false) + std::string("\x07\x00", 2));
  pc.start("MVPSORT.PGM", {"TRNGLZE1.MV", "TRNGLZE2.MV", "TRNGLZE3.MV"});
  EXPECT_EQ(pc.exit_code(), 1);
  EXPECT_EQ(*pc.read_file("TRNGLZE3.MV"), bytes_of({segment(3, 3, 0)}));
}

// MVPSORT.PGM held to 64 MiB of address space: a small file is sorted as usual; a million
// records cannot be held, and the run ends with no sorted file at all rather than part of one.
// (AddressSanitizer reserves far more address space than that; its build leaves this out.)
#if !defined(__SANITIZE_ADDRESS__)
TEST(DepthSorter, ProgramOutOfMemoryLeavesNoSortedFile) {
  const std::string one = bytes_of({segment(1, 1, 0)}, false);
  std::string many;
  many.reserve(one.size() * 1000000);
  for (int k = 0; k < 1000000; ++k) many += one;
  struct Case {
    std::string input;
    int exit_code;
  };
  const Case cases[] = {{bytes_of({segment(2, 2, 0), segment(1, 1, 1)}), 0}, {many, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.size());
    Pc pc{{{"TRNGLZE1.MV", c.input}}};
    pc.start("/bin/sh", {"-c", "ulimit -v 65536 && exec '" + pc_home_directory() +
                                   "/MVPSORT.PGM' TRNGLZE1.MV TRNGLZE2.MV TRNGLZE3.MV"});
    EXPECT_EQ(pc.exit_code(), c.exit_code) << pc.output();
    EXPECT_EQ(pc.read_file("TRNGLZE3.MV").has_value(), c.exit_code == 0);
  }
}
#endif
