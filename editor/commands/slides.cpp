/*
 * Captures the editor's view as packed bands, stores and reloads it as a slide file, and plays
 * lists of slides over the whole screen. On the way out a capture passes through
 * capture_screen_bands, pack_band and format_slide_file; on the way in, parse_slide_file checks
 * everything before draw_slide_bands puts it on the screen. Showing a slide or reel covers the
 * editor, so it is bracketed by save_view and restore_view, which share the single file
 * VIEW_SAVE_FILE. The menu loops at the end drive all of this, and a Reel lives in memory only
 * while its own menu runs.
 */
#include "editor/commands/slides.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/files/binary_io.h"
#include "core/files/paths.h"
#include "core/files/safe_write.h"
#include "core/files/text_scan.h"
#include "editor/commands/redraw.h"
#include "editor/document/document.h"
#include "editor/ui/frame.h"
#include "editor/ui/input.h"
#include "editor/ui/list_table.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

// Counts of the run-length code are 15 bits; the top bit of the header marks a run.
constexpr size_t MAX_RECORD_COUNT = 0x7FFF;
// Free to serve as a mark because a count of at most 0x7FFF leaves the top bit of its high byte
// clear.
constexpr uint8_t RUN_FLAG = 0x80;

// The count must not exceed MAX_RECORD_COUNT, or its high bits would run into the flag. A run of
// 300 (0x012C) is written as 0x81 0x2C, a literal of 300 as 0x01 0x2C.
void put_header(std::vector<uint8_t>& out, size_t count, bool run) {
  out.push_back(static_cast<uint8_t>((count >> 8) | (run ? RUN_FLAG : 0)));
  out.push_back(static_cast<uint8_t>(count & 0xFF));
}

void put_literal(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  put_header(out, bytes.size(), false);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The image as literal records alone, for an image the code cannot shorten.
std::vector<uint8_t> literal_records(std::span<const uint8_t> image) {
  std::vector<uint8_t> out;
  // Each record costs two bytes of header: an image of 40000 bytes becomes records of 32767 and
  // 7233 bytes, 40004 in all. An empty image gives no record.
  for (size_t i = 0; i < image.size(); i += MAX_RECORD_COUNT) {
    put_literal(out, image.subspan(i, std::min(MAX_RECORD_COUNT, image.size() - i)));
  }
  return out;
}

// Decides how many bit planes each row of an image holds; a mode other than these two counts as
// one plane.
int planes_of_mode(int video_mode) {
  return video_mode == MODE_EGA || video_mode == MODE_VGA ? 4 : 1;
}

// Low byte first, unlike the record headers of the run-length code. The offset is not checked
// here, so the caller must know that two bytes are there.
int word_at(std::span<const uint8_t> image, size_t offset) {
  return image[offset] | (image[offset + 1] << 8);
}

// The image header agrees with its size: a width word, a height word, then each row's planes.
bool image_is_whole(std::span<const uint8_t> image, int planes) {
  // Both header words are read below without a check of their own, so a shorter image has to be
  // turned away first.
  if (image.size() < 4) return false;
  const long width = word_at(image, 0);
  const long height = word_at(image, 2);
  // Rows are padded to whole bytes per plane. With 4 planes, a width of 640 and a height of 22, a
  // plane's row takes 80 bytes and the image 4 + 22 * 4 * 80 = 7044; a width of 641 would take 81
  // bytes per row.
  return static_cast<long>(image.size()) == 4 + height * planes * ((width + 7) / 8);
}

std::string base_name_of(std::string_view path) { return display_base_name(path); }

// Slide messages name the file as it was asked for, directory and extension included.
void report_slide_error(EditorUi& ui, SlideReadError error, std::string_view path) {
  const std::string name(path);
  switch (error) {
    case SLIDE_ILLEGAL_FORMAT:
      message_box_ok(ui, "Illegal file format (" + name + ")");
      break;
    case SLIDE_INCOMPATIBLE_MODE:
      message_box_ok(ui, name + " has incompatible video mode");
      break;
    case SLIDE_CORRUPTED:
      message_box_ok(ui, "File " + name + " corrupted");
      break;
    case SLIDE_READ_OK:
      break;
  }
}

// The slide of the file, or nothing with its message box shown.
std::optional<Slide> read_slide_file(Editor& editor, std::string_view path) {
  const auto bytes = dos_read_file(path);
  if (!bytes) {
    message_box_ok(editor.ui, "Error accessing " + std::string(path));
    return std::nullopt;
  }
  SlideParse parse = parse_slide_file(*bytes, editor.video_mode);
  if (parse.error != SLIDE_READ_OK) {
    report_slide_error(editor.ui, parse.error, path);
    return std::nullopt;
  }
  // A member of a local is not moved by a plain return, so without std::move all the packed bands
  // would be copied.
  return std::move(parse.slide);
}

// False both when the slide cannot be formatted and when the write fails; in the first case the
// file is not touched.
bool write_slide_file(const Slide& slide, std::string_view path) {
  const auto bytes = format_slide_file(slide);
  return bytes && safe_write_file(path, *bytes);
}

void fill_whole_screen_black(EditorUi& ui) {
  MouseHidden hidden{ui.console};
  // The drawing colour is shared state, so it is put back for whatever draws next.
  const int saved = current_colour();
  set_colour(0);
  draw_rectangle(SHAPE_FILL, 0, 0, ui.layout.width - 1, ui.layout.height - 1);
  set_colour(saved);
}

// The view, kept in MVSLIDE.XX while a slide or reel takes the whole screen.
bool save_view(Editor& editor) {
  const Slide view = capture_screen_bands(editor.video_mode, editor.ui.layout.view);
  // A capture that was refused has no bands. It is not written, and the false result later makes
  // restore_view show the display anew.
  return !view.bands.empty() && write_slide_file(view, VIEW_SAVE_FILE);
}

// The frame again and, over it, the view as it was, or the display shown anew.
void restore_view(Editor& editor, bool view_saved) {
  // The text look's frame draws only its lines; the slide must not show between them.
  fill_whole_screen_black(editor.ui);
  draw_editor_frame(editor.ui);
  show_display_name(editor);
  if (!view_saved) {
    // With auto-redraw on, this can replace the editor by the renderer and not come back, so work
    // that must be done has to come before it.
    redraw_or_sketch(editor);
    return;
  }
  const auto bytes = dos_read_file(VIEW_SAVE_FILE);
  SlideParse parse =
      bytes ? parse_slide_file(*bytes, editor.video_mode) : SlideParse{SLIDE_CORRUPTED, {}};
  // The bytes are already in memory, and the file must go before redraw_or_sketch below, which may
  // not return.
  dos_remove(VIEW_SAVE_FILE);
  if (parse.error == SLIDE_READ_OK) {
    // Not centred: the view has to land exactly where it was captured, inside the frame just
    // drawn.
    draw_slide_bands(editor.ui, parse.slide, false);
  } else {
    redraw_or_sketch(editor);
  }
}

// A slide name: completed with the data directory and SCF. Empty when cancelled.
std::string ask_slide_name(Editor& editor, std::string_view title) {
  std::string name;
  if (prompt_filename(editor.ui, title, name, "SCF", false) == EV_ESC) return {};
  return name;
}

void load_slide_command(Editor& editor) {
  EditorUi& ui = editor.ui;
  const std::string path = ask_slide_name(editor, "SLIDE NAME");
  if (path.empty()) return;
  if (!dos_file_exists(path)) {
    message_box_ok(ui, "Error: " + path + " not found");
    return;
  }
  // The view has to be captured before the screen is blacked out; afterwards there would be
  // nothing left to save.
  const bool view_saved = save_view(editor);
  if (const auto slide = read_slide_file(editor, path)) {
    fill_whole_screen_black(ui);
    draw_slide_bands(ui, *slide, true);
    editor_wait_key_or_click(ui);
    restore_view(editor, view_saved);
    return;
  }
  // No slide was drawn, so there is no view to put back and only its saved copy is discarded.
  dos_remove(VIEW_SAVE_FILE);
}

void make_slide_command(Editor& editor) {
  EditorUi& ui = editor.ui;
  const std::string path = ask_slide_name(editor, "SLIDE NAME");
  if (path.empty()) return;
  if (confirm_file_replace(ui, path, false, false) == EV_ESC) return;
  const Slide slide = capture_screen_bands(editor.video_mode, ui.layout.view);
  if (slide.bands.empty()) {
    editor_report_insufficient_memory(ui);
    return;
  }
  if (!write_slide_file(slide, path)) {
    show_error(ui, "Error writing " + path);
    return;
  }
  // It stands, so that the menu's help line does not take its place at once.
  show_error(ui, "Slide " + base_name_of(path) + " saved");
}

// The reel's slide names and pauses in a two-column list table.
constexpr int REEL_NAME_WIDTH = 24;
constexpr int REEL_PAUSE_WIDTH = 6;

// The inverse of pause_of_text: -1 is shown as KEY and 5 as 5, and both read back unchanged. A
// free slot shows an empty cell instead of its 0.
std::string pause_text(const Reel& reel, int slot) {
  if (reel.names[slot].empty()) return {};
  if (reel.pauses[slot] < 0) return "KEY";
  return std::to_string(reel.pauses[slot]);
}

// KEY counts in upper or lower case. A number below -1 is raised to -1, so -7 also waits for a
// key, and text that gives no number means a pause of 0.
int pause_of_text(std::string_view text) {
  if (upper_case(std::string(text)) == "KEY") return PAUSE_FOR_KEY;
  TextScanner scanner{text};
  const auto value = scan_int(scanner);
  return value ? std::max(*value, PAUSE_FOR_KEY) : 0;
}

// The reel file separates its fields by blanks, so a blank inside a name would push the rest of
// the entry out of place. "MY SLIDE" becomes "MYSLIDE".
std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// The table holds a copy of the reel, and the reel is written only after the Esc check, so a
// cancelled edit leaves it as it was.
bool edit_reel(EditorUi& ui, Reel& reel) {
  ListTable table =
      make_list_table(REEL_SLOTS, {{.width = REEL_NAME_WIDTH, .heading = "Slide Filename"},
                                   {.width = REEL_PAUSE_WIDTH, .heading = "Pause"}});
  for (int slot = 0; slot < REEL_SLOTS; ++slot) {
    table.columns[0].cells[slot] = reel.names[slot];
    table.columns[1].cells[slot] = pause_text(reel, slot);
  }
  list_window_open(ui, table, 26, 4, "SLIDE REEL");
  show_message(ui, "Enter slides and pause durations (press F3 for slide directory)");
  const int key = list_table_edit(ui, table, "SLIDE FILES", "SCF");
  popup_close(ui);
  show_message(ui, "");
  if (key == EV_ESC) return false;
  for (int slot = 0; slot < REEL_SLOTS; ++slot) {
    // A reel names a slide in one word.
    reel.names[slot] = without_blanks(table.columns[0].cells[slot]);
    // A pause typed beside an empty name is dropped, which keeps free slots at 0.
    reel.pauses[slot] = reel.names[slot].empty() ? 0 : pause_of_text(table.columns[1].cells[slot]);
  }
  return true;
}

// The whole name must match, in upper or lower case: "loop" restarts the show, while "LOOP.SCF" is
// still read as a slide file.
bool is_loop_mark(std::string_view name) { return upper_case(std::string(name)) == "LOOP"; }

// What a slot of the reel shows: a slide, a blank screen or the mark to start again.
struct PreparedSlot {
  bool restart = false;
  Slide slide;  // no bands: a blank screen
};

// A free slot and a slide that could not be read both come back without bands, so the show goes on
// with a blank screen; for the unreadable one, read_slide_file has already shown its message.
PreparedSlot prepare_slot(Editor& editor, const Reel& reel, int slot) {
  PreparedSlot prepared;
  const std::string& name = reel.names[slot];
  if (name.empty()) return prepared;
  if (is_loop_mark(name)) {
    prepared.restart = true;
    return prepared;
  }
  // The path is built at show time, so the reel keeps names as they were typed and follows the
  // current data directory setting.
  const std::string path = build_file_path(name, editor.settings.data_directory, "SCF");
  if (auto slide = read_slide_file(editor, path)) prepared.slide = std::move(*slide);
  return prepared;
}

enum ShowStep : int {
  SHOW_ON = 0,
  SHOW_ENDED = 1,  // Esc
};

// Waits for one key or click; Esc ends the show.
ShowStep wait_for_key(EditorUi& ui) {
  return editor_wait_key_or_click(ui) == EV_ESC ? SHOW_ENDED : SHOW_ON;
}

// Polls until `pause` seconds have passed since `since`, moving the position on the keys of the
// show. A pause of 0 polls once.
ShowStep wait_out_pause(EditorUi& ui, int pause, double since, int& position, int length) {
  // In this mode the key only ends the wait: Home, PgUp and the like do not move the position.
  if (pause < 0) return wait_for_key(ui);
  for (;;) {
    int x = 0;
    int y = 0;
    const int event = editor_poll_key_or_click(ui, x, y);
    switch (event) {
      case EV_ESC:
      case EV_ESC_BUTTON:
        return SHOW_ENDED;
      // Space holds the show until another key or click. The clock keeps running meanwhile, so
      // when the hold outlasts the pause the next slide follows at once.
      case EV_SPACE:
        if (wait_for_key(ui) == SHOW_ENDED) return SHOW_ENDED;
        break;
      // The position is the slot to be shown next, not the one on the screen. While slot 4 stands
      // the position is 5, so one PgUp shows slot 4 again and two go back to slot 3. The keys do
      // not cut the pause short; the move takes effect when it ends.
      case EV_HOME:
        position = 0;
        break;
      case EV_UP:
      case EV_PGUP:
        position = std::max(0, position - 1);
        break;
      case EV_END:
        position = length - 1;
        break;
      case EV_DOWN:
      case EV_PGDN:
        position = std::min(length - 1, position + 1);
        break;
      default:
        break;
    }
    // Measured from the moment the slide was drawn, so time spent reading the next slot counts as
    // part of the pause.
    const double left = since + pause - clock_monotonic();
    if (left <= 0) return SHOW_ON;
    // Waits only when no event came, so that queued keys are taken one after another without
    // delay. With 2.5 seconds left it asks for 2501 ms; the extra millisecond makes up for the
    // fraction the cast cuts off.
    if (event == EV_NONE) wait_for_input(static_cast<int>(left * 1000) + 1);
  }
}

void run_slide_show(Editor& editor, const Reel& reel) {
  EditorUi& ui = editor.ui;
  const int length = reel_length(reel);
  for (;;) {  // a restart mark comes back here
    // Each round starts with no pause: the slide before a restart mark has already had its wait in
    // the pass that read the mark.
    double since = clock_monotonic();
    int pause = 0;
    bool restart = false;
    // A round that shows no slide and waits for nothing would go round at once for ever.
    bool shown = false;
    // The pass with p equal to length shows nothing; it only waits out the last slide's pause.
    // With three slots, p runs from 0 to 3, and p = 3 serves the pause of slot 2.
    for (int p = 0; p <= length && !restart; ++p) {
      // The next slot is read while the current slide stands; the keys of the wait may name
      // another one, which is then read after it.
      PreparedSlot prepared;
      const int next = p;
      if (p < length) prepared = prepare_slot(editor, reel, p);
      // p is passed by reference, so the keys of the show can change it here. That is why `next`
      // keeps the slot already read.
      if (wait_out_pause(ui, pause, since, p, length) == SHOW_ENDED) {
        message_box_ok(ui, "Slide show terminated");
        return;
      }
      if (p == length) break;
      if (p != next) prepared = prepare_slot(editor, reel, p);
      if (prepared.restart) {
        restart = true;
        // Leaves by way of the loop condition, which stops as soon as restart is set.
        continue;
      }
      fill_whole_screen_black(ui);
      draw_slide_bands(ui, prepared.slide, true);
      // Taken after the drawing, so the pause covers the time the finished slide is visible.
      since = clock_monotonic();
      pause = reel.pauses[p];
      shown = shown || !prepared.slide.bands.empty() || pause != 0;
    }
    // Ends the show when no restart mark was reached, or when a round had neither a slide nor a
    // pause.
    if (!restart || !shown) return;
  }
}

void view_reel(Editor& editor, const Reel& reel) {
  const bool view_saved = save_view(editor);
  fill_whole_screen_black(editor.ui);
  run_slide_show(editor, reel);
  restore_view(editor, view_saved);
}

bool save_reel(Editor& editor, const Reel& reel, std::string& path) {
  EditorUi& ui = editor.ui;
  std::string name = path;
  if (prompt_filename(ui, "SAVE REEL FILE", name, "RCF", false) == EV_ESC || name.empty()) {
    return false;
  }
  if (confirm_file_replace(ui, name, false, false) == EV_ESC) return false;
  if (!safe_write_file(name, format_reel_text(reel), true)) {
    show_error(ui, "Error writing " + name);
    return false;
  }
  // Changed only after a successful write, so a cancelled or failed save still offers the earlier
  // name next time.
  path = name;
  show_error(ui, "Reel " + base_name_of(name) + " saved");
  return true;
}

// The order is fixed: slides_command tests the choice as an index into this list, Continue being
// 0.
constexpr MenuItem SLIDES_ITEMS[] = {
    {"Continue", "Return to main menu"},
    {"Load", "Load a bitmap slide"},
    {"Make", "Make a new bitmap from the current screen"},
    {"Reel", "Load a slide reel"},
};

// reel_command tests the choice by its place here, so items cannot be moved without changing its
// branches.
constexpr MenuItem REEL_ITEMS[] = {
    {"Continue", "Return to main menu"},
    {"Edit", "Edit list of slides in reel"},
    {"Save", "Save list of slides to a file"},
    {"View", "View the current reel"},
};

void reel_command(Editor& editor) {
  EditorUi& ui = editor.ui;
  std::string path;
  if (prompt_filename(ui, "REEL NAME", path, "RCF", false) == EV_ESC || path.empty()) return;
  Reel reel;
  // When the file cannot be read the reel stays empty, and it can then be edited and saved under
  // the name just given.
  if (const auto text = read_file_head(path)) reel = parse_reel_text(*text);
  for (;;) {
    const int choice = run_menu(ui, REEL_ITEMS, "SLIDE REEL");
    if (choice == 1) {
      edit_reel(ui, reel);
    } else if (choice == 2) {
      save_reel(editor, reel, path);
    } else if (choice == 3) {
      view_reel(editor, reel);
    } else if (choice == 0 || choice == EV_ESC) {
      return;
    }
  }
}

}  // namespace

// Greedy, left to right. The bytes 5 5 5 7 8 8 give a run of three 5s (3 bytes), a literal 7 8 (4
// bytes) and, as the literal took the first 8, a literal 8 (3 bytes): 10 bytes for 6. Such growth
// is what pack_band guards against.
std::vector<uint8_t> run_length_code(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  const size_t n = data.size();
  size_t i = 0;
  while (i < n) {
    size_t r = 1;
    while (i + r < n && r < MAX_RECORD_COUNT && data[i + r] == data[i]) ++r;
    if (r >= 2) {
      put_header(out, r, true);
      out.push_back(data[i]);
      i += r;
      continue;
    }
    size_t m = i + 1;
    while (m < n && m - i < MAX_RECORD_COUNT && data[m] != data[m - 1]) ++m;
    // r is 1 here, so the literal holds at least the byte at i: the walk always moves on.
    put_literal(out, data.subspan(i, m - i));
    i = m;
  }
  return out;
}

// For the six bytes 5 5 5 7 8 8 the code takes 10 bytes and one literal record 8, so the literal
// form is kept. On a tie the run-length code stays. Either form is unpacked by unpack_band without
// a mark telling them apart.
std::vector<uint8_t> pack_band(std::span<const uint8_t> image) {
  std::vector<uint8_t> packed = run_length_code(image);
  if (packed.size() < image.size()) return packed;
  std::vector<uint8_t> whole = literal_records(image);
  return whole.size() < packed.size() ? whole : packed;
}

std::optional<std::vector<uint8_t>> unpack_band(std::span<const uint8_t> packed,
                                                size_t image_size) {
  std::vector<uint8_t> out;
  out.reserve(image_size);
  size_t i = 0;
  while (i < packed.size()) {
    if (packed.size() - i < 2) return std::nullopt;
    const bool run = (packed[i] & RUN_FLAG) != 0;
    // Reverses put_header: 0x81 0x2C gives 0x012C, a run of 300.
    const size_t count = (static_cast<size_t>(packed[i] & 0x7F) << 8) | packed[i + 1];
    i += 2;
    // Tested before anything is added, so the output never grows past image_size and this unsigned
    // subtraction cannot wrap.
    if (count > image_size - out.size()) return std::nullopt;
    if (run) {
      if (i >= packed.size()) return std::nullopt;
      out.insert(out.end(), count, packed[i]);
      i += 1;
    } else {
      if (packed.size() - i < count) return std::nullopt;
      out.insert(out.end(), packed.begin() + static_cast<long>(i),
                 packed.begin() + static_cast<long>(i + count));
      i += count;
    }
  }
  // Records that end early are refused too; the checks above only catch an image that would be too
  // long.
  if (out.size() != image_size) return std::nullopt;
  return out;
}

std::optional<std::string> format_slide_file(const Slide& slide) {
  std::string out;
  write_word(out, static_cast<int16_t>(slide.version));
  write_word(out, static_cast<int16_t>(slide.video_mode));
  // The old version has no count word; parse_slide_file takes four bands for it, so writing one
  // here would shift every field after it.
  if (slide.version != SLIDE_VERSION_OLD) {
    write_word(out, static_cast<int16_t>(slide.bands.size()));
  }
  for (const SlideBand& band : slide.bands) {
    // The packed size needs its own check as it can exceed the image's: 65534 bytes stored as two
    // literal records take 65538.
    if (band.image_size > 0xFFFF || band.packed.size() > 0xFFFF) return std::nullopt;
    write_word(out, static_cast<int16_t>(band.x));
    write_word(out, static_cast<int16_t>(band.y));
    // Sizes above 32767 keep their bits through the signed word: 40000 is written as -25536, and
    // the reader's cast to uint16_t gives 40000 again.
    write_word(out, static_cast<int16_t>(static_cast<uint16_t>(band.image_size)));
    write_word(out, static_cast<int16_t>(static_cast<uint16_t>(band.packed.size())));
    bin_write_bytes(out, band.packed);
  }
  return out;
}

// The checks go from version to video mode to band count to the bands, and the first failure
// decides the error. After a failure the slide may already hold some bands, so callers must look
// at the error before using it.
SlideParse parse_slide_file(std::string_view bytes, int video_mode) {
  SlideParse parse;
  FieldReader reader{{bytes}};
  const int version = read_word(reader);
  if (!reader.ok || (version != SLIDE_VERSION && version != SLIDE_VERSION_OLD)) {
    parse.error = SLIDE_ILLEGAL_FORMAT;
    return parse;
  }
  parse.slide.version = version;
  parse.slide.video_mode = read_word(reader);
  if (!reader.ok) {
    parse.error = SLIDE_CORRUPTED;
    return parse;
  }
  if (parse.slide.video_mode != video_mode) {
    parse.error = SLIDE_INCOMPATIBLE_MODE;
    return parse;
  }
  const int count = version == SLIDE_VERSION ? read_word(reader) : 4;
  // A count of 0 is accepted and gives a slide that draws nothing.
  if (!reader.ok || count < 0 || count > SLIDE_BANDS) {
    parse.error = SLIDE_CORRUPTED;
    return parse;
  }
  for (int i = 0; i < count; ++i) {
    SlideBand band;
    band.x = read_word(reader);
    band.y = read_word(reader);
    band.image_size = static_cast<uint16_t>(read_word(reader));
    const size_t packed_size = static_cast<uint16_t>(read_word(reader));
    // Must come before the copy below, which takes packed_size bytes straight from the buffer
    // without the reader's checks.
    if (!reader.ok || bytes_left(reader.cursor) < packed_size) {
      parse.error = SLIDE_CORRUPTED;
      return parse;
    }
    const auto start = reinterpret_cast<const uint8_t*>(bytes.data()) + reader.cursor.position;
    band.packed.assign(start, start + packed_size);
    // The copy bypassed the reader, so its cursor is moved by hand; otherwise the next band's
    // fields would be read from this band's packed bytes.
    reader.cursor.position += packed_size;
    // Unpacked only to be checked: the band keeps its packed form, and draw_slide_bands unpacks it
    // again.
    const auto image = unpack_band(band.packed, static_cast<size_t>(band.image_size));
    if (!image || !image_is_whole(*image, planes_of_mode(video_mode))) {
      parse.error = SLIDE_CORRUPTED;
      return parse;
    }
    parse.slide.bands.push_back(std::move(band));
  }
  return parse;
}

Slide capture_screen_bands(int video_mode, const PixelRect& rect) {
  Slide slide;
  slide.video_mode = video_mode;
  int top = rect.y1;
  for (int i = 0; i < SLIDE_BANDS; ++i) {
    // Divides the rows that remain among the bands that remain. For y from 0 to 349 the first band
    // is 0 to 21 and the second 22 to 43; the last one divides by 1 and so ends exactly at y2,
    // with no rows lost to rounding.
    const int bottom = top + (rect.y2 - top) / (SLIDE_BANDS - i);
    const long size = image_size(rect.x1, top, rect.x2, bottom);
    // Bands already taken are dropped as well, so callers can test for an empty list and never get
    // part of a view.
    if (size < 4 || size > 0xFFFF) return Slide{SLIDE_VERSION, video_mode, {}};
    std::vector<uint8_t> image(static_cast<size_t>(size));
    get_image(rect.x1, top, rect.x2, bottom, image);
    slide.bands.push_back({rect.x1, top, static_cast<int>(size), pack_band(image)});
    top = bottom + 1;
  }
  slide.version = SLIDE_VERSION;
  return slide;
}

void draw_slide_bands(EditorUi& ui, const Slide& slide, bool centred) {
  if (slide.bands.empty()) return;
  int dx = 0;
  int dy = 0;
  const SlideBand& first = slide.bands.front();
  // A slide whose first band starts at the left edge is drawn at its stored position even when
  // centring is asked for.
  if (centred && first.x != 0) {
    const PixelRect& view = ui.layout.view;
    // The target is the left edge that centres the current view's width on the screen. On a screen
    // 640 wide with a view from 160 to 639 it is (640 + 160 - 639) / 2 = 80, so a slide stored at
    // x = 160 moves by -80. Every band gets the same shift.
    dx = (ui.layout.width + view.x1 - view.x2) / 2 - first.x;
    dy = (ui.layout.height + view.y1 - view.y2) / 2 - first.y;
  }
  MouseHidden hidden{ui.console};
  for (const SlideBand& band : slide.bands) {
    const auto image = unpack_band(band.packed, static_cast<size_t>(band.image_size));
    if (image) put_image(band.x + dx, band.y + dy, *image, PUT_REPLACE);
  }
}

Reel parse_reel_text(std::string_view text) {
  Reel reel;
  TextScanner scanner{text};
  const auto count = scan_int(scanner);
  if (!count) return reel;
  for (int entry = 0; entry < *count; ++entry) {
    const auto slot = scan_int(scanner);
    const auto name = scan_word(scanner, 255);
    const auto pause = scan_int(scanner);
    const auto skipped_a = scan_int(scanner);
    const auto skipped_b = scan_int(scanner);
    if (!slot || !name || !pause || !skipped_a || !skipped_b) break;
    // All five fields have been read by now, so skipping this entry leaves the scanner at the
    // start of the next. When a slot occurs twice, the later entry replaces the earlier.
    if (*slot < 0 || *slot >= REEL_SLOTS) continue;
    reel.names[*slot] = *name;
    reel.pauses[*slot] = std::max(*pause, PAUSE_FOR_KEY);
  }
  return reel;
}

// The count comes first and must match the lines that follow, as parse_reel_text reads just that
// many entries. Names A in slot 0 with pause 5 and B in slot 2 with a key wait give the lines "2",
// "0 A 5 0 0" and "2 B -1 0 0".
std::string format_reel_text(const Reel& reel) {
  int count = 0;
  for (const std::string& name : reel.names) count += name.empty() ? 0 : 1;
  std::string out = std::to_string(count) + "\n";
  for (int slot = 0; slot < REEL_SLOTS; ++slot) {
    if (reel.names[slot].empty()) continue;
    out += std::to_string(slot) + " " + reel.names[slot] + " " + std::to_string(reel.pauses[slot]) +
           " 0 0\n";
  }
  return out;
}

// Free slots before the last name count too, and the show presents them as blank screens: names in
// slots 0 and 4 alone give 5. An empty reel gives 0.
int reel_length(const Reel& reel) {
  for (int slot = REEL_SLOTS; slot > 0; --slot) {
    if (!reel.names[slot - 1].empty()) return slot;
  }
  return 0;
}

void slides_command(Editor& editor) {
  editor.data.data_file.clear();
  for (;;) {
    // Laid out again each round, as Reel runs a menu of its own in the same panel.
    const int choice = run_menu(editor.ui, SLIDES_ITEMS, "SLIDES");
    if (choice == 1) {
      load_slide_command(editor);
    } else if (choice == 2) {
      make_slide_command(editor);
    } else if (choice == 3) {
      reel_command(editor);
    } else if (choice == 0 || choice == EV_ESC) {
      return;
    }
  }
}
