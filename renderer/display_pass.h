// The drawing pass: the display work file of the request read object by object and each object
// drawn, either the whole display or the one object the request names.
#pragma once

#include "renderer/renderer.h"

// False when plot output was asked for and the plot file could not be created (nothing drawn).
// A work file that cannot be opened shows "Error opening %s"; one that is cut short or holds an
// object of an unknown kind shows "File %s corrupted" after the objects before the damage are
// drawn. Either message stands.
bool render_display_file(Renderer& renderer);
