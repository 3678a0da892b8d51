// The visibility file: every line segment and triangle of a surface graph that may hide another,
// with its depth, as the renderer hands them to the depth sorter and paints them back.
//
// Little-endian, no header: each record is a kind word and its fields, and a VIS_END word ends
// the file. A vertex is four 4-byte floats: the value that colours it, its page x and y, and its
// projected depth (larger toward the viewer). The renderer and the sorter both read and write
// records only through this file, so the two cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

enum VisKind : int16_t {
  VIS_END = 0,
  VIS_SEGMENT = 1,
  VIS_TRIANGLE = 2,
};

// Record sizes in bytes, the kind word included.
constexpr size_t VIS_END_BYTES = 2;
constexpr size_t VIS_SEGMENT_BYTES = 36;
constexpr size_t VIS_TRIANGLE_BYTES = 56;

struct VisVertex {
  float value = 0;
  float x = 0;  // page units
  float y = 0;
  float depth = 0;
};

// The sides of a triangle that are drawn: bit 0 from the first stored vertex to the second, bit
// 1 from the second to the third, bit 2 from the third to the first.
enum VisEdge : int16_t {
  VIS_EDGE_01 = 1,
  VIS_EDGE_12 = 2,
  VIS_EDGE_20 = 4,
};

// A segment uses the first two vertices (end A, the farther, then end B); a triangle all three in
// ascending depth.
struct VisRecord {
  int16_t kind = VIS_END;
  std::array<VisVertex, 3> vertex{};
  int16_t edge_mask = 0;  // triangles
  int16_t back_side = 0;  // triangles: 1 when the viewer sees the back side
  int16_t curve = 0;      // 0-based curve of the graph
};

// A segment with its ends in file order: the one of smaller depth first, and at equal depth `b`
// (the later point of the curve).
VisRecord make_vis_segment(VisVertex a, VisVertex b, int16_t curve);

// A triangle given as (V0, V1, V2), whose side V2-V0 is a cell diagonal that is never drawn:
// the vertices sorted by depth (V0 before V1 before V2 where depths are equal) and the mask of
// the two drawn sides in the stored order.
VisRecord make_vis_triangle(VisVertex v0, VisVertex v1, VisVertex v2, int16_t curve,
                            int16_t back_side);

// The record's bytes as the file holds them (a VIS_END record is its kind word alone).
void append_vis_record(std::string& out, const VisRecord& record);

// Writes the record; false when the write failed.
bool write_vis_record(std::FILE* file, const VisRecord& record);
bool write_vis_end(std::FILE* file);

enum VisReadResult {
  VIS_READ_RECORD,   // a segment or triangle
  VIS_READ_END,      // a VIS_END word, or the end of the file between records
  VIS_READ_UNKNOWN,  // a kind word of no record: only the word was read
  VIS_READ_DAMAGED,  // a short record
};

// Reads the next record.
VisReadResult read_vis_record(std::FILE* file, VisRecord& record);
