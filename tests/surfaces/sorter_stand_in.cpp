// A stand-in for MVPSORT.PGM that a test puts in the working directory, where the renderer looks
// first. It notes that it ran (SORTER.RAN, holding its arguments) and does what SORTER.DO asks:
//   sort     sorts as the real sorter does (also when SORTER.DO is absent), keeping the records
//            it was given in KEPT1.MV
//   escape   sorts, then presses Esc on the renderer's screen, as a user would while it paints
//   nothing  leaves no output at all
//   foreign  sorts, with records of curves the graph does not have in front (index 99 and -1),
//            and before all a word of no record kind
#include <cstdio>
#include <string>

#include "helpers/psort/depth_sort.h"
#include "platform/dos_files.h"
#include "platform/screen_memory.h"

namespace {

std::string first_word(std::string_view name) {
  std::optional<std::string> text = dos_read_file(name);
  if (!text) return "sort";
  size_t end = text->find_first_of(" \r\n");
  return text->substr(0, end);
}

bool sort_file(const std::string& input, const std::string& output, bool foreign) {
  VisibilityRecords read;
  {
    DosFile in = dos_open(input, "rb");
    if (in == nullptr) return false;
    read = read_visibility_records(in.get());
  }
  // The records as they came, up to the end word (the file itself may be endless: /dev/full).
  std::string kept;
  for (const VisRecord& r : read.records) append_vis_record(kept, r);
  append_vis_record(kept, VisRecord{});
  dos_write_file("KEPT1.MV", kept);
  sort_for_painting(read.records);
  if (foreign) {
    VisRecord stranger =
        make_vis_triangle({0, 100, 100, 0}, {0, 200, 100, 0}, {0, 100, 200, 0}, 99, 0);
    read.records.insert(read.records.begin(), stranger);
    stranger.curve = -1;
    read.records.insert(read.records.begin(), stranger);
  }
  DosFile out = dos_open(output, "wb");
  if (out == nullptr) return false;
  const char no_kind[] = {7, 0};
  if (foreign && std::fwrite(no_kind, 1, sizeof no_kind, out.get()) != sizeof no_kind) return false;
  return write_visibility_records(out.get(), read.records);
}

void press_escape() {
  ScreenMemory* screen = attach_existing_screen();
  if (screen == nullptr) return;
  screen_push_key(*screen, {27, 0x01});
  screen_signal_input(*screen);
}

}  // namespace

int main(int argc, char** argv) {
  std::string arguments;
  for (int i = 0; i < argc; ++i) arguments += std::string(argv[i]) + "\n";
  dos_write_file("SORTER.RAN", arguments);
  if (argc < 4) return 2;
  std::string role = first_word("SORTER.DO");
  if (role == "nothing") return 0;
  if (!sort_file(argv[1], argv[3], role == "foreign")) return 1;
  if (role == "escape") press_escape();
  return 0;
}
