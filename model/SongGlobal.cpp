// The loaded mix (none: null). In a file of its own: the synthesizer and
// the scratch controller read it, and a program that links them without a
// song links none of the song's code (nor the screen it draws on).
#include "model/Song.h"

CSong* g_pSong = nullptr;
