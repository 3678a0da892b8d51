// Each part is read into a fresh record and handed over only when it came whole, so that a file
// cut short never leaves a part half old and half new.
#include "core/display/display_io.h"

#include <algorithm>
#include <vector>

namespace {

// Cuts a text at its first NUL or at the capacity, whichever comes first. When there is no NUL,
// find gives npos, the largest size_t, and the minimum ignores it.
std::string_view within(std::string_view text, size_t capacity) {
  return text.substr(0, std::min({text.find('\0'), text.size(), capacity}));
}

void read_doubles(FieldReader& in, std::span<double> out) {
  for (double& value : out) value = read_double(in);
}

void write_doubles(std::string& out, std::span<const double> values) {
  bin_write_doubles(out, values);
}

// An affix has a fixed width in the file, so all its characters are read, without looking for a
// terminator.
AxisAffix read_affix(FieldReader& in) {
  AxisAffix affix = {};
  for (char& c : affix) c = static_cast<char>(read_byte(in));
  return affix;
}

void write_affix(std::string& out, const AxisAffix& affix) {
  out.append(affix.data(), affix.size());
}

// The fixed fields of each record in file order, as one list that the reader and the writer both
// walk, so that the two can never disagree on the order. R is the record, const or not.
template <typename R>
auto axis_words(R& a) {
  // The pointers go into the record passed in, so the list must not outlive it. Changing the order
  // here changes the file format for reading and writing alike.
  return std::array{&a.suppression,     &a.axis_type,      &a.autoscale,     &a.orientation,
                    &a.number_format,   &a.precision,      &a.number_size,   &a.label_size,
                    &a.number_distance, &a.label_distance, &a.number_colour, &a.location,
                    &a.offset_percent};
}
template <typename R>
auto axis_limits(R& a) {
  return std::array{&a.minimum, &a.maximum, &a.major_step, &a.minor_step};
}
template <typename R>
auto header_words(R& h) {
  return std::array{&h.graph_type,       &h.axis_style,   &h.grid_style,    &h.plot_frame_style,
                    &h.background,       &h.legend_style, &h.type_option_1, &h.type_option_2,
                    &h.show_percentages, &h.legend_box,   &h.grid_texture};
}
template <typename R>
auto backdrop_words(R& b) {
  return std::array{&b.backdrop_on, &b.backdrop_colour, &b.edge_colour, &b.edge_type,
                    &b.spare_1,     &b.spare_2,         &b.edge_width};
}
template <typename R>
auto placement_sizes(R& p) {
  return std::array{&p.origin_x, &p.origin_y, &p.size_x, &p.size_y, &p.size_z};
}
template <typename R>
auto arrow_ends(R& a) {
  return std::array{&a.head_x, &a.head_y, &a.tail_x, &a.tail_y};
}
template <typename R>
auto frame_words(R& f) {
  return std::array{&f.frame_type, &f.frame_colour, &f.frame_fill, &f.frame_texture,
                    &f.frame_width};
}
template <typename R>
auto frame_corners(R& f) {
  return std::array{&f.corner_1_x, &f.corner_1_y, &f.corner_2_x, &f.corner_2_y};
}

// Fields are filled without a test after each one; callers look at in.ok once the whole record is
// through. That is why they fill a local record first.
template <typename Fields>
void read_words(FieldReader& in, const Fields& fields) {
  for (int16_t* word : fields) *word = read_word(in);
}
template <typename Fields>
void write_words(std::string& out, const Fields& fields) {
  for (const int16_t* word : fields) write_word(out, *word);
}
template <typename Fields>
void read_double_fields(FieldReader& in, const Fields& fields) {
  for (double* value : fields) *value = read_double(in);
}
template <typename Fields>
void write_double_fields(std::string& out, const Fields& fields) {
  for (const double* value : fields) write_double(out, *value);
}

// Unlike the part readers, this one fills the caller's record directly, even when the bytes run
// out. Its caller, read_graph_part, passes the axes of a local graph that it drops on failure.
bool read_axis_record(FieldReader& in, AxisRecord& axis) {
  axis.data_conversion = read_word(in);
  axis.number_prefix = read_affix(in);
  axis.number_suffix = read_affix(in);
  axis.multiplier = read_double(in);
  read_words(in, axis_words(axis));
  read_double_fields(in, axis_limits(axis));
  return in.ok;
}

void write_axis_record(std::string& out, const AxisRecord& axis) {
  write_word(out, axis.data_conversion);
  write_affix(out, axis.number_prefix);
  write_affix(out, axis.number_suffix);
  write_double(out, axis.multiplier);
  write_words(out, axis_words(axis));
  write_double_fields(out, axis_limits(axis));
}

// Gives no sign of failure itself; read_graph_part finds it in in.ok at the end.
GraphHeader read_graph_header(FieldReader& in) {
  GraphHeader h;
  read_words(in, header_words(h));
  return h;
}

void write_graph_header(std::string& out, const GraphHeader& h) {
  write_words(out, header_words(h));
}

// The test is a range, so it holds only while the kinds from OBJECT_GRAPH to OBJECT_FRAME are
// numbered without gaps. A kind added outside this range would be refused by the reader and left
// out by the writer.
bool is_known_kind(int16_t kind) { return kind >= OBJECT_GRAPH && kind <= OBJECT_FRAME; }

}  // namespace

bool read_display_header(FieldReader& in, DisplayHeader& header) {
  DisplayHeader read;
  read.version = read_double(in);
  // Written as a negation so that a NaN version, for which every comparison is false, counts as
  // having a date. The writer makes the same test, so both agree on whether the text is there.
  if (!(read.version < FIRST_VERSION_WITH_DATE))
    read.date_text = read_string(in, DATE_TEXT_CAPACITY);
  if (in.ok) header = std::move(read);
  return in.ok;
}

void write_display_header(std::string& out, const DisplayHeader& header) {
  write_double(out, header.version);
  // This must stay the same test as in read_display_header; otherwise the backdrop words would be
  // read from the wrong offset.
  if (!(header.version < FIRST_VERSION_WITH_DATE)) {
    write_string(out, within(header.date_text, DATE_TEXT_CAPACITY));
  }
}

bool read_backdrop_block(FieldReader& in, BackdropBlock& backdrop) {
  BackdropBlock b;
  read_words(in, backdrop_words(b));
  if (in.ok) backdrop = b;
  return in.ok;
}

void write_backdrop_block(std::string& out, const BackdropBlock& b) {
  write_words(out, backdrop_words(b));
}

// Five sizes come first, then the matrix. The same block serves objects, graph legends, library
// graphs and saved objects, so a change of layout touches all of these.
bool read_placement_block(FieldReader& in, PlacementBlock& placement) {
  PlacementBlock p;
  read_double_fields(in, placement_sizes(p));
  read_doubles(in, p.matrix);
  if (in.ok) placement = p;
  return in.ok;
}

void write_placement_block(std::string& out, const PlacementBlock& p) {
  write_double_fields(out, placement_sizes(p));
  write_doubles(out, p.matrix);
}

// The line count is taken as a signed byte, as stored texts have always been read: a count of
// 128 or more holds no lines.
bool read_packed_text(FieldReader& in, PackedText& text) {
  // The start is taken before the count byte, so the stored bytes include it and write_packed_text
  // can put them back unchanged.
  size_t start = in.cursor.position;
  auto line_count = static_cast<int8_t>(read_byte(in));
  for (int line = 0; in.ok && line < line_count; ++line) {
    size_t cells = read_byte(in);
    // A line without cells is its count byte alone, with no justification byte after it.
    if (cells == 0) continue;
    // A line of 5 cells has 2 * 5 + 1 = 11 bytes after its count byte.
    size_t rest = 2 * cells + 1;  // justification and the cells
    // The bytes left are compared before the cursor moves, so the position never passes the end
    // and the substr below stays in range.
    if (bytes_left(in.cursor) < rest) {
      in.ok = false;
      break;
    }
    in.cursor.position += rest;
  }
  if (in.ok) text.bytes.assign(in.cursor.bytes.substr(start, in.cursor.position - start));
  return in.ok;
}

void write_packed_text(std::string& out, const PackedText& text) {
  // A text that was read holds at least its count byte, so empty bytes mean a text that was never
  // filled. It still needs a zero count, or the reader would take the next field for it.
  if (text.bytes.empty()) {
    write_byte(out, 0);  // no lines
  } else {
    out.append(text.bytes);
  }
}

// The record carries the length of what follows it, so that fields added later are passed over.
bool read_curve_record(FieldReader& in, CurveRecord& curve) {
  CurveRecord c;
  int record_length = read_word(in);
  // The length word does not count itself, so measuring starts after it.
  size_t start = in.cursor.position;
  c.data_spec = read_string(in, DATA_SPEC_CAPACITY);
  c.legend_text = read_string(in, LEGEND_TEXT_CAPACITY);
  c.symbol_type = read_word(in);
  c.symbol_spacing = read_word(in);
  // The symbol size, like the line width below, is stored in coded form; write_curve_record
  // applies the matching encoder.
  c.symbol_size = decode_symbol_size(read_word(in));
  c.primary_colour = read_word(in);
  c.secondary_colour = read_word(in);
  c.colormap_file = read_string(in, COLORMAP_FILE_CAPACITY);
  c.curve_line_texture = read_word(in);
  c.curve_line_width = decode_line_width(read_word(in));
  c.anchor_line = read_byte(in);
  c.area_fill = read_byte(in);
  c.spare_1 = read_word(in);
  c.spare_2 = read_word(in);
  c.spare_3 = read_word(in);
  c.data_projection = read_word(in);
  // A failed read must end here, since the distance the cursor has moved would then say nothing
  // about the record's length.
  if (!in.ok) return false;
  auto known = static_cast<int>(in.cursor.position - start);
  // With three empty texts the known fields take 27 bytes, so a length of 31 passes over 4 more. A
  // length equal to or below the known size, even a negative one, skips nothing, and reading goes
  // on right after the known fields.
  if (known < record_length) {
    auto extra = static_cast<size_t>(record_length - known);
    if (bytes_left(in.cursor) < extra) {
      in.ok = false;
      return false;
    }
    in.cursor.position += extra;
  }
  // The caller's record is replaced only once the extra bytes are known to be there too.
  curve = std::move(c);
  return true;
}

void write_curve_record(std::string& out, const CurveRecord& c) {
  // The texts are cut before anything is written, because the length word comes first and must
  // match what follows. The same views are written below. Texts of 10, 5 and 0 characters give a
  // length of 42.
  std::string_view data_spec = within(c.data_spec, DATA_SPEC_CAPACITY);
  std::string_view legend_text = within(c.legend_text, LEGEND_TEXT_CAPACITY);
  std::string_view colormap_file = within(c.colormap_file, COLORMAP_FILE_CAPACITY);
  // Three NULs and 24 bytes of fixed fields follow the length word.
  write_word(
      out, static_cast<int16_t>(data_spec.size() + legend_text.size() + colormap_file.size() + 27));
  write_string(out, data_spec);
  write_string(out, legend_text);
  write_word(out, c.symbol_type);
  write_word(out, c.symbol_spacing);
  write_word(out, encode_symbol_size(c.symbol_size));
  write_word(out, c.primary_colour);
  write_word(out, c.secondary_colour);
  write_string(out, colormap_file);
  write_word(out, c.curve_line_texture);
  write_word(out, encode_line_width(c.curve_line_width));
  write_byte(out, c.anchor_line);
  write_byte(out, c.area_fill);
  write_word(out, c.spare_1);
  write_word(out, c.spare_2);
  write_word(out, c.spare_3);
  write_word(out, c.data_projection);
}

bool read_graph_part(FieldReader& in, GraphPart& graph) {
  // Results of the nested readers are not tested one by one; the code relies on in.ok staying
  // false after a failure and tests it at the end. Until then the caller's graph is untouched.
  GraphPart g;
  g.header = read_graph_header(in);
  g.complex_visibility = read_word(in);
  g.graph_text_1 = read_string(in, GRAPH_TEXT_CAPACITY);
  g.graph_text_2 = read_string(in, GRAPH_TEXT_CAPACITY);
  g.graph_text_3 = read_string(in, GRAPH_TEXT_CAPACITY);
  read_placement_block(in, g.legend_placement);
  for (PackedText& title : g.axis_titles) read_packed_text(in, title);
  for (AxisRecord& axis : g.axes) read_axis_record(in, axis);
  // The count is a signed word, so a negative one gives no curves and is not an error.
  int curve_count = read_word(in);
  // Records past the table's capacity are read, so the next object is still found, and dropped.
  for (int i = 0; in.ok && i < curve_count; ++i) {
    CurveRecord curve;
    // The record is read first and the capacity tested second. Swapping the two would leave
    // surplus records unread and put the cursor in the wrong place for the next object.
    if (read_curve_record(in, curve) && g.curves.size() < MAX_CURVES) {
      g.curves.push_back(std::move(curve));
    }
  }
  if (in.ok) graph = std::move(g);
  return in.ok;
}

void write_graph_part(std::string& out, const GraphPart& g) {
  write_graph_header(out, g.header);
  write_word(out, g.complex_visibility);
  write_string(out, within(g.graph_text_1, GRAPH_TEXT_CAPACITY));
  write_string(out, within(g.graph_text_2, GRAPH_TEXT_CAPACITY));
  write_string(out, within(g.graph_text_3, GRAPH_TEXT_CAPACITY));
  write_placement_block(out, g.legend_placement);
  for (const PackedText& title : g.axis_titles) write_packed_text(out, title);
  for (const AxisRecord& axis : g.axes) write_axis_record(out, axis);
  // The capped count is used for both the count word and the loop, so the file never promises more
  // records than it holds.
  size_t count = std::min(g.curves.size(), MAX_CURVES);
  write_word(out, static_cast<int16_t>(count));
  for (size_t i = 0; i < count; ++i) write_curve_record(out, g.curves[i]);
}

bool read_text_part(FieldReader& in, TextPart& text) {
  TextPart t;
  t.text_box = read_word(in);
  t.text_border = read_word(in);
  // The text's own result can be ignored here because the test of in.ok below covers it along with
  // the two words.
  read_packed_text(in, t.text);
  if (in.ok) text = std::move(t);
  return in.ok;
}

void write_text_part(std::string& out, const TextPart& t) {
  write_word(out, t.text_box);
  write_word(out, t.text_border);
  write_packed_text(out, t.text);
}

bool read_arrow_part(FieldReader& in, ArrowPart& arrow) {
  ArrowPart a;
  a.arrow_texture = read_word(in);
  a.arrow_type = read_word(in);
  a.arrow_colour = read_word(in);
  read_double_fields(in, arrow_ends(a));
  if (in.ok) arrow = a;
  return in.ok;
}

void write_arrow_part(std::string& out, const ArrowPart& a) {
  write_word(out, a.arrow_texture);
  write_word(out, a.arrow_type);
  write_word(out, a.arrow_colour);
  write_double_fields(out, arrow_ends(a));
}

bool read_frame_part(FieldReader& in, FramePart& frame) {
  FramePart f;
  read_words(in, frame_words(f));
  read_double_fields(in, frame_corners(f));
  if (in.ok) frame = f;
  return in.ok;
}

void write_frame_part(std::string& out, const FramePart& f) {
  write_words(out, frame_words(f));
  write_double_fields(out, frame_corners(f));
}

// The kind is not read here: object.kind must be set beforehand, as it alone decides which member
// is filled and how the bytes are taken.
bool read_object_part(FieldReader& in, DisplayObject& object) {
  switch (object.kind) {
    case OBJECT_GRAPH:
      return read_graph_part(in, object.graph);
    case OBJECT_TEXT:
      return read_text_part(in, object.text);
    case OBJECT_ARROW:
      return read_arrow_part(in, object.arrow);
    case OBJECT_FRAME:
      return read_frame_part(in, object.frame);
  }
  // A kind outside the four fails without in.ok being cleared, so callers must use the returned
  // value.
  return false;
}

// Writes the part without its kind, and nothing at all for an unknown kind. write_display filters
// such objects out beforehand; otherwise a kind and placement would stand in the file with no part
// after them.
void write_object_part(std::string& out, const DisplayObject& object) {
  switch (object.kind) {
    case OBJECT_GRAPH:
      write_graph_part(out, object.graph);
      break;
    case OBJECT_TEXT:
      write_text_part(out, object.text);
      break;
    case OBJECT_ARROW:
      write_arrow_part(out, object.arrow);
      break;
    case OBJECT_FRAME:
      write_frame_part(out, object.frame);
      break;
  }
}

void write_display_object(std::string& out, const DisplayObject& object) {
  // The kind goes ahead of the placement because read_next_object needs it first to decide whether
  // it can go on.
  write_word(out, object.kind);
  write_placement_block(out, object.placement);
  write_object_part(out, object);
}

DisplayStream start_display_stream(std::string_view bytes) {
  DisplayStream stream;
  stream.in.cursor.bytes = bytes;
  // The backdrop is tried only after a whole header, so backdrop_read means that both are
  // complete.
  stream.backdrop_read = read_display_header(stream.in, stream.header) &&
                         read_backdrop_block(stream.in, stream.backdrop);
  // A negative count is taken as no objects. The status test below covers the header, the backdrop
  // and the count together.
  stream.object_count = std::max<int>(0, read_word(stream.in));
  if (!stream.in.ok) stream.status = DISPLAY_CUT_SHORT;
  return stream;
}

// Hands over one object per call. An empty result means either that all promised objects were
// read, with the status still DISPLAY_READ_OK, or that reading stopped, with the reason in the
// status. After a failure, further calls return empty at once.
std::optional<DisplayObject> read_next_object(DisplayStream& stream) {
  if (stream.status != DISPLAY_READ_OK || stream.objects_read >= stream.object_count) {
    return std::nullopt;
  }
  DisplayObject object;
  int16_t kind = read_word(stream.in);
  if (!stream.in.ok) {
    stream.status = DISPLAY_CUT_SHORT;
    return std::nullopt;
  }
  // An object carries no length, so one of unknown kind cannot be passed over to find the next;
  // reading ends here.
  if (!is_known_kind(kind)) {
    stream.status = DISPLAY_UNKNOWN_KIND;
    return std::nullopt;
  }
  // This must come before read_object_part, which chooses the part by it.
  object.kind = static_cast<ObjectKind>(kind);
  if (!read_placement_block(stream.in, object.placement) || !read_object_part(stream.in, object)) {
    stream.status = DISPLAY_CUT_SHORT;
    return std::nullopt;
  }
  // Counted only when the object came whole, so a failed one is not included in objects_read.
  ++stream.objects_read;
  return object;
}

// Keeps what was read before any damage: if the third of five objects is cut short, the result
// holds two objects and the status DISPLAY_CUT_SHORT. Callers must look at the status to know
// whether the display is complete.
DisplayReadResult read_display(std::string_view bytes) {
  DisplayReadResult result;
  DisplayStream stream = start_display_stream(bytes);
  // A header without its backdrop is not handed over; the result then keeps the defaults for both.
  if (stream.backdrop_read) {
    result.display.header = stream.header;
    result.display.backdrop = stream.backdrop;
  }
  while (auto object = read_next_object(stream))
    result.display.objects.push_back(std::move(*object));
  // Taken after the loop, since read_next_object may change it up to the last call.
  result.status = stream.status;
  return result;
}

std::string write_display(const DisplayFile& display) {
  std::string out;
  write_display_header(out, display.header);
  write_backdrop_block(out, display.backdrop);
  // An object of no known kind has no part to write; it is left out so that the file reads.
  std::vector<const DisplayObject*> written;
  for (const DisplayObject& object : display.objects) {
    // The limit comes from the signed count word: a larger count would come back negative and be
    // read as no objects. Objects past it are dropped.
    if (is_known_kind(object.kind) && written.size() < INT16_MAX) written.push_back(&object);
  }
  // The count is that of the filtered list, not of display.objects, so it matches the objects that
  // follow.
  write_word(out, static_cast<int16_t>(written.size()));
  for (const DisplayObject* object : written) write_display_object(out, *object);
  return out;
}

// A library graph has neither date, backdrop nor kind word, only a version, a placement and the
// graph part. The version is not tested alone; a failure there shows in in.ok, which the placement
// reader returns. Bytes after the graph are ignored.
std::optional<LibraryGraphFile> read_library_graph(std::string_view bytes) {
  FieldReader in{{bytes}};
  LibraryGraphFile library;
  library.version = read_double(in);
  if (!read_placement_block(in, library.placement) || !read_graph_part(in, library.graph)) {
    return std::nullopt;
  }
  return library;
}

std::string write_library_graph(const LibraryGraphFile& library) {
  std::string out;
  write_double(out, library.version);
  write_placement_block(out, library.placement);
  write_graph_part(out, library.graph);
  return out;
}

// The bytes do not say which kind of object they hold, so the caller must pass the kind that was
// saved. With another kind the same bytes would be taken by the wrong layout.
std::optional<SavedObjectFile> read_saved_object(std::string_view bytes, ObjectKind kind) {
  FieldReader in{{bytes}};
  SavedObjectFile saved;
  saved.current_object = read_word(in);
  saved.object.kind = kind;
  if (!read_placement_block(in, saved.object.placement) || !read_object_part(in, saved.object)) {
    return std::nullopt;
  }
  return saved;
}

// The kind is left out, unlike in write_display_object, so it has to be remembered outside these
// bytes.
std::string write_saved_object(const SavedObjectFile& saved) {
  std::string out;
  write_word(out, saved.current_object);
  write_placement_block(out, saved.object.placement);
  write_object_part(out, saved.object);
  return out;
}
