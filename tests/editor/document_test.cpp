// The editor's document and its files, run in this process in a scratch directory of its own:
// the rewrite of every mode, display and library loading with stand-in version converters, the
// parked object, the display save, the state file and the product settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/files/binary_io.h"
#include "editor/document/document.h"
#include "editor/document/editor_state_file.h"
#include "editor/document/product_settings.h"
#include "editor/forms/forms.h"
#include "editor/startup.h"
#include "editor/ui/cells.h"
#include "editor/ui/frame.h"
#include "editor/view/object_table.h"
#include "editor/view/sketch.h"
#include "editor/view/view_geometry.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/editor/editor_pc.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory that is the current one for the test.
struct InScratch : testing::Test {
  // Taken when the fixture is built, before SetUp changes the current directory, so TearDown has
  // the old one to go back to.
  fs::path previous = fs::current_path();
  fs::path directory;
  Editor editor;

  // The process number and the test's name make the directory's name, so tests running side by
  // side do not meet. What an earlier run left under the same name is removed first.
  void SetUp() override {
    directory =
        fs::temp_directory_path() / ("editor-document-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory);
    fs::create_directories(directory);
    // This must come before the two dos_current_directory() calls, or the editor's home and data
    // directories would point outside the scratch directory.
    fs::current_path(directory);
    editor.ui.home_directory = dos_current_directory();
    editor.ui.data_directory = dos_current_directory();
    // The last argument 0 keeps a font directory that is already set in the environment.
    setenv("MERIDOVA_FONT_DIR", pc_home_directory().c_str(), 0);  // the message line's text
  }
  // The directory is left before it is removed. After a failure it stays, so its files can be
  // looked at.
  void TearDown() override {
    fs::current_path(previous);
    if (!HasFailure()) fs::remove_all(directory);
  }

  // A missing file reads as "", the same as an empty one; where the difference matters the tests
  // ask dos_file_exists.
  static std::string read(const std::string& name) { return dos_read_file(name).value_or(""); }

  // The display in MV_WORK0, current.
  void start_with(const DisplayFile& display) {
    // ASSERT_TRUE returns from this helper but not from the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(dos_write_file("MV_WORK0", write_display(display)));
    // With index 0 current, the next rewrite goes into MV_WORK1.
    editor.doc.work_file_index = 0;
    editor.doc.object_count = static_cast<int>(display.objects.size());
  }

  // Reads through the editor, so after a rewrite it follows the editor to the work file that is
  // then current.
  DisplayFile current_display() { return read_work_display(editor, false).display; }

  // A converter in the current directory that rewrites the version of the file it is given:
  // in place (MVVER200) or into the file named by its third argument (MVVER300).
  static void install_converter(const std::string& program, const std::string& version_bytes,
                                bool in_place) {
    // Each run adds its program name and arguments to CONVERTED.TXT, which gives the order of the
    // runs as well. The first eight bytes, the version, are replaced: printf writes the new ones
    // and tail copies from the ninth byte on. The result goes to a .new file first because in
    // place the output is also the input, and the redirection would empty it before tail could
    // read it.
    std::ofstream script(program);
    script << "#!/bin/sh\n"
           << "echo \"" << program << " $@\" >> CONVERTED.TXT\n"
           << (in_place ? "out=\"$1\"\n" : "out=\"$2\"\n") << "{ printf '" << version_bytes
           << "'; tail -c +9 \"$1\"; } > \"$out.new\"\n"
           << "mv \"$out.new\" \"$out\"\n";
    // Closing writes out what is still buffered, so the whole script is on disk before the editor
    // runs it.
    script.close();
    fs::permissions(program, fs::perms::owner_all);
  }
};

// Writes the eight bytes of the version as octal escapes for the shell's printf, since bytes such
// as NUL cannot stand in a script as they are. A byte 0x40 becomes \100.
std::string version_escape(double version) {
  std::string bytes;
  write_double(bytes, version);
  std::string escaped;
  char octal[8];
  // The bytes are taken as unsigned: 0xff gives \377, three digits, where a negative char would be
  // widened to a long octal number and not fit the buffer.
  for (unsigned char c : bytes) {
    std::snprintf(octal, sizeof octal, "\\%03o", c);
    escaped += octal;
  }
  return escaped;
}

// The bytes of a display of an older version: no backdrop block before 3.0.
std::string old_display_bytes(double version, const DisplayFile& display) {
  std::string out;
  DisplayHeader header = display.header;
  // Just the number is changed; the header is still written by today's writer, so this serves for
  // versions whose header has the same layout.
  header.version = version;
  write_display_header(out, header);
  write_word(out, static_cast<int16_t>(display.objects.size()));
  for (const DisplayObject& object : display.objects) write_display_object(out, object);
  return out;
}

// The kinds in file order, which is enough to tell where a rewrite put, dropped or doubled an
// object.
std::vector<int> kinds_of(const DisplayFile& display) {
  std::vector<int> kinds;
  for (const DisplayObject& object : display.objects) kinds.push_back(object.kind);
  return kinds;
}

TEST_F(InScratch, EveryRewriteModeGoesIntoTheOtherWorkFile) {
  struct Case {
    RewriteMode mode;
    // The index the current object holds in the display; 4 is one past the last object and -1 is
    // none.
    int current;
    std::vector<int> kinds;  // of the result; the current object is an arrow
  };
  // The sample holds text, frame, arrow, graph at 0 to 3. To back with index 2, the arrow leaves
  // its place and is written first. To front with index 0, the text is dropped from its place and
  // the current object goes in last, as an arrow because that is the kind passed in, so two arrows
  // result. Append leaves the four as they are and adds a fifth.
  const Case cases[] = {
      {REWRITE_REPLACE, 1, {OBJECT_TEXT, OBJECT_FRAME, OBJECT_ARROW, OBJECT_GRAPH}},
      {REWRITE_DELETE, 1, {OBJECT_TEXT, OBJECT_ARROW, OBJECT_GRAPH}},
      {REWRITE_TO_BACK, 2, {OBJECT_ARROW, OBJECT_TEXT, OBJECT_FRAME, OBJECT_GRAPH}},
      {REWRITE_TO_FRONT, 0, {OBJECT_FRAME, OBJECT_ARROW, OBJECT_GRAPH, OBJECT_ARROW}},
      {REWRITE_APPEND, 4, {OBJECT_TEXT, OBJECT_FRAME, OBJECT_ARROW, OBJECT_GRAPH, OBJECT_ARROW}},
      {REWRITE_HEADER_ONLY, -1, {OBJECT_TEXT, OBJECT_FRAME, OBJECT_ARROW, OBJECT_GRAPH}},
  };
  const DisplayFile before = sample_display();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Every case starts again from MV_WORK0, so the target is MV_WORK1 each time and the result of
    // the case before is written over.
    start_with(before);
    editor.doc.edit_count = 0;
    editor.doc.current = sample_arrow(1, 2);
    editor.doc.current.kind = OBJECT_FRAME;  // the kind passed in counts, not this
    editor.doc.current_object = c.current;
    // The replaced frame keeps its kind word: the current object's frame part goes in.
    if (c.mode == REWRITE_REPLACE) editor.doc.current = sample_frame(5, 6);
    ASSERT_TRUE(rewrite_display(editor, c.mode, OBJECT_ARROW));
    EXPECT_EQ(editor.doc.work_file_index, 1);
    EXPECT_EQ(editor.doc.edit_count, 1);
    const DisplayFile after = current_display();
    EXPECT_EQ(kinds_of(after), c.kinds);
    EXPECT_EQ(editor.doc.object_count, static_cast<int>(c.kinds.size()));
    EXPECT_EQ(read("MV_WORK0"), write_display(before)) << "the previous display stays whole";
    // A rewrite carries the date over, whereas loading a file sets a new one.
    EXPECT_EQ(after.header.date_text, before.header.date_text);
  }
}

// The new backdrop is set in editor.doc and reaches the file by the header rewrite. The delete
// that follows goes through the other work file and must carry the backdrop along. Four objects
// less the deleted one leave three, and the two rewrites count as two edits.
TEST_F(InScratch, AHeaderRewriteKeepsTheNewBackdropThroughLaterRewrites) {
  start_with(sample_display());
  editor.doc.backdrop.backdrop_on = 1;
  editor.doc.backdrop.backdrop_colour = 3;
  editor.doc.current_object = -1;
  ASSERT_TRUE(rewrite_display(editor, REWRITE_HEADER_ONLY, OBJECT_GRAPH));
  editor.doc.current = sample_text(0, 0, "x");
  editor.doc.current_object = 0;
  ASSERT_TRUE(rewrite_display(editor, REWRITE_DELETE, OBJECT_TEXT));
  const DisplayFile after = current_display();
  EXPECT_EQ(after.backdrop.backdrop_on, 1);
  EXPECT_EQ(after.backdrop.backdrop_colour, 3);
  EXPECT_EQ(after.objects.size(), 3u);
  EXPECT_EQ(editor.doc.edit_count, 2);
}

// The index may move to the new file only once that file is written. Here it cannot be, so index
// and edit count stay, a message is raised, and the four objects are still read from MV_WORK0.
TEST_F(InScratch, ARewriteThatCannotBeWrittenLeavesThePreviousFileCurrent) {
  start_with(sample_display());
  fs::create_directory("MV_WORK1");  // the target cannot be a file
  editor.doc.current_object = 0;
  EXPECT_FALSE(rewrite_display(editor, REWRITE_DELETE, OBJECT_TEXT));
  EXPECT_EQ(editor.doc.work_file_index, 0);
  EXPECT_EQ(editor.doc.edit_count, 0);
  EXPECT_TRUE(editor.ui.message_pending);
  EXPECT_EQ(current_display().objects.size(), 4u);
}

TEST_F(InScratch, ARewriteOfADamagedWorkFileIsRefused) {
  const std::string whole = write_display(sample_display());
  // Five bytes off the end damage the last object, while the header and the object count are still
  // whole. The delete concerns object 0, so the damage is found only if the objects after it are
  // read too.
  ASSERT_TRUE(dos_write_file("MV_WORK0", whole.substr(0, whole.size() - 5)));
  editor.doc.current_object = 0;
  EXPECT_FALSE(rewrite_display(editor, REWRITE_DELETE, OBJECT_TEXT));
  EXPECT_EQ(editor.doc.work_file_index, 0);
  // A refused rewrite leaves no partly written target behind.
  EXPECT_FALSE(dos_file_exists("MV_WORK1"));
}

// The name is given in small letters and must come out in capitals, as the file is named on disk.
// The edits and zoom set beforehand belong to the former display and have to be gone after the
// load.
TEST_F(InScratch, LoadingTakesTheObjectsByteForByteAndDatesTheDisplayAnew) {
  DisplayFile display = sample_display();
  display.backdrop.backdrop_on = 1;
  ASSERT_TRUE(dos_write_file("SAMPLE.DCF", write_display(display)));
  create_empty_display(editor);
  editor.doc.edit_count = 3;
  editor.view.zoom = {2, 2, 100, 100};
  editor.view.zoom_depth = 2;
  ASSERT_TRUE(load_display_file(editor, "sample.dcf"));
  const DisplayFile loaded = current_display();
  // Comparing the written form covers every field that goes into the file, without listing them.
  EXPECT_EQ(object_bytes(loaded), object_bytes(display));
  EXPECT_EQ(loaded.backdrop.backdrop_on, 1);
  EXPECT_EQ(loaded.header.version, 3.0);
  // The date depends on the day of the run, so its length is checked: "Tue Dec 29, 2026" has 16
  // characters.
  EXPECT_EQ(loaded.header.date_text.size(), 16u);
  EXPECT_EQ(editor.doc.display_file, "SAMPLE.DCF");
  EXPECT_EQ(editor.doc.edit_count, 0);
  EXPECT_EQ(editor.doc.object_count, 4);
  EXPECT_EQ(editor.view.zoom.x_scale, 1.0);
  EXPECT_EQ(editor.view.zoom_depth, 0);
  EXPECT_FALSE(dos_file_exists("CONVERTED.TXT")) << "a version 3.0 display needs no converter";
}

TEST_F(InScratch, AFailedLoadKeepsTheDisplayItsNameAndItsEdits) {
  struct Case {
    const char* name;
    std::string bytes;  // none: the file is missing
    const char* message;
  };
  // Two rows of plain numbers, a data file under a display's extension, so the contents and not
  // the name must give it away.
  std::string data_file = "1 2\r\n3 4\r\n";
  // (A file cut short or too new is told in a message box, which the tests through the
  // program answer.)
  const Case cases[] = {
      {"MISSING.DCF", "", "Error: MISSING.DCF not found"},
      {"DATA.DCF", data_file, "Must be a DCF to load.  Use Add Graph command for data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty bytes mean that no file is written, which makes the missing-file case.
    if (!c.bytes.empty()) {
      ASSERT_TRUE(dos_write_file(c.name, c.bytes));
    }
    start_with(sample_display());
    editor.doc.display_file = "KEEP.DCF";
    editor.doc.edit_count = 2;
    // Cleared for each case, or the message of the first would let the second pass without one.
    editor.ui.message_pending = false;
    EXPECT_FALSE(load_display_file(editor, c.name));
    EXPECT_TRUE(editor.ui.message_pending);
    EXPECT_EQ(editor.doc.display_file, "KEEP.DCF");
    EXPECT_EQ(editor.doc.edit_count, 2);
    EXPECT_EQ(current_display().objects.size(), 4u);
  }
}

// A display of version 1.5 goes through both converters: MVVER200 turns OLD.DCF into 2.01 in
// place, then MVVER300 writes a 2.2 copy to MV_WORK2, which is loaded. Version 2.01 needs the
// second step alone, and 2.2 is read directly. Whatever the way, the work display ends as 3.0.
TEST_F(InScratch, OldDisplaysGoThroughTheConvertersTheirVersionNeeds) {
  install_converter("MVVER200.PGM", version_escape(2.01), true);
  install_converter("MVVER300.PGM", version_escape(2.2), false);
  struct Case {
    double version;
    const char* converted;  // the converters' argument lines
  };
  const Case cases[] = {
      {1.5, "MVVER200.PGM OLD.DCF DISPLAY\nMVVER300.PGM OLD.DCF MV_WORK2 DISPLAY\n"},
      {2.01, "MVVER300.PGM OLD.DCF MV_WORK2 DISPLAY\n"},
      {2.2, ""},
  };
  const DisplayFile display = sample_display();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The log is added to by each run, so it has to go between cases. Removing a file that is not
    // there is no error.
    fs::remove("CONVERTED.TXT");
    // Written anew for each case, since MVVER200 changes OLD.DCF itself.
    ASSERT_TRUE(dos_write_file("OLD.DCF", old_display_bytes(c.version, display)));
    create_empty_display(editor);
    ASSERT_TRUE(load_display_file(editor, "OLD.DCF"));
    // For version 2.2 no converter runs and no log exists, which read() gives as "".
    EXPECT_EQ(read("CONVERTED.TXT"), c.converted);
    const DisplayFile loaded = current_display();
    EXPECT_EQ(loaded.header.version, 3.0);
    // The old file has no backdrop block, so the backdrop comes out switched off.
    EXPECT_EQ(loaded.backdrop.backdrop_on, 0);
    EXPECT_EQ(object_bytes(loaded), object_bytes(display));
    // The converted copy is temporary and must be gone after the load.
    EXPECT_FALSE(dos_file_exists("MV_WORK2"));
  }
}

// Version 2.01 needs MVVER300, and this test installs no converter. The empty display made
// beforehand has to stay current, so none of the old file's objects may show up in it.
TEST_F(InScratch, AConverterThatCannotStartIsReported) {
  ASSERT_TRUE(dos_write_file("OLD.DCF", old_display_bytes(2.01, sample_display())));
  create_empty_display(editor);
  EXPECT_FALSE(load_display_file(editor, "OLD.DCF"));
  EXPECT_TRUE(editor.ui.message_pending);
  EXPECT_EQ(current_display().objects.size(), 0u);
}

TEST_F(InScratch, LibraryGraphsRoundTripAndRefuseWhatIsCutShortOrNewer) {
  editor.doc.current = sample_graph(1000, 2000, GRAPH_SURFACE);
  editor.doc.current.graph.header.type_option_1 = 1;  // hidden lines, kept for a surface
  ASSERT_TRUE(save_library_graph(editor, "LIB.LCF"));
  const std::string bytes = read("LIB.LCF");
  // Another kind of object takes the place of the graph, so what is checked below can only have
  // come from the file.
  editor.doc.current = sample_text(0, 0, "other");
  // Success is 1; each refusal below gives EV_ESC.
  ASSERT_EQ(load_library_graph(editor, "LIB.LCF"), 1);
  EXPECT_EQ(editor.doc.current.kind, OBJECT_GRAPH);
  EXPECT_EQ(editor.doc.current.graph.header.type_option_1, 1);
  EXPECT_EQ(editor.doc.current.graph.curves.size(), 1u);
  // Writing the loaded graph again must give the very bytes of the file, so no stored field is
  // lost or altered on the way.
  EXPECT_EQ(write_library_graph(
                {.placement = editor.doc.current.placement, .graph = editor.doc.current.graph}),
            bytes);

  ASSERT_TRUE(dos_write_file("CUT.LCF", bytes.substr(0, bytes.size() - 3)));
  EXPECT_EQ(load_library_graph(editor, "CUT.LCF"), EV_ESC);
  // The version is the first eight bytes of the file. Putting 3.5 there makes a file that is whole
  // but newer than the 3.0 the editor writes.
  std::string newer = bytes;
  std::string version;
  write_double(version, 3.5);
  newer.replace(0, 8, version);
  ASSERT_TRUE(dos_write_file("NEW.LCF", newer));
  EXPECT_EQ(load_library_graph(editor, "NEW.LCF"), EV_ESC);
  EXPECT_EQ(load_library_graph(editor, "NONE.LCF"), EV_ESC);
}

// The index is parked along with the object. Both are overwritten in between, and 7 belongs to no
// display here, so it can come back only from the temporary file.
TEST_F(InScratch, TheParkedObjectComesBackWithItsIndex) {
  editor.doc.current = sample_frame(300, 400);
  editor.doc.current_object = 7;
  ASSERT_TRUE(save_object_to_temp(editor, OBJECT_FRAME));
  editor.doc.current = sample_text(0, 0, "x");
  editor.doc.current_object = 0;
  ASSERT_TRUE(load_object_from_temp(editor, OBJECT_FRAME));
  EXPECT_EQ(editor.doc.current_object, 7);
  EXPECT_EQ(editor.doc.current.frame.frame_colour, 10);
  EXPECT_EQ(editor.doc.current.placement.origin_x, 300);
}

// The first save finds a file of that name, which becomes OUT.BAK, and the new file equals the
// current work file byte for byte. Only a save that succeeds may clear the edit count and change
// the display's name.
TEST_F(InScratch, SavingKeepsABackupAndReplacesOnlyWhenComplete) {
  start_with(sample_display());
  ASSERT_TRUE(dos_write_file("OUT.DCF", "old"));
  editor.doc.edit_count = 4;
  ASSERT_TRUE(save_display_file(editor, "out.dcf"));
  EXPECT_EQ(read("OUT.DCF"), read("MV_WORK0"));
  EXPECT_EQ(read("OUT.BAK"), "old");
  EXPECT_EQ(editor.doc.edit_count, 0);
  EXPECT_EQ(editor.doc.display_file, "OUT.DCF");

  // A directory already has the name, so the file cannot be put there. The edit stays counted and
  // the name stays OUT.DCF from the save before.
  fs::create_directory("BLOCKED.DCF");
  editor.doc.edit_count = 1;
  editor.settings.create_backup = 0;
  EXPECT_FALSE(save_display_file(editor, "BLOCKED.DCF"));
  EXPECT_EQ(editor.doc.edit_count, 1);
  EXPECT_EQ(editor.doc.display_file, "OUT.DCF");
}

// With index 1 the frame ends up current; the graph stands behind it at 3, yet graph_count must be
// 1. With -1 nothing is selected and the last object read, the graph, remains. Loading by index
// returns the object's kind, or -1 when the index is past the end, as 9 is with four objects.
TEST_F(InScratch, ResumingKeepsTheCurrentObjectOrTheLast) {
  start_with(sample_display());
  editor.doc.current_object = 1;
  load_objects_until_selected(editor);
  EXPECT_EQ(editor.doc.current.kind, OBJECT_FRAME);
  EXPECT_EQ(editor.doc.graph_count, 1);
  editor.doc.current_object = -1;
  load_objects_until_selected(editor);
  EXPECT_EQ(editor.doc.current.kind, OBJECT_GRAPH);
  EXPECT_EQ(load_object_by_index(editor, 2), OBJECT_ARROW);
  EXPECT_EQ(load_object_by_index(editor, 9), -1);
}

TEST_F(InScratch, TheObjectTableOffersWhatEachModeAsksFor) {
  // Set before any table is built, because the outline points are checked against this layout's
  // view.
  editor.ui.layout = layout_for(VideoConfig{18, 640, 480, 16, 80, 30}, 1.37);
  DisplayFile display = sample_display();
  // The pie becomes object 4, so the display has five objects and two graphs.
  display.objects.push_back(sample_graph(20000, 20000, GRAPH_PIE));
  display.backdrop.backdrop_on = 1;
  start_with(display);
  struct Case {
    TableMode mode;
    std::vector<int> kinds;  // SelectKind of each record
  };
  // The XY graph gives two records, itself and its legend; the pie gives one. The backdrop has a
  // record in TABLE_ALL only, and TABLE_GRAPHS offers just one of the two graphs.
  const Case cases[] = {
      {TABLE_ALL,
       {SELECT_TEXT, SELECT_FRAME, SELECT_ARROW, SELECT_GRAPH, SELECT_LEGEND, SELECT_GRAPH,
        SELECT_BACKDROP}},
      {TABLE_GRAPHS, {SELECT_GRAPH}},
      {TABLE_GRAPHS_AND_LEGENDS, {SELECT_GRAPH, SELECT_LEGEND, SELECT_GRAPH}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const ObjectTable table = build_object_table(editor, c.mode);
    std::vector<int> kinds;
    for (const OutlineRecord& record : table.records) {
      kinds.push_back(record.select_kind);
      // An outline must stay inside the view, whatever the object's size and place.
      for (int i = 0; i < record.point_count; ++i) {
        EXPECT_TRUE(rect_holds(editor.ui.layout.view, record.points[i].x, record.points[i].y));
      }
    }
    EXPECT_EQ(kinds, c.kinds);
  }
  // Record numbers and object numbers part after the legend: records 3 and 4 both name object 3,
  // record 5 is the pie, object 4, and record 6 is the backdrop, whose index 5 equals the number
  // of objects.
  const ObjectTable table = build_object_table(editor, TABLE_ALL);
  EXPECT_EQ(table.records[4].object_index, 3) << "a legend names its graph";
  EXPECT_EQ(table.records[6].object_index, 5) << "the backdrop stands after the objects";
  EXPECT_EQ(table.records[2].shape, SHAPE_LINE);
  EXPECT_EQ(table.records[2].move_handle, 2);
  EXPECT_EQ(table.records[5].shape, SHAPE_POLYGON) << "a pie's circle";
  EXPECT_EQ(editor.doc.graph_count, 2);

  // A display of 120 frames fills the table up to its 99 records.
  DisplayFile many;
  for (int i = 0; i < 120; ++i) many.objects.push_back(sample_frame(1000 + 100 * i, 5000));
  start_with(many);
  EXPECT_EQ(build_object_table(editor, TABLE_ALL).records.size(), 99u);
}

// The view's pixels of the private screen a program gets when it draws without a window.
std::vector<int> view_pixels(const PixelRect& view) {
  // Both edges of the view belong to it, hence <= in both loops. The pixels are read row by row,
  // so two readings of one view can be compared as vectors.
  std::vector<int> pixels;
  for (int y = view.y1; y <= view.y2; ++y) {
    for (int x = view.x1; x <= view.x2; ++x) pixels.push_back(get_pixel(x, y));
  }
  return pixels;
}

// A sketch is taken off the screen by drawing it a second time, so nothing has to be saved from
// below it. That works only if both drawings touch the same pixels and the second undoes the
// first.
TEST_F(InScratch, EverySketchDrawnTwiceLeavesTheScreenAsItWas) {
  editor.ui.layout = layout_for(VideoConfig{18, 640, 480, 16, 80, 30}, 1.37);
  const PixelRect view = editor.ui.layout.view;
  fill_pixel_rect(view, 0);
  set_pixel(view.x1 + 3, view.y1 + 3);  // something of the picture below
  const std::vector<int> before = view_pixels(view);
  // The second value says which part to sketch, so the same XY graph serves once for itself and
  // once for its legend.
  const std::vector<std::pair<DisplayObject, int>> objects = {
      {sample_text(9000, 6000, "Sketch"), SELECT_TEXT},
      {sample_frame(20000, 6000), SELECT_FRAME},
      {sample_arrow(20000, 12000), SELECT_ARROW},
      {sample_graph(8000, 12000, GRAPH_XY), SELECT_GRAPH},
      {sample_graph(8000, 12000, GRAPH_XY), SELECT_LEGEND},
      {sample_graph(15000, 12000, GRAPH_SURFACE), SELECT_GRAPH},
      {sample_graph(15000, 12000, GRAPH_POLAR), SELECT_GRAPH},
      {sample_graph(15000, 12000, GRAPH_PARAMETRIC), SELECT_GRAPH},
      {sample_graph(15000, 12000, GRAPH_TRANSFER), SELECT_GRAPH},
      {sample_frame(0, 0), SELECT_BACKDROP},
  };
  for (const auto& [object, kind] : objects) {
    SCOPED_TRACE(kind);
    editor.doc.current = object;
    editor.doc.view_angles = matrix_to_view_angles(object.placement.matrix);
    object_has_sketch(editor, kind);
    sketch_object(editor, kind);
    // Without this check a sketch that draws nothing would pass the next comparison.
    EXPECT_NE(view_pixels(view), before) << "the sketch shows";
    sketch_object(editor, kind);
    EXPECT_EQ(view_pixels(view), before);
  }
  start_with(sample_display());
  // The table is not const because toggling notes in the record whether its handles are shown,
  // which tells the next call what it is undoing.
  ObjectTable table = build_object_table(editor, TABLE_ALL);
  for (OutlineRecord& record : table.records) {
    toggle_object_handles(editor.ui, record);
    EXPECT_TRUE(record.handles_shown);
    EXPECT_NE(view_pixels(view), before) << "the handles show";
    toggle_object_handles(editor.ui, record);
    EXPECT_EQ(view_pixels(view), before);
  }
}

TEST(EditorStateFile, WritesSixLinesAndTheZoomStackWhenThereIsOne) {
  Editor editor;
  editor.doc.display_file = "C:\\SINE.DCF";
  editor.doc.edit_count = 3;
  editor.view.zoom = {2, 2.5, 100, -50};
  EXPECT_EQ(format_editor_state(editor),
            "2.000000E+00 2.500000E+00 1.000000E+02 -5.000000E+01\n"
            "C:\\SINE.DCF 0 ... 3\n-1 0 0 0\n0 0 0\n6 1 0 1\n0 0 0 0 0\n");
  editor.view.zoom_depth = 3;
  // The last entry is {4, 1, 30, 60}; its offsets 30 and 60 are the two numbers that must end the
  // text. The stack adds four lines to the six.
  for (int i = 0; i < 4; ++i) editor.view.zoom_stack[i] = {1.0 + i, 1, 10.0 * i, 20.0 * i};
  const std::string text = format_editor_state(editor);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  EXPECT_TRUE(text.ends_with("\n3.000000E+01 6.000000E+01\n")) << text;

  Editor back;
  // Reading the text and writing it again must give the same text, zoom stack included.
  parse_editor_state(text, back);
  EXPECT_EQ(format_editor_state(back), text);
  EXPECT_EQ(back.doc.display_file, "C:\\SINE.DCF");
  // The second line holds "..." and no data file's name may come of it.
  EXPECT_TRUE(back.data.data_file.empty());
}

TEST(EditorStateFile, WildItemsAreHeldToWhatTheEditorCanUse) {
  Editor editor;
  // The scales 0 and nan become 1, and the offset 1e999, too large for a double, becomes 0. Work
  // file 7 is held to 1 and zoom depth 99 to 14. Items that are in range, such as mode 16, are
  // taken as they stand.
  parse_editor_state("0 nan 1e999 1 NAME 7 ... 2\n-1 1 0 0\n0 0 0\n16 1 0 1\n1 99 1 5 5\n", editor);
  EXPECT_EQ(editor.view.zoom.x_scale, 1.0);
  EXPECT_EQ(editor.view.zoom.y_scale, 1.0);
  EXPECT_EQ(editor.view.zoom.x_offset, 0.0);
  EXPECT_EQ(editor.doc.work_file_index, 1);
  EXPECT_EQ(editor.view.zoom_depth, 14);
  EXPECT_TRUE(editor.full_screen);
  EXPECT_TRUE(editor.ui.white_text);
  EXPECT_EQ(editor.video_mode, 16);
  Editor blank;
  blank.doc.display_file = "KEPT.DCF";
  // An empty text has no items, so what the editor already holds is kept.
  parse_editor_state("", blank);
  EXPECT_EQ(blank.doc.display_file, "KEPT.DCF");
  EXPECT_EQ(blank.view.zoom_depth, 0);
}

TEST(ProductSettingsFile, AShortFileKeepsTheDefaultsOfWhatItLacks) {
  ProductSettings defaults;
  defaults.data_directory = "C:\\HERE";
  std::string bytes;
  // Seven words are 14 bytes, so the file ends after the snap grid's 9. Every later setting, and
  // the directory, must come from the defaults.
  const int16_t words[7] = {1, 0, 2, 2, 1, 0, 9};
  bin_write_words(bytes, words);
  const ProductSettings short_file = parse_product_settings(bytes, defaults);
  EXPECT_EQ(short_file.auto_redraw, 1);
  EXPECT_EQ(short_file.screen_font, 2);
  EXPECT_EQ(short_file.snap_grid_pixels, 9);
  EXPECT_EQ(short_file.settings_word_17, 1);
  EXPECT_EQ(short_file.data_directory, "C:\\HERE");

  ProductSettings settings = short_file;
  settings.settings_word_18 = 4;
  settings.data_directory = "C:\\DATA";
  const std::string whole = format_product_settings(settings);
  // The fixed part takes 38 bytes; C:\DATA is seven characters and its closing NUL makes eight.
  EXPECT_EQ(whole.size(), 38u + 8u);
  const ProductSettings back = parse_product_settings(whole, defaults);
  EXPECT_EQ(format_product_settings(back), whole);
  // A directory without its NUL is not taken.
  EXPECT_EQ(parse_product_settings(whole.substr(0, whole.size() - 1), defaults).data_directory,
            "C:\\HERE");
}

TEST(ProductSettingsFile, AFontNumberBeyondTheFontsBecomesTheDefault) {
  ProductSettings defaults;
  // The test above takes font 2, so 3 is the first number too high; -1 lies below the range and
  // 300 far beyond it. The same number goes into the screen and the print font.
  for (int16_t font : {-1, 3, 300}) {
    std::string bytes;
    const int16_t words[7] = {0, 1, font, font, 0, 0, 0};
    bin_write_words(bytes, words);
    const ProductSettings settings = parse_product_settings(bytes, defaults);
    EXPECT_EQ(settings.screen_font, defaults.screen_font) << font;
    EXPECT_EQ(settings.print_font, defaults.print_font) << font;
  }
}

TEST(CommandLine, SwitchesResumeWordsAndTheDisplayName) {
  struct Case {
    std::vector<std::string> words;
    int mode;
    bool graph, process, full, white;
    std::string name;
  };
  // Of two mode switches the last wins, so /vga /cga gives 6. Words and switches count in either
  // case of letters. A name without an extension gets .DCF, while wave.dat keeps its own, and
  // after it "other" is passed over. "a b" and "c*d" cannot be file names, so the name taken is
  // Good.
  const Case cases[] = {
      {{"/vga", "/cga"}, 6, false, false, false, false, ""},
      {{"continue_graph", "continue_process"}, 18, true, true, false, false, ""},
      {{"CONTINUE_GRAPH", "/FULL", "/White"}, 18, true, false, true, true, ""},
      {{"sine"}, 18, false, false, false, false, "SINE.DCF"},
      {{"wave.dat", "other"}, 18, false, false, false, false, "WAVE.DAT"},
      {{"a b", "c*d", "/ega", "Good"}, 16, false, false, false, false, "GOOD.DCF"},
  };
  for (const Case& c : cases) {
    Editor editor;
    // Set beforehand, so the cases without a mode switch show that the mode is left alone.
    editor.video_mode = 18;
    // The first argument is the program's own name. It must be skipped, or it would be taken for
    // the display's name.
    std::vector<std::string> arguments{"GRAPH"};
    arguments.insert(arguments.end(), c.words.begin(), c.words.end());
    parse_command_line(editor, arguments);
    SCOPED_TRACE(arguments[1]);
    EXPECT_EQ(editor.video_mode, c.mode);
    EXPECT_EQ(editor.continue_graph, c.graph);
    EXPECT_EQ(editor.continue_process, c.process);
    EXPECT_EQ(editor.full_screen, c.full);
    EXPECT_EQ(editor.ui.white_text, c.white);
    EXPECT_EQ(editor.doc.display_file, c.name);
  }
}

TEST(ViewGeometry, AnglesMatrixAndSnapGrid) {
  const Matrix3 identity = view_angles_to_matrix({0, 0, 0});
  EXPECT_EQ(identity, (Matrix3{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  // Sine and cosine of 90 degrees are not exact in floating point, so the entries are compared
  // within 1e-12. Multiplying by the identity adds no rounding and can be compared exactly.
  const Matrix3 turned = view_angles_to_matrix({0, 0, 90});
  EXPECT_NEAR(turned[1], 1, 1e-12);
  EXPECT_NEAR(turned[3], -1, 1e-12);
  EXPECT_EQ(multiply_matrix3(turned, identity), turned);

  Editor editor;
  // The grid starts at the view's left edge, not at 0. With a spacing of 5 its columns are 125,
  // 130 and so on: 127 is nearer to 125, 128 nearer to 130. A spacing of 1 leaves the point where
  // it is.
  editor.ui.layout.view = {125, 13, 633, 325};
  editor.settings.snap_grid = 1;
  editor.settings.snap_grid_pixels = 5;
  EXPECT_EQ(snap_to_grid(editor, {127, 20}).x, 125);
  EXPECT_EQ(snap_to_grid(editor, {128, 20}).x, 130);
  editor.settings.snap_grid_pixels = 1;
  EXPECT_EQ(snap_to_grid(editor, {128, 21}).x, 128);

  editor.doc.current.graph.header.graph_type = GRAPH_SURFACE;
  // With 0 a surface graph gets its slanted view, -70 and -310 degrees, and its legend is set
  // straight. With 1 the graph's own matrix becomes the identity.
  reset_view_rotation(editor, 0);
  EXPECT_EQ(editor.doc.view_angles.first, -70);
  EXPECT_EQ(editor.doc.view_angles.third, -310);
  EXPECT_EQ(editor.doc.current.graph.legend_placement.matrix, identity);
  reset_view_rotation(editor, 1);
  EXPECT_EQ(editor.doc.current.placement.matrix, identity);
}

TEST(ViewGeometry, PageAndScreenFollowTheLayoutAndTheZoom) {
  Editor editor;
  editor.ui.layout.view = {125, 13, 633, 325};
  editor.ui.layout.aspect = 1.0;
  const PixelPoint corner = editor_page_to_screen(editor, {0, 0});
  EXPECT_EQ(corner.x, 125);
  EXPECT_EQ(corner.y, 13);
  EXPECT_EQ(editor_page_to_screen(editor, {30000, 0}).x, 633);
  // The offset is taken off before scaling: (22500 - 7500) * 2 = 30000, the page's right edge,
  // which falls on 633. The way back gives 30000 / 2 + 7500 = 22500.
  editor.view.zoom = {2, 2, 7500, 0};
  EXPECT_EQ(editor_page_to_screen(editor, {22500, 0}).x, 633);
  const PagePoint back = editor_screen_to_page(editor, {633, 13});
  EXPECT_NEAR(back.x, 22500, 0.01);
  // A new layout (another mode) is followed at once.
  editor.ui.layout.view = {250, 26, 1266, 650};
  EXPECT_EQ(editor_page_to_screen(editor, {22500, 0}).x, 1266);
  // At such a zoom the result must stay beyond the 16-bit range and not wrap round to a pixel that
  // seems to be on the screen.
  editor.view.zoom = {1e9, 1e9, 0, 0};
  EXPECT_GT(editor_page_to_screen(editor, {30000, 30000}).x, 32767);
}

}  // namespace

namespace {

// The graph becomes the current object and its axes, linear and unscaled, are scaled anew.
void autoscale_linear_axes(Editor& editor, DisplayObject object) {
  for (AxisRecord& axis : object.graph.axes) {
    axis.autoscale = 1;
    axis.axis_type = 0;
    axis.multiplier = 1;
  }
  editor.doc.current = object;
  autoscale_axes(editor);
}

}  // namespace

// Autoscale reads each signal of a transfer graph block by block, so that its time axis (Z) holds
// every row of a set longer than the editor keeps in memory.
TEST_F(InScratch, TransferAutoscaleReachesTheLastRowOfALongSignal) {
  std::string signal;
  // The row number is the time, 0 to 9999, so the largest time stands in the very last row.
  for (int i = 0; i < 10000; ++i)
    signal += std::to_string(i) + " " + std::to_string(i % 5) + "\r\n";
  ASSERT_TRUE(dos_write_file("CHAR.DAT", "0 0\r\n4 8\r\n"));
  ASSERT_TRUE(dos_write_file("SIG.DAT", signal));
  editor.settings.data_directory = dos_current_directory();
  DisplayObject object = sample_graph(15000, 10000, GRAPH_TRANSFER);
  GraphPart& graph = object.graph;
  // The sample graph has one curve; the second starts as a copy of it. Curve 0 names the
  // characteristic and curve 1 the signal.
  graph.curves.resize(2, graph.curves[0]);
  graph.curves[0].data_spec = "CHAR.DAT";
  graph.curves[1].data_spec = "SIG.DAT";
  autoscale_linear_axes(editor, object);
  // Had reading stopped early, the maximum would fall short of 9999. The upper bound keeps the
  // axis from running far past the data.
  EXPECT_GE(editor.doc.current.graph.axes[2].maximum, 9999);
  EXPECT_LT(editor.doc.current.graph.axes[2].maximum, 12000);
}

// The count axis of a histogram holds its largest bin over every row of a long set.
TEST_F(InScratch, HistogramCountAxisCountsEveryRowOfALongSet) {
  // All 10000 values are equal and fall into one bin, so its count is the number of rows read.
  std::string values;
  for (int i = 0; i < 10000; ++i) values += "1\r\n";
  ASSERT_TRUE(dos_write_file("ONES.DAT", values));
  editor.settings.data_directory = dos_current_directory();
  DisplayObject object = sample_graph(15000, 10000, GRAPH_HISTO_1);
  object.graph.curves[0].data_spec = "ONES.DAT";
  autoscale_linear_axes(editor, object);
  EXPECT_GE(editor.doc.current.graph.axes[1].maximum, 10000);
  EXPECT_LE(editor.doc.current.graph.axes[1].maximum, 20000);
}
