// The drawing layer's services from a program's console: the abort poll and the status box.
#pragma once

#include "core/console/console.h"
#include "core/draw/drawing.h"

// The console must outlive the drawing that uses these.
DrawServices console_draw_services(Console& console);
