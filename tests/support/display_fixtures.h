// Displays the test folders start from.
#pragma once

#include <string>

#include "core/display/display_records.h"

// No objects yet: a header dated Tue Dec 29, 2026 and a grey backdrop (colour 7) with a lighted
// bevel in colour 8, 100 tenths of a point wide.
DisplayFile dated_display_on_grey_backdrop();

// The display given, its objects replaced by 30000 text objects of ten full lines each: about
// 52 MB that read whole, too large for a program whose address space is held to 64 MiB.
std::string huge_display_bytes(DisplayFile display);
