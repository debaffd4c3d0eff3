#pragma once
// Icon buttons of the track loading dialogs.
#include <windows.h>

// Shows icon resource icon on button id of window.
void SetButtonIcon(HWND window, int id, int icon);
