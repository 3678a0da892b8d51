// Reading and writing the visibility file's records, field by field in the file's order.
#include "renderer/surfaces/visibility_records.h"

#include <algorithm>
#include <span>

#include "core/files/binary_io.h"

namespace {

// The three vertices as V0, V1, V2 placed in ascending depth by pairwise comparisons; a vertex
// moves before an earlier one only when it is strictly nearer the back.
struct TriangleOrder {
  std::array<int, 3> index;  // stored position k holds given vertex index[k]
};

TriangleOrder triangle_order(const std::array<VisVertex, 3>& v) {
  std::array<int, 3> order{0, 1, 2};
  auto before = [&v](int a, int b) {
    return v[static_cast<size_t>(a)].depth < v[static_cast<size_t>(b)].depth;
  };
  // A three-element insertion sort keeps equal depths in their given order.
  if (before(order[1], order[0])) std::swap(order[0], order[1]);
  if (before(order[2], order[1])) {
    std::swap(order[1], order[2]);
    if (before(order[1], order[0])) std::swap(order[0], order[1]);
  }
  return {order};
}

// The side V2-V0 is a cell diagonal and is never drawn: the mask holds the other two sides, in
// the positions where V0 and V2 were stored.
int16_t edge_mask_of(const TriangleOrder& order) {
  std::array<int, 3> position{};
  for (int k = 0; k < 3; ++k)
    position[static_cast<size_t>(order.index[static_cast<size_t>(k)])] = k;
  int low = std::min(position[0], position[2]);
  int high = std::max(position[0], position[2]);
  int16_t diagonal = low == 0 && high == 1 ? VIS_EDGE_01 : low == 1 ? VIS_EDGE_12 : VIS_EDGE_20;
  return static_cast<int16_t>((VIS_EDGE_01 | VIS_EDGE_12 | VIS_EDGE_20) & ~diagonal);
}

void append_vertex(std::string& out, const VisVertex& v) {
  const std::array<float, 4> fields{v.value, v.x, v.y, v.depth};
  bin_write_floats(out, fields);
}

VisVertex read_vertex(ByteCursor& cursor) {
  std::array<float, 4> f{};
  bin_read_floats(cursor, f);
  return {f[0], f[1], f[2], f[3]};
}

int16_t read_field_word(ByteCursor& cursor) {
  std::array<int16_t, 1> w{};
  bin_read_words(cursor, w);
  return w[0];
}

}  // namespace

VisRecord make_vis_segment(VisVertex a, VisVertex b, int16_t curve) {
  VisRecord record{.kind = VIS_SEGMENT, .curve = curve};
  bool a_farther = a.depth < b.depth;
  record.vertex[0] = a_farther ? a : b;
  record.vertex[1] = a_farther ? b : a;
  return record;
}

VisRecord make_vis_triangle(VisVertex v0, VisVertex v1, VisVertex v2, int16_t curve,
                            int16_t back_side) {
  const std::array<VisVertex, 3> given{v0, v1, v2};
  TriangleOrder order = triangle_order(given);
  VisRecord record{.kind = VIS_TRIANGLE, .back_side = back_side, .curve = curve};
  for (size_t k = 0; k < 3; ++k) record.vertex[k] = given[static_cast<size_t>(order.index[k])];
  record.edge_mask = edge_mask_of(order);
  return record;
}

void append_vis_record(std::string& out, const VisRecord& record) {
  const std::array<int16_t, 1> kind{record.kind};
  bin_write_words(out, kind);
  if (record.kind == VIS_SEGMENT) {
    append_vertex(out, record.vertex[0]);
    append_vertex(out, record.vertex[1]);
    const std::array<int16_t, 1> curve{record.curve};
    bin_write_words(out, curve);
  } else if (record.kind == VIS_TRIANGLE) {
    for (const VisVertex& v : record.vertex) append_vertex(out, v);
    const std::array<int16_t, 3> tail{record.edge_mask, record.back_side, record.curve};
    bin_write_words(out, tail);
  }
}

bool write_vis_record(std::FILE* file, const VisRecord& record) {
  std::string bytes;
  bytes.reserve(VIS_TRIANGLE_BYTES);
  append_vis_record(bytes, record);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool write_vis_end(std::FILE* file) { return write_vis_record(file, VisRecord{}); }

VisReadResult read_vis_record(std::FILE* file, VisRecord& record) {
  std::array<char, VIS_TRIANGLE_BYTES> buffer{};
  size_t got = std::fread(buffer.data(), 1, VIS_END_BYTES, file);
  if (got == 0) return VIS_READ_END;
  if (got < VIS_END_BYTES) return VIS_READ_DAMAGED;
  ByteCursor head{std::string_view(buffer.data(), VIS_END_BYTES)};
  int16_t kind = read_field_word(head);
  if (kind == VIS_END) return VIS_READ_END;
  size_t size = kind == VIS_SEGMENT    ? VIS_SEGMENT_BYTES
                : kind == VIS_TRIANGLE ? VIS_TRIANGLE_BYTES
                                       : 0;
  if (size == 0) return VIS_READ_UNKNOWN;
  size_t body = size - VIS_END_BYTES;
  if (std::fread(buffer.data() + VIS_END_BYTES, 1, body, file) != body) return VIS_READ_DAMAGED;
  ByteCursor cursor{std::string_view(buffer.data(), size), VIS_END_BYTES};
  record = VisRecord{.kind = kind};
  if (kind == VIS_SEGMENT) {
    record.vertex[0] = read_vertex(cursor);
    record.vertex[1] = read_vertex(cursor);
    record.curve = read_field_word(cursor);
  } else {
    for (VisVertex& v : record.vertex) v = read_vertex(cursor);
    record.edge_mask = read_field_word(cursor);
    record.back_side = read_field_word(cursor);
    record.curve = read_field_word(cursor);
  }
  return VIS_READ_RECORD;
}
