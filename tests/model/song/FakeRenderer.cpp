/*
 * Gives CSongUI and CXYPad bodies that draw nothing and instead append a text line to
 * g_RendererCalls through Note. A line is a tag, in some cases followed by a number or text, and
 * lines keep the order of the calls, so a test can run song code and then count lines by prefix.
 * Nothing here empties the list: a test clears it before the calls it wants to count.
 */
#include "FakeRenderer.h"

#include "mfc/String.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

std::vector<std::string> g_RendererCalls;
CSongUI* g_pSongUI = nullptr;

// Matches from the first character, so "Volume 4" also counts "Volume 40" and "Title" also counts
// "TitleCentered" lines; a space after the tag keeps tags apart. An empty prefix counts every
// line.
int CountRendererCalls(const std::string& prefix)
{
    int count = 0;
    for (const std::string& call : g_RendererCalls)
        count += call.compare(0, prefix.size(), prefix) == 0;
    return count;
}

namespace {
void Note(const std::string& call) { g_RendererCalls.push_back(call); }
void Note(const std::string& call, double value) { Note(call + " " + std::to_string(static_cast<long long>(value))); }
}

int CSongUI::DrawTitleText(LPCTSTR text) { Note(std::string("Title ") + text); return 0; }
void CSongUI::DrawTitleTextCentered(LPCTSTR text) { Note(std::string("TitleCentered ") + text); }
void CSongUI::SelectFxPreset(short index) { Note("SelectFxPreset", index); }
void CSongUI::ShowTrackInfo(CTrk*) { Note("ShowTrackInfo"); }
void CSongUI::ShowTrackName(const CString& name) { Note(std::string("TrackName ") + static_cast<const char*>(name)); }
void CSongUI::DrawPanKnob(int pan) { Note("Pan", pan); }
void CSongUI::DrawVolumeKnob(int volume) { Note("Volume", volume); }
void CSongUI::DrawPitchKnob(int transpose) { Note("Pitch", transpose); }
// Scaled by ten to keep one decimal through Note's whole-number cast: 120.5 is noted as "Tempo
// 1205".
void CSongUI::DrawTempo(float bpm) { Note("Tempo", bpm * 10); }
void CSongUI::DrawCrossfader() { Note("Crossfader"); }
void CSongUI::DrawRemixButtonDown(int button) { Note("ButtonDown", button); }
void CSongUI::LoadSongDisplayState(const SongSnapshot&) { Note("LoadState"); }
void CSongUI::UpdateTrackLights() { Note("UpdateLights"); }
void CSongUI::RedrawAllTrackLights() { Note("RedrawLights"); }
void CSongUI::ShowRemixRoom() { Note("ShowRemixRoom"); }
void CSongUI::ResetTransportDisplay() { Note("ResetTransport"); }
void CSongUI::ResetDisplayState() { Note("ResetDisplay"); }
void CSongUI::SetTrackState(int track, int state) { Note("TrackState " + std::to_string(track) + " " + std::to_string(state)); }
// Leaves no line and ignores what SetTrackState was given: every track reads as state 0.
int CSongUI::GetTrackState(int) { return 0; }
void CSongUI::DrawTrackLight2(int track) { Note("Light2", track); }
void CSongUI::DrawTrackLight3(int track) { Note("Light3", track); }
void CSongUI::DrawTrackLight6(int track) { Note("Light6", track); }
void CSongUI::DrawTrackLight8(int track) { Note("Light8", track); }
void CSongUI::DrawStereoMeters(LONG, LONG) { Note("Meters"); }
void CSongUI::AnimateTurntable(int turntable) { Note("Animate", turntable); }
void CSongUI::SetTurntableScratch(int turntable, double) { Note("TurntableScratch", turntable); }
void CSongUI::DrawPositionCounter(DWORD tick) { Note("Position", tick); }
void CSongUI::DrawBeatPulse(int beat) { Note("Beat", beat); }
void CSongUI::DrawBarPulse(int bar) { Note("Bar", bar); }

// Notes only whether a source is set, since an address could differ from run to run.
void CXYPad::SetPlaybackSource(void* source) { Note(source ? "PadSource 1" : "PadSource 0"); }
void CXYPad::SetActive(int active) { Note("PadActive", active); }
void CXYPad::SetPosition(int, int) { Note("PadPosition"); }
void CXYPad::Paint() { Note("PadPaint"); }
