// The drawing layer's services from a program's console.
#include "core/draw/console_services.h"

#include "core/console/status_box.h"

DrawServices console_draw_services(Console& console) {
  return {.poll_abort = [&console] { return poll_abort_key(console) == EV_ESC; },
          .report = [&console](std::string_view text) { show_status_error(console, text); }};
}
