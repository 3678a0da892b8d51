/*
 * Carries a display between saved files, the work files and the Document in memory. Objects read
 * from disk reach the document through take_current, which sets the object, its index and its
 * viewing angles together. The index of the current work file is shared state: rewrite_display and
 * erase_all_objects read that file, write the other one and switch the index only after the write
 * has succeeded. load_display_file first passes old layouts through convert_old_layout, then fills
 * the current work file and leaves no object selected. Counting the graphs and filling the current
 * object are then the work of load_objects_until_selected.
 */
#include "editor/document/document.h"

#include <cctype>
#include <cmath>
#include <ctime>

#include "core/files/output_files.h"
#include "core/files/paths.h"
#include "core/files/safe_write.h"
#include "editor/ui/frame.h"
#include "editor/ui/message.h"
#include "platform/dos_files.h"
#include "platform/programs.h"

namespace {

// The oldest layout the editor reads without a converter, and the one the first converter
// brings a file up to.
constexpr double FIRST_DIRECT_VERSION = 2.2;
// Files below 2.01 go through the first converter, and anything still below 2.2 goes through the
// second.
constexpr double FIRST_VERSION_2 = 2.01;
constexpr double FIRST_BACKDROP_VERSION = 3.0;

std::string today_text() { return display_date_text(static_cast<int64_t>(std::time(nullptr))); }

// The words of the graph header that only some types use are kept for those types alone.
void clear_unused_type_words(GraphPart& graph) {
  // Surface and the two histogram types keep only the first word, column, bar and pie keep both,
  // and every other type has both set to zero.
  const int type = graph.header.graph_type;
  const bool uses_first = type == GRAPH_SURFACE || type == GRAPH_HISTO_2 || type == GRAPH_HISTO_1 ||
                          type == GRAPH_COLUMN || type == GRAPH_BAR || type == GRAPH_PIE;
  const bool uses_second = type == GRAPH_COLUMN || type == GRAPH_BAR || type == GRAPH_PIE;
  if (!uses_first) graph.header.type_option_1 = 0;
  if (!uses_second) graph.header.type_option_2 = 0;
}

// The current object as the writers store it.
DisplayObject current_for_writing(const Document& doc, ObjectKind kind) {
  // Works on a copy, so clearing the unused words changes what is written and not the object being
  // edited. The caller's kind replaces the one held in the copy.
  DisplayObject object = doc.current;
  object.kind = kind;
  if (kind == OBJECT_GRAPH) clear_unused_type_words(object.graph);
  return object;
}

// The angles are derived from the placement matrices, so they have to be recomputed whenever the
// object changes. Setting doc.current directly would leave them describing the previous object.
void take_current(Document& doc, const DisplayObject& object, int index) {
  doc.current = object;
  doc.current_object = index;
  doc.view_angles = matrix_to_view_angles(object.placement.matrix);
  doc.legend_angles = matrix_to_view_angles(object.graph.legend_placement.matrix);
}

// A display file of any supported version: before 3.0 the file has no backdrop block.
struct SourceDisplay {
  DisplayFile display;
  // Set only after the last object has been read. While it is false, display may hold the header
  // and the objects that came before the failure.
  bool whole = false;
};

// Reads the parts in file order: header, backdrop block if the version has one, object count, then
// kind, placement and part for each object. A failure at any point returns early with whole still
// false.
SourceDisplay read_source_display(std::string_view bytes) {
  SourceDisplay source;
  FieldReader in{{bytes}};
  DisplayFile& display = source.display;
  if (!read_display_header(in, display.header)) return source;
  if (!(display.header.version < FIRST_BACKDROP_VERSION)) {
    if (!read_backdrop_block(in, display.backdrop)) return source;
  } else {
    // Layouts from 2.2 up to 3.0 get a backdrop that is switched off, so the record can be written
    // in the current layout.
    display.backdrop.backdrop_on = 0;
  }
  const int count = read_word(in);
  if (!in.ok || count < 0) return source;
  for (int i = 0; i < count; ++i) {
    DisplayObject object;
    const int16_t kind = read_word(in);
    // The number comes from the file, so it is checked against the known range before the cast.
    // read_object_part depends on the kind to know which layout follows.
    if (!in.ok || kind < OBJECT_GRAPH || kind > OBJECT_FRAME) return source;
    object.kind = static_cast<ObjectKind>(kind);
    if (!read_placement_block(in, object.placement) || !read_object_part(in, object)) return source;
    display.objects.push_back(std::move(object));
  }
  source.whole = true;
  return source;
}

std::optional<double> read_version(std::string_view bytes) {
  FieldReader in{{bytes}};
  const double version = read_double(in);
  // A NaN compares false with everything and would slip through all the later version tests, so a
  // version that is not finite counts as unreadable.
  if (!in.ok || !std::isfinite(version)) return std::nullopt;
  return version;
}

enum ConverterRun {
  CONVERTED,
  NOT_STARTED,
};

ConverterRun run_converter(const char* program, const std::vector<std::string>& arguments) {
  // The converter's exit code is not examined: one that started counts as done.
  return dos_spawn(program, arguments).error == DOS_OK ? CONVERTED : NOT_STARTED;
}

// The bytes of the file at the path in a layout the editor reads, after whichever converters
// its version needs; nullopt after the message.
std::optional<std::string> convert_old_layout(Editor& editor, std::string_view path,
                                              const char* what, bool display) {
  EditorUi& ui = editor.ui;
  const std::string name(path);
  auto corrupted = [&] {
    if (display) {
      editor_report_display_file_corrupted(ui, path);
    } else {
      show_error(ui, "File " + display_base_name(path) + " corrupted");
    }
    return std::nullopt;
  };
  // Checked before opening so that a missing file gets its own message instead of the question
  // about retrying.
  if (!dos_file_exists(path)) {
    show_error(ui, display ? "Error: " + name + " not found" : name + " not found");
    return std::nullopt;
  }
  // A display is read only as far as it goes; a library graph is one graph.
  auto read = [&](bool ask) {
    return display ? read_display_with_retry(ui, path, ask) : read_file_with_retry(ui, path, ask);
  };
  auto bytes = read(display);
  if (!bytes) return std::nullopt;
  auto version = read_version(*bytes);
  if (!version) return corrupted();
  if (display && *version < FIRST_VERSION_WITH_DATE) {
    show_error(ui, "Must be a DCF to load.  Use Add Graph command for data");
    return std::nullopt;
  }
  // The first converter works on the file at the given path, which is why the same path is read
  // again afterwards. For example, 2.0 runs this step, while 2.01 skips it and goes straight to
  // the second converter.
  if (*version < FIRST_VERSION_2) {
    if (run_converter("MVVER200.PGM", {"MVVER200", name, what}) == NOT_STARTED) {
      show_error(ui, "Error invoking MVVER200.PGM");
      return std::nullopt;
    }
    bytes = read(true);
    if (!bytes || !(version = read_version(*bytes))) return corrupted();
  }
  // Tests the version as it stands after the first step. The second converter leaves the original
  // file alone and puts its result in MV_WORK2, the same file save_object_to_temp uses, so an
  // object parked there does not outlive a conversion.
  if (*version < FIRST_DIRECT_VERSION) {
    dos_remove(SAVED_OBJECT_FILE);  // a stale conversion must not pass for this one
    if (run_converter("MVVER300.PGM", {"MVVER300", name, SAVED_OBJECT_FILE, what}) == NOT_STARTED) {
      show_error(ui, "Error invoking MVVER300.PGM");
      return std::nullopt;
    }
    bytes = dos_read_file(SAVED_OBJECT_FILE);
    dos_remove(SAVED_OBJECT_FILE);
    // Since the exit code is not looked at, a missing output file is the sign that the conversion
    // failed.
    if (!bytes) {
      const std::string text = "Error converting " + name + " to V2.2";
      if (display) {
        message_box_ok(ui, text);
      } else {
        show_error(ui, text);
      }
      return std::nullopt;
    }
    if (!(version = read_version(*bytes)) || *version < FIRST_DIRECT_VERSION) return corrupted();
  }
  // A version newer than the one this editor writes is refused, because its layout is unknown
  // here.
  if (*version > DISPLAY_VERSION) return corrupted();
  return bytes;
}

}  // namespace

// Index 1 gives MV_WORK1 and any other value gives MV_WORK0. Callers get the other file with 1 -
// index, which needs the index to be 0 or 1.
const char* work_file_name(int index) { return WORK_FILE_NAMES[index == 1 ? 1 : 0]; }

bool write_work_file(EditorUi& ui, std::string_view name, std::string_view bytes, bool text_mode,
                     WriteReach reach) {
  const std::string text = "Error writing " + std::string(name);
  for (;;) {
    if (safe_write_file(name, bytes, text_mode, reach)) return true;
    // The answer is the position of the button, so 1 is Abort. Any other answer tries the write
    // again.
    if (message_box(ui, "", text, {"Retry", "Abort"}) == 1) break;
  }
  show_error(ui, text);
  return false;
}

std::optional<std::string> read_file_with_retry(EditorUi& ui, std::string_view name, bool ask) {
  DosFile file = open_file_with_retry(ui, name, "rb", ask);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, got);
    // A short read means either the end of the file or an error, and ferror below tells them
    // apart. A file of 10000 bytes takes reads of 8192 and 1808; one of exactly 8192 needs a
    // second read that returns 0.
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

std::optional<std::string> read_display_with_retry(EditorUi& ui, std::string_view name, bool ask) {
  DosFile file = open_file_with_retry(ui, name, "rb", ask);
  if (!file) return std::nullopt;
  return read_display_bytes(file.get());
}

DisplayReadResult read_work_display(Editor& editor, bool ask) {
  const auto bytes = read_display_with_retry(editor.ui, current_work_file(editor.doc), ask);
  if (!bytes) return {.status = DISPLAY_NOT_OPENED};
  return read_display(*bytes);
}

bool rewrite_display(Editor& editor, RewriteMode mode, ObjectKind kind) {
  Document& doc = editor.doc;
  DisplayReadResult old = read_work_display(editor, true);
  const char* target = work_file_name(1 - doc.work_file_index);
  // Anything less than a complete read stops the edit, since writing out a partly read display
  // would lose the objects after the damage.
  if (old.status != DISPLAY_READ_OK) {
    show_error(editor.ui, std::string("Edit not made: ") + current_work_file(doc) + " unreadable");
    return false;
  }
  DisplayFile next;
  next.header = old.display.header;
  next.backdrop = doc.backdrop;
  std::vector<DisplayObject>& objects = old.display.objects;
  const int n = static_cast<int>(objects.size());
  // Position in the list is drawing depth from back to front. With objects A B C, current_object 1
  // and X in memory: replace gives A X C, delete A C, to back X A C, to front A C X, append A B C
  // X, and header only A B C.
  if (mode == REWRITE_TO_BACK) next.objects.push_back(current_for_writing(doc, kind));
  // Deleting and moving leave the current object out at its old place.
  const bool leaves_out =
      mode == REWRITE_DELETE || mode == REWRITE_TO_BACK || mode == REWRITE_TO_FRONT;
  for (int i = 0; i < n; ++i) {
    // If current_object matches no index, nothing is replaced or left out and all the old objects
    // are copied.
    const bool current = i == doc.current_object;
    if (current && mode == REWRITE_REPLACE) {
      // A replaced object keeps the kind it has in the file; the kind argument serves only the
      // modes that add the object at an end.
      next.objects.push_back(current_for_writing(doc, objects[i].kind));
    } else if (!current || !leaves_out) {
      next.objects.push_back(std::move(objects[i]));
    }
  }
  if (mode == REWRITE_TO_FRONT || mode == REWRITE_APPEND) {
    next.objects.push_back(current_for_writing(doc, kind));
  }
  if (!safe_write_file(target, write_display(next))) {
    show_error(editor.ui, std::string("Edit not made: cannot write ") + target);
    return false;
  }
  // Document state changes only from here on, after the new file is written, so a failed write
  // leaves the old work file current.
  doc.edit_count += 1;
  doc.object_count = static_cast<int>(next.objects.size());
  doc.work_file_index = 1 - doc.work_file_index;
  return true;
}

bool create_empty_display(Editor& editor) {
  Document& doc = editor.doc;
  doc.work_file_index = 0;
  doc.edit_count = 0;
  doc.object_count = 0;
  // The document's header and backdrop are set first because the display written below is copied
  // from them.
  doc.header = {.version = DISPLAY_VERSION, .date_text = today_text()};
  doc.backdrop.backdrop_on = 0;
  DisplayFile display{.header = doc.header, .backdrop = doc.backdrop};
  return write_work_file(editor.ui, work_file_name(0), write_display(display));
}

bool erase_all_objects(Editor& editor) {
  Document& doc = editor.doc;
  DisplayReadResult old = read_work_display(editor, true);
  // Only a file that cannot be opened stops the command. Damage among the objects does not matter,
  // as only the header is carried over.
  if (old.status == DISPLAY_NOT_OPENED) return false;
  doc.backdrop.backdrop_on = 0;
  DisplayFile next{.header = old.display.header, .backdrop = doc.backdrop};
  const char* target = work_file_name(1 - doc.work_file_index);
  if (!write_work_file(editor.ui, target, write_display(next))) return false;
  doc.edit_count = 0;
  doc.graph_count = 0;
  doc.object_count = 0;
  doc.work_file_index = 1 - doc.work_file_index;
  return true;
}

int load_object_by_index(Editor& editor, int n) {
  Document& doc = editor.doc;
  // Cleared before reading, so a failed load leaves no object selected.
  doc.current_object = -1;
  const DisplayReadResult read = read_work_display(editor, true);
  // The read status is not tested: objects before any damage can still be loaded, and an unopened
  // file gives an empty list, so every n ends in -1.
  if (n < 0 || n >= static_cast<int>(read.display.objects.size())) return -1;
  take_current(doc, read.display.objects[n], n);
  return doc.current.kind;
}

void load_objects_until_selected(Editor& editor) {
  Document& doc = editor.doc;
  doc.graph_count = 0;
  const DisplayReadResult read = read_work_display(editor, false);
  if (read.status == DISPLAY_NOT_OPENED) return;
  const auto& objects = read.display.objects;
  doc.object_count = static_cast<int>(objects.size());
  doc.header = read.display.header;
  doc.backdrop = read.display.backdrop;
  for (const DisplayObject& object : objects) {
    if (object.kind == OBJECT_GRAPH) doc.graph_count += 1;
  }
  const int keep = doc.current_object;
  // With three objects, a current_object of 1 reloads the second. A value of -1 shows the third
  // but keeps -1 as the index, so nothing counts as selected. An index past the end leaves the
  // object in memory untouched.
  if (keep >= 0 && keep < doc.object_count) {
    take_current(doc, objects[keep], keep);
  } else if (keep == -1 && !objects.empty()) {
    take_current(doc, objects.back(), -1);
  }
}

bool load_display_file(Editor& editor, std::string_view path) {
  Document& doc = editor.doc;
  const auto bytes = convert_old_layout(editor, path, "DISPLAY", true);
  if (!bytes) return false;
  SourceDisplay source = read_source_display(*bytes);
  if (!source.whole) {
    editor_report_display_file_corrupted(editor.ui, path);
    return false;
  }
  DisplayFile& display = source.display;
  // The records are written in the current layout whatever version was read, so the header has to
  // carry the current version too.
  display.header = {.version = DISPLAY_VERSION, .date_text = today_text()};
  // The document is updated only after this write succeeds, so a failure leaves its name, counts
  // and header as they were.
  if (!write_work_file(editor.ui, current_work_file(doc), write_display(display))) return false;
  doc.header = display.header;
  doc.backdrop = display.backdrop;
  doc.object_count = static_cast<int>(display.objects.size());
  doc.current_object = -1;
  doc.edit_count = 0;
  doc.display_file = upper_case(std::string(path));
  editor.view.zoom = {};
  editor.view.zoom_depth = 0;
  return true;
}

int load_library_graph(Editor& editor, std::string_view path) {
  const auto bytes = convert_old_layout(editor, path, "LIBRARY", false);
  if (!bytes) return EV_ESC;
  const auto library = read_library_graph(*bytes);
  if (!library) {
    show_error(editor.ui, "File " + display_base_name(path) + " corrupted");
    return EV_ESC;
  }
  // Starts from the current object and replaces its kind, placement and graph, leaving the index
  // alone. Only memory changes; the work file gets the graph when a rewrite stores it.
  DisplayObject object = editor.doc.current;
  object.kind = OBJECT_GRAPH;
  object.placement = library->placement;
  object.graph = library->graph;
  take_current(editor.doc, object, editor.doc.current_object);
  return 1;
}

bool save_library_graph(Editor& editor, std::string_view path) {
  LibraryGraphFile library{.placement = editor.doc.current.placement,
                           .graph = editor.doc.current.graph};
  // Clears the words in the copy being written, not in the current graph.
  clear_unused_type_words(library.graph);
  if (safe_write_file(path, write_library_graph(library))) return true;
  show_error(editor.ui, "Error writing " + std::string(path));
  return false;
}

bool save_object_to_temp(Editor& editor, ObjectKind kind) {
  const SavedObjectFile saved{.current_object = static_cast<int16_t>(editor.doc.current_object),
                              .object = current_for_writing(editor.doc, kind)};
  return write_work_file(editor.ui, SAVED_OBJECT_FILE, write_saved_object(saved));
}

bool load_object_from_temp(Editor& editor, ObjectKind kind) {
  const auto bytes = read_file_with_retry(editor.ui, SAVED_OBJECT_FILE, true);
  if (!bytes) return false;
  // The reader is told which kind to expect, so the caller should pass the kind that was given to
  // save_object_to_temp.
  const auto saved = read_saved_object(*bytes, kind);
  if (!saved) return false;
  take_current(editor.doc, saved->object, saved->current_object);
  return true;
}

bool save_display_file(Editor& editor, std::string_view path) {
  Document& doc = editor.doc;
  // The work file's bytes are copied as they stand, so edits held only in the current object have
  // to be written by rewrite_display first.
  const auto bytes = read_display_with_retry(editor.ui, current_work_file(doc), true);
  if (!bytes) return false;
  const std::string name = upper_case(std::string(path));
  if (editor.settings.create_backup != 0 && dos_file_exists(name)) {
    const PathParts parts = split_path(name);
    const std::string backup = parts.drive + parts.directory + parts.base + ".BAK";
    const auto old = read_display_file_bytes(name);
    // The backup comes before the new file is written. If it fails, the save stops while the old
    // display is still in place. PLOT.DCF is kept as PLOT.BAK in the same directory.
    if (!old || !safe_write_file(backup, *old)) {
      show_error(editor.ui, "Error writing " + backup);
      return false;
    }
  }
  if (!safe_write_file(name, *bytes)) {
    show_error(editor.ui, "Error writing " + name);
    return false;
  }
  doc.display_file = name;
  doc.edit_count = 0;
  // Reads the name from doc.display_file, so it has to follow the assignment above.
  show_display_name(editor);
  return true;
}

CurveRecord new_curve_record(int n) {
  constexpr int16_t COLOURS[] = {15, 9, 10, 11, 12, 13, 14};
  CurveRecord curve;
  curve.symbol_type = 0;
  curve.symbol_spacing = 1;
  curve.symbol_size = 0.009999;
  // Colours repeat every seven curves. The added 7 keeps the index in range for negative n, where
  // % gives a negative remainder: 0 and 7 both give 15, 8 gives 9, and -1 gives index 6, colour
  // 14.
  const int16_t colour = COLOURS[((n % 7) + 7) % 7];
  curve.primary_colour = colour;
  curve.secondary_colour = colour;
  curve.curve_line_texture = -1;
  curve.curve_line_width = 0.0;
  return curve;
}

namespace {

int ask_file_replace(EditorUi& ui, std::string_view path, bool appending_allowed) {
  // With no file there is nothing to lose, so the answer is to write anew without asking.
  if (!dos_file_exists(path)) return 'R';
  const std::string name(path);
  if (appending_allowed) {
    const int answer =
        message_box(ui, "", name + " already exists", {"Replace", "Append", "Cancel"});
    if (answer == 1) return 'A';
    if (answer == 2 || answer == EV_ESC) return EV_ESC;
    return 'R';
  }
  const int answer = message_box(ui, "", "Ok to replace " + name + "?", {"Yes", "No"});
  if (answer == 1 || answer == EV_ESC) return EV_ESC;
  return 'R';
}

}  // namespace

int confirm_file_replace(EditorUi& ui, std::string_view path, bool appending_allowed,
                         bool for_outside_program) {
  const int answer = ask_file_replace(ui, path, appending_allowed);
  // After a cancel the environment variable is left as it was, since no program is to be started.
  // A file that does not exist yet counts as replace.
  if (for_outside_program && answer != EV_ESC) {
    dos_set_environment(OUTPUT_CHOICE_VARIABLE, answer == 'A' ? OUTPUT_APPEND : OUTPUT_REPLACE);
  }
  return answer;
}

// The result is always -1, so a caller can report the error and return its own failure in one
// statement.
int editor_report_data_file_error(Editor& editor, DataFileError kind) {
  const std::string name = upper_case(editor.data.data_file);
  std::string text;
  switch (kind) {
    case DATA_FILE_NOT_FOUND:
      text = "Error: " + name + " not found";
      break;
    case DATA_FILE_INVALID_FORMAT:
      text = "Error: " + name + " has invalid format";
      break;
    case DATA_FILE_TOO_SMALL:
      text = "Error: " + name + " has too few columns or rows";
      break;
  }
  show_error(editor.ui, text);
  return -1;
}

// Drops the drive, directory and extension, so plots\sales.dcf becomes SALES.
std::string display_base_name(std::string_view path) {
  const PathParts parts = split_path(path);
  return upper_case(parts.base);
}

void editor_report_display_file_corrupted(EditorUi& ui, std::string_view path) {
  message_box_ok(ui, "File " + display_base_name(path) + " corrupted");
}

void show_display_name(Editor& editor) {
  show_file_name(editor.ui, display_base_name(editor.doc.display_file));
}
