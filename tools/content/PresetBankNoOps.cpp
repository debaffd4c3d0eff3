// No screen or pad in the host tools (the content builder, the factory
// preset writer): the SWEV preset bank reaches the renderer and the pad only
// through these no-ops, and the renderer pointer stays null. The song's
// calls are in SongDisplayNoOps.cpp.
#include "mfc/String.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

CSongUI* g_pSongUI = nullptr;

int CSongUI::DrawTitleText(LPCTSTR) { return 0; }
void CSongUI::DrawTitleTextCentered(LPCTSTR) {}
void CSongUI::SelectFxPreset(short) {}
void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
