/*
 * Logs the calls the fakes receive, so that a test can attach them, run the effect bank and then
 * compare the log; button choices and pad calls go to separate lists, and the title drawing calls
 * are not logged.
 */
#include "ServiceFakes.h"

ServiceLog g_Services;
CSongUI g_FakeSongUI;
CXYPad g_FakeXYPad;
CSynth g_FakeSynth;
CSongUI* g_pSongUI = nullptr;

int CSongUI::DrawTitleText(LPCTSTR) { return 0; }
void CSongUI::DrawTitleTextCentered(LPCTSTR) {}
void CSongUI::SelectFxPreset(short index) { g_Services.selectedButtons.push_back(index); }

void CXYPad::SetPlaybackSource(void* source) { g_Services.padCalls.push_back(source ? "source 1" : "source 0"); }
void CXYPad::SetActive(int active) { g_Services.padCalls.push_back("active " + std::to_string(active)); }
void CXYPad::SetPosition(int x, int y) {
    g_Services.padCalls.push_back("position " + std::to_string(x) + "," + std::to_string(y));
}


void AttachFakeServices() {
    g_Services.Clear();
    g_FakeSongUI.m_pXYPad = &g_FakeXYPad;
    g_pSongUI = &g_FakeSongUI;
    g_FakeSynth = CSynth();
    g_pSynth = &g_FakeSynth;
}

void DetachFakeServices() {
    // The log is left as it is and can still be read after detaching.
    g_pSongUI = nullptr;
    g_pSynth = nullptr;
}
