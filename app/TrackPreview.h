#pragma once
// Track preview: one track at a time played on a thread of its own through
// the synthesizer and the output device, with the level meters drawn.
#include <functional>

#include "mfc/WinTypes.h"

class CTrk;

// 1 when the preview thread runs.
int StartTrackPreview(CTrk* track, float tempo);
// Returns once the preview thread has ended (at once when none runs).
void StopTrackPreview();
bool IsTrackPreviewRunning();

// Where the preview draws its meters (default: the renderer's stereo meters).
using PreviewMeters = std::function<void(LONG left, LONG right)>;
void SetPreviewMeters(PreviewMeters meters);
