#pragma once
// Messages of the track model: a string-table id with its text. They go to
// a hook when one is installed (tests, and a shell that wants them in its
// own boxes); otherwise, on Windows, to an information box.
#include <functional>
#include <string>

#include "mfc/WinTypes.h"

using TrackMessageHook = std::function<void(UINT id, const std::string& text)>;
void SetTrackMessageHook(TrackMessageHook hook);

void ShowTrackMessage(UINT id, const char* text);
// text is a format with one integer conversion.
void ShowTrackMessageArg(UINT id, const char* format, int value);
