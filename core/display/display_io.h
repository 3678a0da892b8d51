// The one reader and the one writer of displays, byte for byte as the records lie in the file:
// little-endian words and doubles, NUL-ended strings, no padding, no length of the whole.
//
// Reading is safe on any bytes: counts and lengths from the file never reach past its end, and a
// part is taken only when it was read whole. A display cut short, or holding an object of a kind
// that no writer produces (its length cannot be known), keeps every object before the damage and
// says what went wrong, so that the caller can show "File %s corrupted".
#pragma once

#include <cstdio>

#include <optional>
#include <string>
#include <string_view>

#include "core/display/display_records.h"
#include "core/files/binary_io.h"

enum DisplayReadStatus {
  DISPLAY_READ_OK,
  DISPLAY_CUT_SHORT,     // the file ends inside a record
  DISPLAY_UNKNOWN_KIND,  // an object of a kind other than 0..3
  DISPLAY_NOT_OPENED,    // the file cannot be opened
};

// ---- Parts: each reader reads the whole part and returns false when the bytes ran out. The
// output is written only on success. Each writer appends the part's bytes.

bool read_display_header(FieldReader& in, DisplayHeader& header);
bool read_backdrop_block(FieldReader& in, BackdropBlock& backdrop);
bool read_placement_block(FieldReader& in, PlacementBlock& placement);
bool read_packed_text(FieldReader& in, PackedText& text);
bool read_curve_record(FieldReader& in, CurveRecord& curve);
bool read_graph_part(FieldReader& in, GraphPart& graph);
bool read_text_part(FieldReader& in, TextPart& text);
bool read_arrow_part(FieldReader& in, ArrowPart& arrow);
bool read_frame_part(FieldReader& in, FramePart& frame);
// The part of `object.kind`; false for a part cut short or an unknown kind.
bool read_object_part(FieldReader& in, DisplayObject& object);

void write_display_header(std::string& out, const DisplayHeader& header);
void write_backdrop_block(std::string& out, const BackdropBlock& backdrop);
void write_placement_block(std::string& out, const PlacementBlock& placement);
void write_packed_text(std::string& out, const PackedText& text);
void write_curve_record(std::string& out, const CurveRecord& curve);
void write_graph_part(std::string& out, const GraphPart& graph);
void write_text_part(std::string& out, const TextPart& text);
void write_arrow_part(std::string& out, const ArrowPart& arrow);
void write_frame_part(std::string& out, const FramePart& frame);
void write_object_part(std::string& out, const DisplayObject& object);
// The kind word, the placement and the part.
void write_display_object(std::string& out, const DisplayObject& object);

// ---- A display read object by object, for a reader that draws as it goes and may stop early.

struct DisplayStream {
  FieldReader in;
  DisplayHeader header;
  BackdropBlock backdrop;
  bool backdrop_read = false;  // header and backdrop came whole
  int object_count = 0;        // as the file says; a negative count reads as none
  int objects_read = 0;
  DisplayReadStatus status = DISPLAY_READ_OK;
};

// Reads the header, the backdrop and the object count. The bytes must outlive the stream.
DisplayStream start_display_stream(std::string_view bytes);

// The next object, or nothing at the end of the objects or at damage (then `status` says which).
std::optional<DisplayObject> read_next_object(DisplayStream& stream);

// ---- Whole displays.

struct DisplayReadResult {
  DisplayFile display;  // everything read before any damage
  DisplayReadStatus status = DISPLAY_READ_OK;
};

DisplayReadResult read_display(std::string_view bytes);
std::string write_display(const DisplayFile& display);

// The bytes of a display file as far as its display goes. A display ends with its last object,
// so the file is read in growing steps until the bytes read hold it whole (or the file ends):
// what follows it is never read, and a huge file, sparse or not, costs no more than the display
// it holds. Nothing on a read error.
std::optional<std::string> read_display_bytes(std::FILE* file);
std::optional<std::string> read_display_file_bytes(std::string_view dos_name);

DisplayReadResult read_display_file(std::string_view dos_name);

// ---- The other files made of the same records. A file cut short reads as nothing.

std::optional<LibraryGraphFile> read_library_graph(std::string_view bytes);
std::string write_library_graph(const LibraryGraphFile& library);

// `kind` says which part follows the placement.
std::optional<SavedObjectFile> read_saved_object(std::string_view bytes, ObjectKind kind);
std::string write_saved_object(const SavedObjectFile& saved);
// Written whole beside the old file and renamed over it; false leaves the old file.
bool write_display_file(std::string_view dos_name, const DisplayFile& display);
