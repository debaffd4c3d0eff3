// The scratch controller of a program that does not define its own: a file
// of its own, so that a program which builds its static objects in one
// place in a fixed order (the studio) links that definition instead.
#include "mixer/ScratchController.h"

CScratchController g_ScratchController;
