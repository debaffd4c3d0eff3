// The playback switches the preferences hand to the song and the renderer.
#include "model/Preferences.h"
#include "render/DisplaySwitches.h"

int g_bRealTimePitchChanges = 0;
int g_bTempoChangesWavePitch = 0;
int g_bSpritesInVideoMemory = 1;
