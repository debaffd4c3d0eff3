// No screen, pad or window in the builder: the song, the preset bank and
// the scratch controller reach the renderer only through these no-ops (the
// renderer pointer stays null).
#include "mfc/String.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

CSongUI* g_pSongUI = nullptr;

int CSongUI::DrawTitleText(LPCTSTR) { return 0; }
void CSongUI::DrawTitleTextCentered(LPCTSTR) {}
void CSongUI::SelectFxPreset(short) {}
void CSongUI::ShowTrackInfo(CTrk*) {}
void CSongUI::ShowTrackName(const CString&) {}
void CSongUI::DrawPanKnob(int) {}
void CSongUI::DrawVolumeKnob(int) {}
void CSongUI::DrawPitchKnob(int) {}
void CSongUI::DrawTempo(float) {}
void CSongUI::DrawCrossfader() {}
void CSongUI::DrawRemixButtonDown(int) {}
void CSongUI::LoadSongDisplayState(const SongSnapshot&) {}
void CSongUI::UpdateTrackLights() {}
void CSongUI::RedrawAllTrackLights() {}
void CSongUI::ShowRemixRoom() {}
void CSongUI::ResetTransportDisplay() {}
void CSongUI::ResetDisplayState() {}
void CSongUI::SetTrackState(int, int) {}
int CSongUI::GetTrackState(int) { return 0; }
void CSongUI::DrawTrackLight2(int) {}
void CSongUI::DrawTrackLight3(int) {}
void CSongUI::DrawTrackLight6(int) {}
void CSongUI::DrawTrackLight8(int) {}
void CSongUI::DrawStereoMeters(LONG, LONG) {}
void CSongUI::AnimateTurntable(int) {}
void CSongUI::SetTurntableScratch(int, double) {}
void CSongUI::DrawPositionCounter(DWORD) {}
void CSongUI::DrawBeatPulse(int) {}
void CSongUI::DrawBarPulse(int) {}
void CXYPad::SetPlaybackSource(void*) {}
void CXYPad::SetActive(int) {}
void CXYPad::SetPosition(int, int) {}
void CXYPad::Paint() {}
