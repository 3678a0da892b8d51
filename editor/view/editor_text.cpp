/*
 * Connects the editor's stroke text state to the core's loading and measuring routines, sending
 * their errors to the message line. A block's extents are left in editor.text.block, so each
 * measurement replaces the one before.
 */
#include "editor/view/editor_text.h"

#include "core/text/text_grid.h"
#include "core/text/text_markup.h"
#include "editor/ui/message.h"

namespace {

TextContext measuring_context(Editor& editor) {
  TextContext context{.text = editor.text.stroke};
  context.show_error = [&editor](std::string_view message) { show_error(editor.ui, message); };
  return context;
}

}  // namespace

int editor_load_stroke_font(Editor& editor, int font) {
  StrokeText& text = editor.text.stroke;
  const StrokeFontLoad load =
      load_stroke_font(text, font, editor.ui.home_directory,
                       [&editor](std::string_view message) { show_error(editor.ui, message); });
  if (load == FONT_ALREADY_CURRENT) return font;
  // Runs after a failed load too, so the height is the layout height unless the font was already
  // current.
  editor_set_text_height_points(editor, TEXT_LAYOUT_POINTS);
  return load == FONT_NOT_FOUND ? EDITOR_FONT_MISSING : EDITOR_FONT_LOADED;
}

void editor_set_text_height_points(Editor& editor, double points) {
  set_text_height_points(editor.text.stroke, points);
}

bool editor_measure_text_block(Editor& editor, const PackedText& packed) {
  // Cleared first, so a block without content cannot leave the extents of the text measured before
  // it.
  editor.text.block = {};
  const TextContext context = measuring_context(editor);
  const auto layout = measure_text_block(context, decode_text_grid(packed), WIDTH_TO_LAST_CELL);
  if (!layout) return false;
  editor.text.block = *layout;
  return true;
}

LegendText editor_build_legend_text_grid(const Editor& editor) {
  return build_legend_text_grid(editor.doc.current.graph);
}
