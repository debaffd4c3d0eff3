#pragma once
// Recording stand-ins for the services of the screen renderer, the rooms and
// the application shell that the utilities call (replaced by the real ones
// when those subsystems exist).
#include <windows.h>

#include <string>
#include <vector>

namespace fakes {

// Every line drawn through CSongUI::DrawTitleText, in order.
std::vector<std::string>& TitleLines();
// The keys StartPlayback was called with.
std::vector<int>& PlaybackKeys();
// The windows CenterWindowOnScreen was asked to centre.
std::vector<HWND>& CenteredWindows();
// The renderer that g_pSongUI points at while a test uses it.
void UseSongUI(bool present, WORD room = 0);
void Reset();

}  // namespace fakes
