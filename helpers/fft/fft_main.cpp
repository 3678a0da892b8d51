// MVFFT.PGM: the forward or inverse transform of the data the editor wrote to its work file.
// Arguments: MERIDOVA, /F or /I, /ASOFF or /ASON, the input file and the output data file.
#include <string_view>

#include "helpers/common/helper_frame.h"
#include "helpers/fft/fft_math.h"

namespace {

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

HelperResult transform(std::string_view input, bool inverse, bool autoscale) {
  std::optional<std::string> text = read_whole_file(input, WORK_FILE_BYTE_LIMIT);
  if (!text) return helper_failure("Cannot open " + std::string(input));
  std::optional<NumberTable> table = parse_first_data_set(*text);
  if (!table) return helper_failure("No data in " + std::string(input));
  Columns data = take_columns(*table, inverse);
  if (inverse && data.x.empty()) return helper_failure("Need 3 columns of data for an inverse FFT");
  Spectrum spectrum = discrete_fourier_transform(data.x, data.y, data.w, inverse, autoscale);
  if (!spectrum.error.empty()) return helper_failure(spectrum.error);
  std::vector<std::vector<double>> rows;
  for (size_t k = 0; k < spectrum.axis.size(); ++k)
    rows.push_back({spectrum.axis[k], spectrum.real[k], spectrum.imaginary[k]});
  return {data_set_text({inverse ? "Inverse FFT" : "Forward FFT"}, rows), ""};
}

}  // namespace

int main(int argc, char** argv) {
  hand_back_when_memory_runs_out("continue_process");
  if (argc < 6)
    return finish_helper(helper_failure("MVFFT: missing arguments"), "", "continue_process");
  bool inverse = same_word(argv[2], "/I");
  bool autoscale = same_word(argv[3], "/ASON");
  return finish_helper(transform(argv[4], inverse, autoscale), argv[5], "continue_process");
}
