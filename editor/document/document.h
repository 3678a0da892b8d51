// The display document: the display lives in one of two work files, MV_WORK0 and MV_WORK1, and
// the editor holds one object of it at a time, the current object. Every edit copies the whole
// display into the other work file with one change and then makes that one current, so that
// the work file before the edit stays whole until the next one.
//
// Here: the rewrite, a new empty display, erasing everything, loading objects into the current
// object, loading a saved display (with the outside version converters for old layouts) and a
// library graph, parking the current object in MV_WORK2, and saving the display under a name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/data/data_services.h"
#include "core/display/display_io.h"
#include "core/files/safe_write.h"
#include "editor/document/editor.h"

inline constexpr const char* WORK_FILE_NAMES[] = {"MV_WORK0", "MV_WORK1", "MV_WORK2",
                                                  "MV_WORK3", "MV_WORK4", "MV_WORK5"};
inline constexpr const char* SAVED_OBJECT_FILE = "MV_WORK2";
// The request the formula evaluator reads; a work file too, deleted at exit with the others.
inline constexpr const char* FORMULA_REQUEST_FILE = "MVWKFORM.TMP";

const char* work_file_name(int index);  // MV_WORK0 or MV_WORK1
inline const char* current_work_file(const Document& doc) {
  return work_file_name(doc.work_file_index);
}

enum RewriteMode : int {
  REWRITE_REPLACE = 0,      // the object at current_object becomes the current object
  REWRITE_DELETE = 1,       // the object at current_object is left out
  REWRITE_TO_BACK = 2,      // the current object goes first
  REWRITE_TO_FRONT = 3,     // the current object goes last
  REWRITE_APPEND = 4,       // the current object is added at the end
  REWRITE_HEADER_ONLY = 5,  // only the backdrop held in memory changes
};

// Writes a work file whole beside the old one and renames it over it. A failure (a full disk)
// asks "Retry" or "Abort"; after Abort the old file stays, the failure stands on the message
// line, and the result is false, so that the caller gives up its command.
bool write_work_file(EditorUi& ui, std::string_view name, std::string_view bytes,
                     bool text_mode = false, WriteReach reach = REACH_DISK);

// Reads a file whole; with ask, a file that cannot be opened asks "Retry" or "Abort".
std::optional<std::string> read_file_with_retry(EditorUi& ui, std::string_view name, bool ask);
// The same for a display file, read only as far as its display goes.
std::optional<std::string> read_display_with_retry(EditorUi& ui, std::string_view name, bool ask);

// The display of the current work file as records: what was read before any damage, and how
// the reading went.
DisplayReadResult read_work_display(Editor& editor, bool ask);

// The rewrite: the current work file with the change into the other one, which becomes current;
// the document's backdrop is written in place of the file's. The caller sets current_object
// first (for append: the old object count). A rewrite that cannot be completed says so and
// leaves the previous work file current and the edit count as it was; false then.
bool rewrite_display(Editor& editor, RewriteMode mode, ObjectKind kind);

// A new empty display in MV_WORK0, dated today; false when it could not be written.
bool create_empty_display(Editor& editor);
// The display without objects and backdrop, in the other work file.
bool erase_all_objects(Editor& editor);

// Reads objects 0 to n into the current object; the kind of object n, or -1 when the work file
// holds no such object.
int load_object_by_index(Editor& editor, int n);
// Reads the whole work file, keeping object current_object (the last one when it is -1) as the
// current object and counting the graphs. Nothing happens when the work file is missing.
void load_objects_until_selected(Editor& editor);

// Loads the display file at the DOS path into the current work file, running the version
// converters for old layouts. On success the path becomes the display's name, the edit count
// and the zoom are reset and the result is true. On failure the display, its name and its edit
// count stay as they were, and the message says why ("Error: %s not found" only when the file
// is missing).
bool load_display_file(Editor& editor, std::string_view path);

// Reads a library graph (.LCF) into the current object; EV_ESC with the message when it cannot.
int load_library_graph(Editor& editor, std::string_view path);
// Writes the current graph as a library graph; false with the message when it cannot.
bool save_library_graph(Editor& editor, std::string_view path);

// The current object parked in MV_WORK2, and taken back (with current_object).
bool save_object_to_temp(Editor& editor, ObjectKind kind);
bool load_object_from_temp(Editor& editor, ObjectKind kind);

// Writes the current work file as a display file at the DOS path, keeping the old file as .BAK
// when backups are on. The old file is replaced only once the new one is complete. On success
// the path becomes the display's name and the edit count 0.
bool save_display_file(Editor& editor, std::string_view path);

// The defaults of a new curve record for curve number n.
CurveRecord new_curve_record(int n);

// The overwrite question of the data tools: 'R' to write anew, 'A' to append, EV_ESC to give
// up. The file is never deleted here: whoever writes it replaces it only when the new one is
// whole. With for_outside_program the answer is also left in the environment for the outside
// program started next, which writes the file.
int confirm_file_replace(EditorUi& ui, std::string_view path, bool appending_allowed,
                         bool for_outside_program);

// The standing message for the current data file; -1.
int editor_report_data_file_error(Editor& editor, DataFileError kind);
// "File %s corrupted" with the base name, in a message box.
void editor_report_display_file_corrupted(EditorUi& ui, std::string_view path);

// The base name of the display, upper-cased, in the frame's file box.
void show_display_name(Editor& editor);
// The display name as the frame and its messages show it: the base name, upper-cased.
std::string display_base_name(std::string_view path);
