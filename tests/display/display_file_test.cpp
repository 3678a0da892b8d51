// Displays written, read and written again give the same bytes; damaged files keep what came
// before the damage and say what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/display/display_io.h"
#include "tests/support/display_fixtures.h"

namespace {

// A packed text is a count of lines, then for each line a count of cells. A line with cells goes
// on with a justification byte and two bytes per cell, the character first; an empty line is just
// its 0. In the text below, 3 is the line count, 2 and 1 open "Hi", 0 is the empty line, and 1 and
// 0 open "A". Building the string from iterators keeps the zero bytes.
PackedText packed(std::initializer_list<uint8_t> bytes) {
  return {std::string(bytes.begin(), bytes.end())};
}

// "Hi" left-justified in colour 15 on line 1, then an empty line, then "A" centred.
PackedText two_line_text() { return packed({3, 2, 1, 'H', 16, 'i', 16, 0, 1, 0, 'A', 2}); }

DisplayObject text_object(double x) {
  DisplayObject object;
  object.kind = OBJECT_TEXT;
  object.placement.origin_x = x;
  object.placement.origin_y = 7500;
  object.text.text_box = make_box_style(BORDER_SHADOW, 9);
  object.text.text_border = encode_width_colour(0.004, 12);
  object.text.text = two_line_text();
  return object;
}

DisplayObject arrow_object() {
  DisplayObject object;
  object.kind = OBJECT_ARROW;
  object.placement.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // turned 90 degrees
  object.arrow = {.arrow_texture = -1,
                  .arrow_type = ARROW_POINTED,
                  .arrow_colour = 14,
                  .head_x = -0.25,
                  .head_y = 0,
                  .tail_x = 0.25,
                  .tail_y = 0};
  return object;
}

DisplayObject frame_object() {
  DisplayObject object;
  object.kind = OBJECT_FRAME;
  object.frame = {.frame_type = BORDER_DOUBLE,
                  .frame_colour = 10,
                  .frame_fill = 1,
                  .frame_texture = static_cast<int16_t>(0xFF00),
                  .frame_width = 3,
                  .corner_1_x = -0.4,
                  .corner_1_y = -0.2,
                  .corner_2_x = 0.4,
                  .corner_2_y = 0.2};
  return object;
}

// The sizes come from the decode functions, so they are values a stored word can hold: word 30
// gives 0.09999 and word 7 gives 0.0049. A size between two steps would not come back exactly.
CurveRecord curve(std::string spec, std::string legend, std::string colormap) {
  CurveRecord c;
  c.data_spec = std::move(spec);
  c.legend_text = std::move(legend);
  c.colormap_file = std::move(colormap);
  c.symbol_type = 3;
  c.symbol_size = decode_symbol_size(30);
  c.primary_colour = 12;
  c.secondary_colour = 9;
  c.curve_line_texture = static_cast<int16_t>(0xFF88);
  c.curve_line_width = decode_line_width(7);
  c.anchor_line = 2;
  c.area_fill = 5;
  c.data_projection = 1;
  return c;
}

DisplayObject graph_object() {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  GraphPart& g = object.graph;
  g.header.graph_type = GRAPH_EYE;
  g.graph_text_1 = "0.5";
  g.legend_placement.origin_x = 20000;
  g.axis_titles[0] = packed({1, 2, 0, 'X', 16, 'y', 16});
  g.axes[0].number_prefix = make_affix("$");
  g.axes[1].number_suffix = make_affix("kg");
  g.axes[2].minimum = -3.5;
  g.curves.push_back(curve("SINE.DAT/C1,2", "Sine", ""));
  g.curves.push_back(curve("", "", "LEVELS.DAT"));
  return object;
}

PlacementBlock placed_graph() {
  PlacementBlock placement;
  placement.origin_x = 15000;
  placement.size_x = 13125;
  return placement;
}

// Holds a graph, an arrow, a frame and two texts. Tests rely on the order and number of these
// objects: they index them, write the count 5 by hand and list the kinds, so a change here has to
// be carried there.
DisplayFile sample_display() {
  DisplayFile display = dated_display_on_grey_backdrop();
  display.objects = {graph_object(), text_object(5000), arrow_object(), frame_object(),
                     text_object(9000)};
  return display;
}

std::string sample_bytes() { return write_display(sample_display()); }

// Where the first object starts: after the header, the backdrop and the count.
size_t objects_start(const DisplayFile& display) {
  std::string prefix;
  write_display_header(prefix, display.header);
  write_backdrop_block(prefix, display.backdrop);
  return prefix.size() + 2;
}

}  // namespace

TEST(DisplayFile, WrittenReadAndWrittenAgainIsByteIdentical) {
  std::string first = sample_bytes();
  DisplayReadResult read = read_display(first);
  ASSERT_EQ(read.status, DISPLAY_READ_OK);
  ASSERT_EQ(read.display.objects.size(), 5u);
  // Comparing whole files covers each stored field without naming it. A field that writer and
  // reader both left out would not show here, so the next test checks chosen values one by one.
  EXPECT_EQ(write_display(read.display), first);
}

TEST(DisplayFile, ReadsBackWhatWasWritten) {
  DisplayFile display = read_display(sample_bytes()).display;
  EXPECT_EQ(display.header.version, 3.0);
  EXPECT_EQ(display.header.date_text, "Tue Dec 29, 2026");
  EXPECT_EQ(display.backdrop.edge_type, EDGE_LIGHTED);
  const GraphPart& g = display.objects[0].graph;
  EXPECT_EQ(g.header.graph_type, GRAPH_EYE);
  EXPECT_EQ(g.graph_text_1, "0.5");
  EXPECT_EQ(affix_text(g.axes[1].number_suffix), "kg");
  EXPECT_EQ(g.axes[2].minimum, -3.5);
  ASSERT_EQ(g.curves.size(), 2u);
  EXPECT_EQ(g.curves[0].data_spec, "SINE.DAT/C1,2");
  EXPECT_EQ(g.curves[1].colormap_file, "LEVELS.DAT");
  EXPECT_EQ(g.curves[0].area_fill, 5);
  EXPECT_NEAR(g.curves[0].symbol_size, 0.09999, 1e-9);
  EXPECT_NEAR(g.curves[0].curve_line_width, 0.0049, 1e-12);
  EXPECT_EQ(display.objects[2].arrow.arrow_colour, 14);
  EXPECT_EQ(display.objects[3].frame.frame_texture, static_cast<int16_t>(0xFF00));
  EXPECT_EQ(display.objects[4].placement.origin_x, 9000);
}

TEST(DisplayFile, SizesOfTheFormat) {
  DisplayFile empty;
  empty.header.date_text = "Tue Dec 29, 2026";
  // The version takes 8 bytes, the date 16 characters and a NUL, the backdrop 14 and the object
  // count 2.
  EXPECT_EQ(write_display(empty).size(), 41u);  // 8 + 17 + 14 + 2

  std::string bytes;
  write_backdrop_block(bytes, BackdropBlock{});
  EXPECT_EQ(bytes.size(), 14u);

  bytes.clear();
  write_arrow_part(bytes, ArrowPart{});
  // Three words and four doubles: 6 + 32 = 38. The frame below has five words and four doubles, 10
  // + 32 = 42.
  EXPECT_EQ(bytes.size(), 38u);
  bytes.clear();
  write_frame_part(bytes, FramePart{});
  EXPECT_EQ(bytes.size(), 42u);
  bytes.clear();
  write_placement_block(bytes, PlacementBlock{});
  EXPECT_EQ(bytes.size(), 112u);

  // A curve with three empty strings: length word 27, 29 bytes in all.
  bytes.clear();
  write_curve_record(bytes, CurveRecord{});
  ASSERT_EQ(bytes.size(), 29u);
  EXPECT_EQ(bytes[0], 27);
  EXPECT_EQ(bytes[1], 0);

  // A full line of 80 cells is 162 bytes; an empty text one byte.
  PackedText line{std::string("\x01\x50\x01", 3) + std::string(160, 'a')};
  FieldReader in{{line.bytes}};
  PackedText read;
  EXPECT_TRUE(read_packed_text(in, read));
  // One byte for the line count, then the cell count 0x50 = 80, the justification and 160 bytes of
  // cells.
  EXPECT_EQ(read.bytes.size(), 1u + 162u);
  bytes.clear();
  write_packed_text(bytes, PackedText{});
  EXPECT_EQ(bytes, std::string(1, '\0'));
}

TEST(DisplayFile, AxisRecordIsEightySixBytesAtItsOffsets) {
  GraphPart graph;
  graph.axes[0].number_prefix = make_affix("abcdefghij");  // kept to 8 characters
  graph.axes[0].multiplier = 2.5;
  graph.axes[0].suppression = 0x0102;
  graph.axes[0].minor_step = 0.125;
  std::string bytes;
  write_graph_part(bytes, graph);
  // 11 + 1 words, three empty strings, the legend placement, three one-byte titles.
  size_t axis_x = 24 + 3 + 112 + 3;
  ASSERT_EQ(bytes.size(), axis_x + 3 * AXIS_RECORD_BYTES + 2);
  std::string_view axis(bytes.data() + axis_x, AXIS_RECORD_BYTES);
  EXPECT_EQ(axis.substr(2, 9), std::string_view("abcdefgh\0", 9));
  double multiplier;
  // The value is copied out with memcpy because a double at this place in a byte buffer need not
  // be aligned.
  std::memcpy(&multiplier, axis.data() + 20, 8);
  EXPECT_EQ(multiplier, 2.5);
  EXPECT_EQ(axis[28], 0x02);
  EXPECT_EQ(axis[29], 0x01);
  double minor;
  std::memcpy(&minor, axis.data() + 78, 8);
  EXPECT_EQ(minor, 0.125);
}

TEST(DisplayFile, CurveRecordPassesOverFieldsItDoesNotKnow) {
  std::string bytes;
  write_curve_record(bytes, curve("A.DAT", "a", ""));
  // Four more bytes inside the record, then a second record.
  bytes[0] = static_cast<char>(bytes[0] + 4);
  // The length word grows from 27 + 5 + 1 = 33 to 37, small enough to change its low byte alone.
  // The reader has to move on by this length rather than by the fields it knows, or the second
  // record would seem to start at the extra bytes.
  bytes += "\x7f\x7f\x7f\x7f";
  write_curve_record(bytes, curve("B.DAT", "b", ""));
  FieldReader in{{bytes}};
  CurveRecord first, second;
  ASSERT_TRUE(read_curve_record(in, first));
  ASSERT_TRUE(read_curve_record(in, second));
  EXPECT_EQ(first.data_spec, "A.DAT");
  EXPECT_EQ(second.data_spec, "B.DAT");
  EXPECT_TRUE(at_end(in.cursor));
}

TEST(DisplayFile, StringsLongerThanTheirFieldsAreCutAndPassedOver) {
  std::string bytes;
  write_curve_record(bytes, curve(std::string(200, 'x'), std::string(100, 'y'), ""));
  FieldReader in{{bytes}};
  CurveRecord read;
  ASSERT_TRUE(read_curve_record(in, read));
  EXPECT_EQ(read.data_spec.size(), DATA_SPEC_CAPACITY);
  EXPECT_EQ(read.legend_text.size(), LEGEND_TEXT_CAPACITY);

  // A string in the file longer than its field: the rest is skipped up to its NUL.
  std::string long_spec;
  write_word(long_spec, 27 + 120);
  write_string(long_spec, std::string(120, 'z'));
  std::string tail;
  write_curve_record(tail, CurveRecord{});
  long_spec += tail.substr(3);  // the rest of an empty record after its first string
  FieldReader in2{{long_spec}};
  ASSERT_TRUE(read_curve_record(in2, read));
  EXPECT_EQ(read.data_spec, std::string(80, 'z'));
  EXPECT_TRUE(at_end(in2.cursor));
}

TEST(DisplayFile, MoreThanAHundredCurvesKeepsAHundredAndFindsTheNextObject) {
  DisplayFile display;
  display.objects = {graph_object(), text_object(1234)};
  std::string bytes = write_display(display);
  // Splice 150 curves in by hand: the writer stops at 100.
  std::string part;
  write_graph_part(part, display.objects[0].graph);
  GraphPart big = display.objects[0].graph;
  big.curves.clear();
  std::string curves;
  for (int i = 0; i < 150; ++i) write_curve_record(curves, curve("C" + std::to_string(i), "", ""));
  std::string head;
  write_graph_part(head, big);  // ends with the count word 0
  head.resize(head.size() - 2);
  write_word(head, 150);
  // The graph part follows the object's kind word, 2 bytes, and its placement block, 112 bytes.
  size_t start = objects_start(display) + 2 + 112;
  std::string spliced = bytes.substr(0, start) + head + curves + bytes.substr(start + part.size());
  DisplayReadResult read = read_display(spliced);
  ASSERT_EQ(read.status, DISPLAY_READ_OK);
  ASSERT_EQ(read.display.objects.size(), 2u);
  // Curves C0 to C99 are kept. The other 50 still have to be read past, or the text object would
  // not be found with its origin of 1234.
  EXPECT_EQ(read.display.objects[0].graph.curves.size(), 100u);
  EXPECT_EQ(read.display.objects[0].graph.curves[99].data_spec, "C99");
  EXPECT_EQ(read.display.objects[1].placement.origin_x, 1234);
}

// A file cut at any byte is read without harm and keeps every object that lies whole before the
// cut; nothing of the object that was cut shows.
TEST(DisplayFile, CutAtEveryByteKeepsTheObjectsBefore) {
  DisplayFile display = sample_display();
  std::string bytes = write_display(display);
  std::vector<size_t> object_ends;
  std::string prefix;
  write_display_header(prefix, display.header);
  write_backdrop_block(prefix, display.backdrop);
  size_t backdrop_end = prefix.size();
  write_word(prefix, 5);
  for (const DisplayObject& object : display.objects) {
    write_display_object(prefix, object);
    object_ends.push_back(prefix.size());
  }
  // Guards the offsets just collected: they hold only if the file built piece by piece equals the
  // one write_display makes.
  ASSERT_EQ(prefix, bytes);

  // The loop stops before the full size, so each of these files lacks at least one byte and must
  // report DISPLAY_CUT_SHORT, even when only the last object is affected. An object counts as
  // whole if its end lies at or before the cut.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    DisplayReadResult read = read_display(std::string_view(bytes).substr(0, cut));
    size_t whole = std::count_if(object_ends.begin(), object_ends.end(),
                                 [&](size_t end) { return end <= cut; });
    ASSERT_EQ(read.status, DISPLAY_CUT_SHORT) << "cut at " << cut;
    ASSERT_EQ(read.display.objects.size(), whole) << "cut at " << cut;
    // The sample's backdrop is on and a fresh one is off, so backdrop_on tells whether the block
    // was kept or left at its default.
    bool backdrop_kept = cut >= backdrop_end;
    EXPECT_EQ(read.display.backdrop.backdrop_on, backdrop_kept ? 1 : 0) << "cut at " << cut;
  }
}

TEST(DisplayFile, UnknownKindEndsTheObjectsThere) {
  DisplayFile display;
  display.objects = {text_object(1), arrow_object()};
  std::string bytes = write_display(display);
  size_t second = objects_start(display);
  std::string first_object;
  write_display_object(first_object, display.objects[0]);
  // Now the offset of the second object's kind word, which the loop overwrites low byte first.
  second += first_object.size();
  for (int16_t kind : {4, -1, 0x7fff}) {
    std::string damaged = bytes;
    damaged[second] = static_cast<char>(kind & 0xFF);
    damaged[second + 1] = static_cast<char>((kind >> 8) & 0xFF);
    DisplayReadResult read = read_display(damaged);
    EXPECT_EQ(read.status, DISPLAY_UNKNOWN_KIND);
    ASSERT_EQ(read.display.objects.size(), 1u);
    EXPECT_EQ(read.display.objects[0].kind, OBJECT_TEXT);
  }
}

TEST(DisplayFile, StreamReadsObjectByObject) {
  std::string bytes = sample_bytes();
  // Starting the stream already reads the header, the backdrop and the object count; the objects
  // then come one per call until an empty result ends the loop. The status is checked afterwards,
  // because the end of the loop alone does not tell whether the reading went well.
  DisplayStream stream = start_display_stream(bytes);
  EXPECT_TRUE(stream.backdrop_read);
  EXPECT_EQ(stream.object_count, 5);
  std::vector<ObjectKind> kinds;
  while (auto object = read_next_object(stream)) kinds.push_back(object->kind);
  EXPECT_EQ(stream.status, DISPLAY_READ_OK);
  EXPECT_EQ(kinds, (std::vector<ObjectKind>{OBJECT_GRAPH, OBJECT_TEXT, OBJECT_ARROW, OBJECT_FRAME,
                                            OBJECT_TEXT}));
}

TEST(DisplayFile, PackedTextCountsComeFromTheFileSafely) {
  struct Case {
    std::string bytes;
    bool complete;
    size_t kept;
  };
  // Two empty lines take three bytes, the count and two zeros. In the last case 0x80 is negative
  // as a signed byte, so no line is read and 0x05 is not taken into the text.
  const Case cases[] = {
      {std::string(1, '\0'), true, 1},
      {std::string("\x02\x00\x00", 3), true, 3},
      {std::string("\x01\xff\x00", 3), false, 0},  // 255 cells promised, none there
      {std::string("\x0a\x00", 2), false, 0},      // ten lines promised, one there
      {std::string("\x80\x05", 2), true, 1},       // a count of 128 reads as no lines
  };
  for (const Case& c : cases) {
    FieldReader in{{c.bytes}};
    PackedText text;
    EXPECT_EQ(read_packed_text(in, text), c.complete) << testing::PrintToString(c.bytes);
    if (c.complete) {
      EXPECT_EQ(text.bytes.size(), c.kept);
    }
  }
}

TEST(DisplayFile, OldVersionsCarryNoDate) {
  DisplayFile display;
  display.header.version = 1.0;
  display.header.date_text = "ignored";
  std::string bytes = write_display(display);
  // A version 1.0 file leaves out the 17 date bytes although a date was set: 24 bytes instead of
  // 41.
  EXPECT_EQ(bytes.size(), 8u + 14u + 2u);
  DisplayReadResult read = read_display(bytes);
  EXPECT_EQ(read.status, DISPLAY_READ_OK);
  EXPECT_EQ(read.display.header.version, 1.0);
  EXPECT_EQ(read.display.header.date_text, "");
}

TEST(ValueEncodings, WidthsColoursAndSizes) {
  // The high byte holds the width in steps of 0.0002 and the low byte the colour: 0.002 / 0.0002 =
  // 10 = 0x0A, and 15 = 0x0F. At 0.0512 the step count is 256, which no longer fits the byte and
  // leaves 0.
  EXPECT_EQ(encode_width_colour(0.002, 15), 0x0A0F);
  EXPECT_EQ(decode_width_colour(0x0A0F).colour, 15);
  EXPECT_NEAR(decode_width_colour(0x0A0F).width, 0.002, 1e-12);
  EXPECT_EQ(encode_width_colour(0.0512, 3), 0x0003);  // wraps
  EXPECT_EQ(encode_width_colour(NAN, 3), 0x0003);
  // Line widths go in steps of 0.0007, so 0.0049 gives 7; symbol sizes go in steps of 0.003333, so
  // 0.009999 gives 3. A symbol size too large for the word stops at 0xFFFF.
  EXPECT_EQ(encode_line_width(0.0049), 7);
  EXPECT_EQ(encode_line_width(-1), 0);
  EXPECT_EQ(encode_line_width(INFINITY), 0);
  EXPECT_EQ(static_cast<uint16_t>(encode_symbol_size(1e9)), 0xFFFF);
  EXPECT_EQ(encode_symbol_size(0.009999), 3);
  // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would not
  // end. Words above 0x7FFF are negative as int16_t and must survive too.
  for (int word = 0; word <= 0xFFFF; ++word) {  // every stored word comes back
    auto w = static_cast<int16_t>(static_cast<uint16_t>(word));
    EXPECT_EQ(encode_line_width(decode_line_width(w)), w) << word;
    EXPECT_EQ(encode_symbol_size(decode_symbol_size(w)), w) << word;
  }
  EXPECT_TRUE(is_filled(0x0001));
  EXPECT_EQ(fill_colour(0x0C01), 12);
  EXPECT_EQ(box_border_type(make_box_style(BORDER_DOUBLE, 9)), BORDER_DOUBLE);
  EXPECT_EQ(box_background(make_box_style(BORDER_DOUBLE, 9)), 9);
}

TEST(ValueEncodings, ViewAnglesOfAMatrix) {
  // An element of 0.001 is a turn of about 0.06 degrees, which counts as none; the angles are then
  // exactly 0.
  ViewAngles still = matrix_to_view_angles({1, 0.001, 0, -0.001, 1, 0, 0, 0, 1});
  EXPECT_EQ(still.first, 0);
  EXPECT_EQ(still.second, 0);
  EXPECT_EQ(still.third, 0);
  double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  ViewAngles turned = matrix_to_view_angles({c, s, 0, -s, c, 0, 0, 0, 1});
  EXPECT_NEAR(turned.third, 30, 1e-9);
  EXPECT_EQ(turned.first, 0);
  // A half turn could be given as 180 or -180; the positive one is expected.
  ViewAngles upside = matrix_to_view_angles({-1, 0, 0, 0, -1, 0, 0, 0, 1});
  EXPECT_NEAR(upside.third, 180, 1e-9);
  // 5, 7 and 3 cannot occur in a rotation, and an arc sine or cosine of them is NaN, yet the
  // angles must come out finite.
  ViewAngles broken = matrix_to_view_angles({NAN, 5, 0, 7, NAN, 0, 3, 0, 1});
  EXPECT_TRUE(std::isfinite(broken.first) && std::isfinite(broken.second) &&
              std::isfinite(broken.third));
}

TEST(ValueEncodings, DateText) {
  // The expected texts are in UTC, so the zone is fixed first, and tzset makes the change take
  // effect. It stays set for tests that run later in this process.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(display_date_text(1798502400), "Tue Dec 29, 2026");
  // A one-digit day is padded with a blank, so this text has 16 characters like the other.
  EXPECT_EQ(display_date_text(0), "Thu Jan  1, 1970");
}

TEST(DisplayFile, LibraryGraphAndSavedObjectRoundTrip) {
  LibraryGraphFile library{
      .version = 3.0, .placement = placed_graph(), .graph = graph_object().graph};
  std::string bytes = write_library_graph(library);
  EXPECT_EQ(
      bytes.size(), 8 + 112 + [] {
        std::string part;
        write_graph_part(part, graph_object().graph);
        return part.size();
      }());
  std::optional<LibraryGraphFile> read = read_library_graph(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(write_library_graph(*read), bytes);
  // One missing byte gives no graph at all, unlike a display, which keeps its whole objects.
  EXPECT_FALSE(read_library_graph(std::string_view(bytes).substr(0, bytes.size() - 1)));

  for (const DisplayObject& object : sample_display().objects) {
    SavedObjectFile saved{.current_object = 4, .object = object};
    std::string parked = write_saved_object(saved);
    std::optional<SavedObjectFile> back = read_saved_object(parked, object.kind);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->current_object, 4);
    EXPECT_EQ(write_saved_object(*back), parked);
    EXPECT_FALSE(
        read_saved_object(std::string_view(parked).substr(0, parked.size() - 1), object.kind));
  }
}

// Whatever bytes a file holds, what the reader keeps is written so that it reads back the same:
// every byte of a display set in turn to values that mean trouble.
TEST(DisplayFile, DamagedBytesReadBackTheSameOnceWritten) {
  std::string bytes = sample_bytes();
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(value);
      // Damage may end the first read early, so its status is not checked. What it kept is written
      // and must then read back without error, with as many objects, and give the same bytes when
      // written again.
      DisplayReadResult first = read_display(damaged);
      std::string written = write_display(first.display);
      DisplayReadResult second = read_display(written);
      ASSERT_EQ(second.status, DISPLAY_READ_OK) << "byte " << at << " = " << int(value);
      ASSERT_EQ(second.display.objects.size(), first.display.objects.size()) << at;
      ASSERT_EQ(write_display(second.display), written) << "byte " << at << " = " << int(value);
    }
  }
}

TEST(DisplayFile, AnObjectOfNoKnownKindIsNotWritten) {
  DisplayFile display = sample_display();
  display.objects[1].kind = static_cast<ObjectKind>(7);
  DisplayReadResult read = read_display(write_display(display));
  EXPECT_EQ(read.status, DISPLAY_READ_OK);
  // The object of kind 7 is left out and the count written matches the other four; a count of 5
  // would make the file look cut short.
  EXPECT_EQ(read.display.objects.size(), 4u);
}
