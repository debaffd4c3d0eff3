#include "app/TrackPreview.h"

#include <windows.h>

#include <atomic>

#include "app/PreviewMeters.h"
#include "mixer/MixerApi.h"
#include "mixer/Synth.h"
#include "model/Preferences.h"
#include "model/Trk.h"
#include "render/GraphicDD.h"
#include "util/MessageBoxes.h"

namespace {

// Non-null while the preview thread runs; the thread clears it as its last act.
std::atomic<HANDLE> g_previewThread{nullptr};
CTrk* g_previewTrack = nullptr;
int g_stopping = 0;

// The drawing the synthesizer is refilled from; none while a preview plays.
void (*g_refillAudio)() = nullptr;

DWORD WINAPI PreviewThread(LPVOID argument)
{
    auto* track = static_cast<CTrk*>(argument);
    for (;;) {
        const int playing = track->PreviewTick();
        ::Sleep(1);
        if (!playing) break;
        AskForPreviewMeters(MixerLeftPeak(), MixerRightPeak());
    }
    AskForPreviewMeters(0, 0);
    HANDLE self = g_previewThread.exchange(nullptr);
    if (self) ::CloseHandle(self);
    return 0;
}

void RefillUnlessPreviewing()
{
    if (g_refillAudio && !g_previewThread.load()) g_refillAudio();
}

}  // namespace

void KeepDrawingOffThePreviewOutput()
{
    if (CGraphicDD::s_pfnRefillAudio == RefillUnlessPreviewing) return;
    g_refillAudio = CGraphicDD::s_pfnRefillAudio;
    CGraphicDD::s_pfnRefillAudio = RefillUnlessPreviewing;
}

bool IsTrackPreviewRunning() { return g_previewThread.load() != nullptr; }

int StartTrackPreview(CTrk* track, float tempo)
{
    if (g_stopping || !track) return 0;
    StopTrackPreview();
    g_previewTrack = track;
    track->SetSynth(g_pSynth);
    track->BeginPreview(tempo);
    track->SetLatch();
    track->SetPreviewFill(32, 64);
    if (!g_pSynth || !g_pSynth->OpenSoundCard()) return 0;
    // Made suspended so its handle is recorded before it can clear it.
    HANDLE thread = ::CreateThread(nullptr, 0, PreviewThread, track, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        MessageBoxById(56);
        return 0;
    }
    ::SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL);
    g_previewThread = thread;
    ::ResumeThread(thread);
    return 1;
}

void StopTrackPreview()
{
    if (!g_previewThread.load()) return;
    if (g_previewTrack) g_previewTrack->StopPreview();
    g_stopping = 1;
    while (g_previewThread.load()) ::Sleep(0);
    g_stopping = 0;
    // The thread left its levels at 0: the meters show it now.
    DrawPreviewMeters();
    // The effect chain as the preferences have it.
    if (!g_pSynth) return;
    if (g_pPreferences && g_pPreferences->m_enableRealTimeEffects)
        g_pSynth->DSPEnable();
    else
        g_pSynth->DSPDisable();
}
