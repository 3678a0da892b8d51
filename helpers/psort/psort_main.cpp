// MVPSORT.PGM: the depth sorter. Given the renderer's visibility file, it leaves the same records
// in painting order in the output file, ended by VIS_END:
//
//   MVPSORT.PGM TRNGLZE1.MV TRNGLZE2.MV TRNGLZE3.MV
//
// The records are sorted in memory, so the scratch file (the second name) is not used. A damaged
// record ends the input: the records before it are sorted and written. When the output cannot be
// written whole it is removed, so that the renderer never paints half a picture as if it were all.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "helpers/psort/depth_sort.h"
#include "platform/dos_files.h"

namespace {

enum SorterExit {
  EXIT_SORTED = 0,
  EXIT_DAMAGED_INPUT = 1,  // sorted what came before the damage
  EXIT_FAILED = 2,
};

// The output while it is written, so that a run cut short leaves none.
const std::string* output_being_written = nullptr;

// Records too many to hold end the run with no output, which the renderer does not paint.
void out_of_memory() {
  std::set_new_handler(nullptr);  // a second failure on the way out ends the program
  std::fputs("MVPSORT: Insufficient memory\n", stderr);
  if (output_being_written != nullptr) dos_remove(*output_being_written);
  std::_Exit(EXIT_FAILED);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(out_of_memory);
  if (argc < 4) {
    std::fputs("Usage: MVPSORT.PGM input scratch output\n", stderr);
    return EXIT_FAILED;
  }
  std::string input_name = argv[1];
  std::string output_name = argv[3];
  VisibilityRecords read;
  {
    DosFile input = dos_open(input_name, "rb");
    if (input == nullptr) {
      std::fprintf(stderr, "MVPSORT: cannot open %s\n", input_name.c_str());
      return EXIT_FAILED;
    }
    read = read_visibility_records(input.get());
  }
  sort_for_painting(read.records);
  bool written = false;
  {
    output_being_written = &output_name;
    DosFile output = dos_open(output_name, "wb");
    written = output != nullptr && write_visibility_records(output.get(), read.records);
    if (output != nullptr) written = std::fclose(output.release()) == 0 && written;
  }
  if (!written) {
    dos_remove(output_name);
    std::fprintf(stderr, "MVPSORT: cannot write %s\n", output_name.c_str());
    return EXIT_FAILED;
  }
  if (read.damaged) {
    std::fprintf(stderr, "MVPSORT: %s is damaged after %zu records\n", input_name.c_str(),
                 read.records.size());
    return EXIT_DAMAGED_INPUT;
  }
  return EXIT_SORTED;
}
