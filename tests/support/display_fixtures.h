// Displays the test folders start from.
#pragma once

#include "core/display/display_records.h"

// No objects yet: a header dated Tue Dec 29, 2026 and a grey backdrop (colour 7) with a lighted
// bevel in colour 8, 100 tenths of a point wide.
DisplayFile dated_display_on_grey_backdrop();
