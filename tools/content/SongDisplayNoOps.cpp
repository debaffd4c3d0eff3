// The renderer calls a song makes while it reads, plays or records a mix,
// as no-ops: for the programs that run songs without a screen (the content
// builder, the fuzz targets; the effect bank's calls come from their own
// stand-ins).
#include "mfc/String.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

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
void CXYPad::Paint() {}
