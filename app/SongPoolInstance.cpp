// The song pool of a program that does not define its own (the shell's
// tests); the studio builds it with its other static objects.
#include "app/StudioGlobals.h"
#include "mixer/VGlobal.h"

CVGlobal g_SongPool;
