// The depth sorter's ordering: the records of a visibility file in the order in which a painter
// draws them, back to front, so that what lies nearer the viewer is painted last and covers what
// lies behind it.
//
// The key of a triangle is the mean depth of its corners, which orders two crossing surfaces
// cell by cell along the line where they cut through each other. A segment is keyed by its
// nearer end, lifted toward the viewer by the mean depth span of the triangles: a curve lying on
// a surface is then painted over the cells it lies on, while a curve that passes behind a surface
// by more than about a cell stays hidden. Records of equal key keep their file order.
#pragma once

#include <cstdio>
#include <vector>

#include "renderer/surfaces/visibility_records.h"

struct VisibilityRecords {
  std::vector<VisRecord> records;
  bool damaged = false;  // reading stopped at a short record or an unknown kind
};

// Reads records up to VIS_END, the end of the file, or the first damaged record.
VisibilityRecords read_visibility_records(std::FILE* file);

// Puts the records in painting order.
void sort_for_painting(std::vector<VisRecord>& records);

// Writes the records and a VIS_END word; false when a write failed.
bool write_visibility_records(std::FILE* file, const std::vector<VisRecord>& records);
