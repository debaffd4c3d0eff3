/*
 * Passes stereo levels from the measuring thread to the drawing thread through atomics, with
 * g_asked limiting the queue to one pending message.
 */
#include "app/PreviewMeters.h"

#include <atomic>

#include "app/StudioGlobals.h"
#include "render/SongUI.h"

namespace {

std::atomic<LONG> g_left{0}, g_right{0};
std::atomic<bool> g_asked{false};

PreviewMeters& Meters()
{
    static PreviewMeters meters;
    return meters;
}

}  // namespace

void SetPreviewMeters(PreviewMeters meters) { Meters() = std::move(meters); }

void AskForPreviewMeters(LONG left, LONG right)
{
    g_left = left;
    g_right = right;
    if (g_asked.exchange(true)) return;
    // If nothing was posted the flag must drop again, or no later call would post.
    if (!g_hMainWnd || !::PostMessageA(g_hMainWnd, kPreviewMetersMessage, 0, 0)) g_asked = false;
}

void DrawPreviewMeters()
{
    // Cleared before the levels are read, so levels arriving during the drawing post a new
    // message.
    g_asked = false;
    const LONG left = g_left.load(), right = g_right.load();
    if (Meters())
        Meters()(left, right);
    else if (g_pSongUI && g_bGraphicsLoaded)
        g_pSongUI->DrawStereoMeters(left, right);
}
