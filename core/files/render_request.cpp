/*
 * Turns a render request into text and back for programs that each need different items of it.
 * Writing checks the words first, formats the fixed items in one call and appends the re-entry
 * lines. Reading walks a table of pointers to the record's fields in step with a plan string for
 * the reader, which says of each item whether to keep it, drop it or stop. The format string, the
 * table and the plans share one item order and must change together.
 */
#include "core/files/render_request.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/files/safe_write.h"
#include "core/files/text_scan.h"
#include "platform/dos_files.h"

namespace {

enum ItemKind : char { ITEM_INT, ITEM_DOUBLE, ITEM_WORD };

// How each reader takes each item: 'k' read as its kind and kept, 'd' read as its kind and
// dropped, 'w' read as a word and dropped, '-' not read (reading ends there). A number passed
// over as a word cannot stop the reading.
constexpr std::string_view READ_PLANS[] = {
    /* RENDERER_READS */ "kkkkkkkkkkkkkkkkkkkkkkd-",
    /* EDITOR_READS */ "wwwwwwwwwwwwwkwwwwkwwwkk",
    /* MESSAGE_TOOL_READS */ "kkkkkkkkkdddddwwwwk-----",
};

// parse_render_request indexes a plan by item number up to 23, so a shorter plan would be read
// past its end.
static_assert(READ_PLANS[RENDERER_READS].size() == 24 && READ_PLANS[EDITOR_READS].size() == 24 &&
              READ_PLANS[MESSAGE_TOOL_READS].size() == 24);

struct ItemValue {
  int integer = 0;
  double real = 0;
  std::string word;
};

// Where an item lands in the record: one of the three.
struct ItemSlot {
  int* integer = nullptr;
  double* real = nullptr;
  std::string* word = nullptr;
};

ItemSlot slot(int& field) { return {.integer = &field}; }
ItemSlot slot(double& field) { return {.real = &field}; }
ItemSlot slot(std::string& field) { return {.word = &field}; }

// The kind follows from the type of the field, so a slot with neither number pointer set counts as
// a word.
ItemKind kind_of(const ItemSlot& slot) {
  return slot.integer != nullptr ? ITEM_INT : slot.real != nullptr ? ITEM_DOUBLE : ITEM_WORD;
}

// The 24 items in file order.
std::array<ItemSlot, 24> item_slots(RenderRequest& r, int& reentry_count) {
  // An entry moved here but not in the format string would put the values that follow into the
  // wrong fields.
  return {
      // line 1
      slot(r.colour_ui),
      slot(r.view.x1),
      slot(r.view.y1),
      slot(r.view.x2),
      slot(r.view.y2),
      slot(r.message.x1),
      slot(r.message.y1),
      slot(r.message.x2),
      slot(r.message.y2),
      // line 2
      slot(r.display_work_file),
      slot(r.object_index),
      slot(r.single_object),
      slot(r.plot_output),
      slot(r.plot_file),
      // line 3
      slot(r.zoom.x_scale),
      slot(r.zoom.y_scale),
      slot(r.zoom.x_offset),
      slot(r.zoom.y_offset),
      slot(r.mouse_present),
      slot(r.screen_font),
      slot(r.plot_font),
      slot(r.full_screen),
      slot(reentry_count),
      slot(r.output_name),
  };
}

// The word is moved out, so the value must not be used again afterwards.
void store_item(const ItemSlot& slot, ItemValue& value) {
  if (slot.integer != nullptr) *slot.integer = value.integer;
  if (slot.real != nullptr) *slot.real = value.real;
  if (slot.word != nullptr) *slot.word = std::move(value.word);
}

// Pixels become page units by dividing by the scale, so a scale must be a finite non-zero
// number, and an offset finite.
void make_zoom_usable(ZoomState& zoom) {
  // Negative scales pass unchanged; only zero, infinities and NaN become 1.
  for (double* scale : {&zoom.x_scale, &zoom.y_scale}) {
    if (!std::isfinite(*scale) || *scale == 0) *scale = 1;
  }
  for (double* offset : {&zoom.x_offset, &zoom.y_offset}) {
    if (!std::isfinite(*offset)) *offset = 0;
  }
}

// On failure the value stays untouched and false tells the caller to stop, since the position of
// later items is no longer known.
bool read_item(TextScanner& scanner, ItemKind kind, ItemValue& value) {
  switch (kind) {
    case ITEM_INT: {
      std::optional<int> integer = scan_int(scanner);
      if (integer) value.integer = *integer;
      return integer.has_value();
    }
    case ITEM_DOUBLE: {
      std::optional<double> real = scan_double(scanner);
      if (real) value.real = *real;
      return real.has_value();
    }
    case ITEM_WORD: {
      std::optional<std::string> word = scan_word(scanner, MAX_REQUEST_WORD);
      if (word) value.word = std::move(*word);
      return word.has_value();
    }
  }
  return false;
}

// A blank, tab or line end inside a word would split it in two on reading and shift each item
// after it. A word of 79 characters passes, one of 80 does not.
bool is_request_word(std::string_view word) {
  if (word.empty() || word.size() > MAX_REQUEST_WORD) return false;
  for (char c : word) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) return false;
  }
  return true;
}

std::string_view word_or(std::string_view word, std::string_view stand_in) {
  return word.empty() ? stand_in : word;
}

}  // namespace

std::optional<std::string> format_render_request(const RenderRequest& request) {
  std::string_view plot_file = word_or(request.plot_file, ".");
  std::string_view output_name = word_or(request.output_name, "NONE");
  bool words_hold = is_request_word(request.display_work_file) && is_request_word(plot_file) &&
                    is_request_word(output_name) &&
                    request.reentry_lines.size() <= MAX_REENTRY_LINES;
  for (const std::string& line : request.reentry_lines)
    words_hold = words_hold && is_request_word(line);
  if (!words_hold) return std::nullopt;

  char buffer[512];  // three lines of at most 24 numbers and three words of 79
  const PixelBox& v = request.view;
  const PixelBox& m = request.message;
  const ZoomState& z = request.zoom;
  int length = std::snprintf(
      buffer, sizeof buffer,
      " %d %d %d %d %d %d %d %d %d\n %s %d %d %d %s\n %E %E %E %E %d %d %d %d %d %s\n",
      request.colour_ui, v.x1, v.y1, v.x2, v.y2, m.x1, m.y1, m.x2, m.y2,
      request.display_work_file.c_str(), request.object_index, request.single_object,
      request.plot_output, std::string(plot_file).c_str(), z.x_scale, z.y_scale, z.x_offset,
      z.y_offset, request.mouse_present, request.screen_font, request.plot_font,
      request.full_screen, static_cast<int>(request.reentry_lines.size()),
      std::string(output_name).c_str());
  // snprintf returns the length the full text needs, so a result of 512 or more means it was cut
  // short and must not be written.
  if (length < 0 || length >= static_cast<int>(sizeof buffer)) return std::nullopt;
  std::string text(buffer, static_cast<size_t>(length));
  for (const std::string& line : request.reentry_lines) text += line + "\n";
  return text;
}

bool write_render_request(const RenderRequest& request) {
  std::optional<std::string> text = format_render_request(request);
  // A refused request stops here, before the file is touched, and leaves the previous one in
  // place.
  return text && safe_write_file(RENDER_REQUEST_FILE, *text, true, REACH_NEXT_PROGRAM);
}

RenderRequest parse_render_request(std::string_view text, RequestReader reader) {
  RenderRequest request;
  TextScanner scanner{text};
  std::string_view plan = READ_PLANS[reader];
  int reentry_count = 0;
  // The slots point into the two locals above, so both must stay where they are until the loop
  // ends.
  const std::array<ItemSlot, 24> slots = item_slots(request, reentry_count);
  bool complete = true;
  for (int item = 0; item < 24 && complete; ++item) {
    char how = plan[item];
    if (how == '-') {
      complete = false;
      break;
    }
    ItemValue value;
    // An item marked 'w' may be read as a kind that differs from its slot. That is harmless
    // because only 'k' items are stored, and those are read as the kind of their slot.
    ItemKind kind = how == 'w' ? ITEM_WORD : kind_of(slots[item]);
    if (!read_item(scanner, kind, value)) {
      complete = false;
      break;
    }
    if (how == 'k') store_item(slots[item], value);
  }
  // Needed after an early stop too, because a zero scale may already have been stored by then.
  make_zoom_usable(request.zoom);
  // The editor's plan has no '-', so complete means here that all 24 items were read and the
  // scanner stands at the first re-entry line.
  if (reader == EDITOR_READS && complete) {
    // The count comes from the file; the slots do not.
    int lines = reentry_count < 0                   ? 0
                : reentry_count > MAX_REENTRY_LINES ? MAX_REENTRY_LINES
                                                    : reentry_count;
    // A count of 7 reads at most 3 lines and -2 reads none; if the text ends sooner, the lines
    // found so far are kept.
    for (int i = 0; i < lines; ++i) {
      std::optional<std::string> line = scan_word(scanner, MAX_REQUEST_WORD);
      if (!line) break;
      request.reentry_lines.push_back(std::move(*line));
    }
  }
  return request;
}

std::optional<RenderRequest> read_render_request(std::string_view file_name, RequestReader reader) {
  std::optional<std::string> text = read_file_head(file_name);
  if (!text) return std::nullopt;
  return parse_render_request(*text, reader);
}
