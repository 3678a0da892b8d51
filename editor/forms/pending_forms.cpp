// Stand-ins for the forms not written yet: each behaves as if the user cancelled it, so that the
// commands that open them leave the display as it was. Each goes once its form exists.
#include "editor/forms/forms.h"

int rotate_object(Editor&, int) { return EV_ESC; }
