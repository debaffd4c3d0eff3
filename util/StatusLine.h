#pragma once
// The animated status text of long tasks on the skin's title display, with
// an optional progress bar.
#include "mfc/WndControls.h"

const int kStatusDotLimit = 36;

int BeginStatusAnimation(const char* text);
void BeginStatusAnimationVoid(const char* text);
// Draws the text with one more dot than last time (none again after 35),
// and steps the progress bar when there is one.
int StepStatusAnimation();
// Destroys the progress bar; the text stays on the display.
void EndStatusAnimation();
// A hidden progress bar centred on window's centre moved by (dx, dy);
// width 0 means 140, height 0 means 20.
void CreateStatusProgress(CWnd* window, int dy, int dx, int width, int height);
// Range 0..steps+1 (at least 0..3), step 1, position 0; resets the dots.
void SetStatusProgressRange(int steps);
// "Loading Track..." with a progress bar placed for the current room.
void ShowLoadingTrackStatus(CWnd* window);
// The status progress bar, null when there is none.
CProgressCtrl* GetStatusProgress();
