#pragma once
// Track preview: one track at a time played on a thread of its own through
// the synthesizer and the output device, with the level meters drawn by the
// main window's thread, which the preview thread asks with a message.
#include "app/PreviewMeters.h"

#include "mfc/WinTypes.h"

class CTrk;

// 1 when the preview thread runs.
int StartTrackPreview(CTrk* track, float tempo);
// Returns once the preview thread has ended (at once when none runs).
void StopTrackPreview();
bool IsTrackPreviewRunning();

// The synthesizer refilled while the renderer draws (a performance switch)
// is left to the preview thread while a preview plays: the renderer's
// refill hook is wrapped once the studio's services are connected.
void KeepDrawingOffThePreviewOutput();
