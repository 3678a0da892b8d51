/*
 * Offers a choice between wiping the whole display and removing one object, and leaves both to the
 * document's rewrite functions. Erasing one object first needs a SelectKind, either passed in or
 * picked by the user. That kind decides whether the rewrite touches the header, replaces a graph
 * or deletes the current object. The screen is refreshed after the rewrite has succeeded, so a
 * failed erase leaves the picture alone.
 */
#include "editor/commands/erase.h"

#include "editor/commands/main_menu.h"
#include "editor/commands/redraw.h"
#include "editor/document/document.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/object_table.h"
#include "editor/view/sketch.h"

namespace {

constexpr MenuItem ERASE_ITEMS[] = {
    {"All", "Erase entire display"},
    {"Object", "Erase single object"},
};

void erase_all(Editor& editor) {
  if (confirm_save_edits(editor) == EV_ESC) return;
  // A display that could not be erased stays on the screen too.
  if (!erase_all_objects(editor)) return;
  clear_display_area(editor);
  // With the name gone, the next save prompt starts empty instead of offering the erased display's
  // file.
  editor.doc.display_file.clear();
  show_display_name(editor);
}

// The erasing rewrite of each kind; false when the display could not be rewritten.
bool write_without(Editor& editor, int select_kind) {
  Document& doc = editor.doc;
  if (select_kind == SELECT_BACKDROP) {
    doc.current_object = -1;
    doc.backdrop.backdrop_on = 0;
    if (rewrite_display(editor, REWRITE_HEADER_ONLY, static_cast<ObjectKind>(SELECT_BACKDROP))) {
      return true;
    }
    // The flag was cleared before the rewrite, so a failure has to turn it on again to match the
    // display.
    doc.backdrop.backdrop_on = 1;
    return false;
  }
  if (select_kind == SELECT_LEGEND) {
    // A legend colour of 0 hides it; its descriptions stay with the curves.
    GraphHeader& header = doc.current.graph.header;
    // Only the colour part changes; the width is decoded and packed back in.
    header.legend_style = encode_width_colour(decode_width_colour(header.legend_style).width, 0);
    return rewrite_display(editor, REWRITE_REPLACE, OBJECT_GRAPH);
  }
  return rewrite_display(editor, REWRITE_DELETE, static_cast<ObjectKind>(select_kind));
}

}  // namespace

void erase_command(Editor& editor) {
  const Document& doc = editor.doc;
  // The backdrop is not part of object_count: with 0 objects and a backdrop on, the menu still
  // opens.
  if (doc.object_count == 0 && doc.backdrop.backdrop_on == 0) {
    message_box_ok(editor.ui, "Nothing to erase");
    return;
  }
  const int choice = run_menu(editor.ui, ERASE_ITEMS, "ERASE");
  if (choice == 0) {
    erase_all(editor);
  } else if (choice == 1) {
    erase_object(editor, -1);
  }
}

void erase_object(Editor& editor, int select_kind) {
  if (select_kind < 0) {
    select_kind = select_object(editor, "Select object to erase [%d: %s]", TABLE_ALL, false);
    if (select_kind == EV_ESC) return;
  }
  if (!write_without(editor, select_kind)) return;
  editor.handover.reentry_lines.clear();
  redraw_or_sketch(editor);
}
