// Creating the plot file under its DOS name.
#include "core/draw/drawing.h"

bool plot_open(Drawing& drawing, bool plot_output, std::string_view dos_name) {
  if (!plot_output) return !drawing_aborted(drawing);
  return plot_open_file(drawing, dos_open(dos_name, "wb"), dos_name);
}
