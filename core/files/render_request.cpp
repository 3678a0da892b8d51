#include "core/files/render_request.h"

#include <cmath>
#include <cstdio>

#include "core/files/safe_write.h"
#include "core/files/text_scan.h"
#include "platform/dos_files.h"

namespace {

enum ItemKind : char { ITEM_INT, ITEM_DOUBLE, ITEM_WORD };

// The 24 items in file order.
constexpr ItemKind ITEM_KINDS[24] = {
    ITEM_INT,    ITEM_INT,    ITEM_INT,    ITEM_INT,    ITEM_INT, ITEM_INT,  ITEM_INT, ITEM_INT,
    ITEM_INT,    ITEM_WORD,   ITEM_INT,    ITEM_INT,    ITEM_INT, ITEM_WORD,  // line 2 ends
    ITEM_DOUBLE, ITEM_DOUBLE, ITEM_DOUBLE, ITEM_DOUBLE, ITEM_INT, ITEM_INT,  ITEM_INT, ITEM_INT,
    ITEM_INT,    ITEM_WORD,
};

// How each reader takes each item: 'k' read as its kind and kept, 'd' read as its kind and
// dropped, 'w' read as a word and dropped, '-' not read (reading ends there). A number passed
// over as a word cannot stop the reading.
constexpr std::string_view READ_PLANS[] = {
    /* RENDERER_READS */ "kkkkkkkkkkkkkkkkkkkkkkd-",
    /* EDITOR_READS */ "wwwwwwwwwwwwwkwwwwkwwwkk",
    /* MESSAGE_TOOL_READS */ "kkkkkkkkkdddddwwwwk-----",
};

static_assert(READ_PLANS[RENDERER_READS].size() == 24 && READ_PLANS[EDITOR_READS].size() == 24 &&
              READ_PLANS[MESSAGE_TOOL_READS].size() == 24);

struct ItemValue {
  int integer = 0;
  double real = 0;
  std::string word;
};

void store_item(RenderRequest& request, int item, ItemValue& value, int& reentry_count) {
  switch (item) {
    case 0:
      request.colour_ui = value.integer;
      break;
    case 1:
      request.view.x1 = value.integer;
      break;
    case 2:
      request.view.y1 = value.integer;
      break;
    case 3:
      request.view.x2 = value.integer;
      break;
    case 4:
      request.view.y2 = value.integer;
      break;
    case 5:
      request.message.x1 = value.integer;
      break;
    case 6:
      request.message.y1 = value.integer;
      break;
    case 7:
      request.message.x2 = value.integer;
      break;
    case 8:
      request.message.y2 = value.integer;
      break;
    case 9:
      request.display_work_file = std::move(value.word);
      break;
    case 10:
      request.object_index = value.integer;
      break;
    case 11:
      request.single_object = value.integer;
      break;
    case 12:
      request.plot_output = value.integer;
      break;
    case 13:
      request.plot_file = std::move(value.word);
      break;
    // A scale divides on the way back from pixels to the page.
    case 14:
      request.zoom.x_scale = std::isfinite(value.real) && value.real != 0 ? value.real : 1;
      break;
    case 15:
      request.zoom.y_scale = std::isfinite(value.real) && value.real != 0 ? value.real : 1;
      break;
    case 16:
      request.zoom.x_offset = std::isfinite(value.real) ? value.real : 0;
      break;
    case 17:
      request.zoom.y_offset = std::isfinite(value.real) ? value.real : 0;
      break;
    case 18:
      request.mouse_present = value.integer;
      break;
    case 19:
      request.screen_font = value.integer;
      break;
    case 20:
      request.plot_font = value.integer;
      break;
    case 21:
      request.full_screen = value.integer;
      break;
    case 22:
      reentry_count = value.integer;
      break;
    case 23:
      request.output_name = std::move(value.word);
      break;
    default:
      break;
  }
}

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
  if (length < 0 || length >= static_cast<int>(sizeof buffer)) return std::nullopt;
  std::string text(buffer, static_cast<size_t>(length));
  for (const std::string& line : request.reentry_lines) text += line + "\n";
  return text;
}

bool write_render_request(const RenderRequest& request) {
  std::optional<std::string> text = format_render_request(request);
  return text && safe_write_file(RENDER_REQUEST_FILE, *text, true);
}

RenderRequest parse_render_request(std::string_view text, RequestReader reader) {
  RenderRequest request;
  TextScanner scanner{text};
  std::string_view plan = READ_PLANS[reader];
  int reentry_count = 0;
  bool complete = true;
  for (int item = 0; item < 24 && complete; ++item) {
    char how = plan[item];
    if (how == '-') {
      complete = false;
      break;
    }
    ItemValue value;
    ItemKind kind = how == 'w' ? ITEM_WORD : ITEM_KINDS[item];
    if (!read_item(scanner, kind, value)) {
      complete = false;
      break;
    }
    if (how == 'k') store_item(request, item, value, reentry_count);
  }
  if (reader == EDITOR_READS && complete) {
    // The count comes from the file; the slots do not.
    int lines = reentry_count < 0                   ? 0
                : reentry_count > MAX_REENTRY_LINES ? MAX_REENTRY_LINES
                                                    : reentry_count;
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
