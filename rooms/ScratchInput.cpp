// Live scratching from the controller's two scratch rings and the mouse,
// and the rules that decide when it may act. Side 0 scratches the current
// deck of platter B (decks 8..15), side 1 that of platter A (decks 0..7).
#include <algorithm>
#include <cstdlib>

#include "app/MainWindow.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/Preferences.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "rooms/RemixRoom.h"
#include "rooms/RemixRoomState.h"
#include "rooms/RoomInput.h"
#include "rooms/RoomServices.h"
#include "rooms/ScratchRing.h"
#include "rooms/ShellServices.h"

namespace {

// The position counts ring pulses, with pulsesPerBuffer of them to a whole buffer; reversed flips
// the direction of turning.
struct RingSide {
    LONG position = 0;
    int lastDelta = 0;
    DWORD lastTick = 0;
    int reversed = 0;
};

// The waiting flag covers the time from the press to the first sideways move, justGrabbed the
// moment after the scratch starts. The grab point is the origin for the fraction, the last point
// for the direction.
struct MouseScratchState {
    SHORT side = 0;
    POINT grab{};
    POINT last{};
    DWORD lastTick = 0;
    int waiting = 0;
    int justGrabbed = 0;
};

RingSide g_rings[2];
MouseScratchState g_mouse;

CTrk* PlatterTrack(int side) { return side == 1 ? g_pSong->GetPlatterATrack() : g_pSong->GetPlatterBTrack(); }

// Clamped before the cast: 40000 becomes 32767, where a bare cast would wrap to a negative number
// and turn the direction round.
SHORT Direction(int delta) { return static_cast<SHORT>(std::clamp(delta, -32768, 32767)); }

// Each turn of the ring pushes the pause back, so the timers fire only after the ring has come to
// rest.
void RestartSideTimers(int side)
{
    ::KillTimer(g_hMainWnd, kScratchPauseTimer[side]);
    ::KillTimer(g_hMainWnd, kScratchStopTimer[side]);
    ::SetTimer(g_hMainWnd, kScratchPauseTimer[side], g_ScratchController.GetSettings().pauseTimeoutMs, nullptr);
}

void TurnSide(int side, int delta, DWORD tick)
{
    const LONG pulses = g_ScratchController.GetSettings().pulsesPerBuffer;
    RingSide& ring = g_rings[side];
    if (g_ScratchController.IsScratching(side)) {
        ring.position = TurnRing(ring.position, ring.reversed ? -delta : delta, pulses);
        g_ScratchController.Move(static_cast<SHORT>(side), tick,
                                 RingFraction(ring.position, delta, pulses, ring.reversed != 0));
    } else if (std::abs(delta) > 2) {
        ChooseScratchSource(side);
        const double start = g_ScratchController.StartScratch(PlatterTrack(side), static_cast<SHORT>(side), tick,
                                                              Direction(delta));
        // The start comes back as a fraction of the buffer and is kept in pulses: 0.25 with 1000
        // pulses gives 250.
        ring.position = static_cast<LONG>(pulses * start);
    } else {
        return;
    }
    RestartSideTimers(side);
    ring.lastDelta = delta;
    ring.lastTick = tick;
}

bool ShiftHeld() { return IsKeyDown(VK_SHIFT); }

void SetCut(int side, DWORD tick)
{
    if (ShiftHeld())
        g_ScratchController.CutOn(static_cast<SHORT>(side), tick);
    else
        g_ScratchController.CutOff(static_cast<SHORT>(side), tick);
}

// At least 1, because FollowMouse divides by it.
int ScreenWidth() { return std::max(1, ::GetSystemMetrics(SM_CXSCREEN)); }

// A side under the hand: the record follows the cursor, and cannot be
// pulled left of where it was grabbed.
void FollowMouse(DWORD tick)
{
    const SHORT side = g_mouse.side;
    if (!IsKeyDown(VK_LBUTTON)) {
        g_ScratchController.Release(side, tick);
        g_mouse.justGrabbed = g_mouse.waiting = 0;
        return;
    }
    POINT at{};
    GetRoomCursor(&at);
    // Measured from the grab point, a full screen width being 1.0: grabbed at 400 and now at 880
    // on a 1920 screen gives 0.25.
    double fraction = static_cast<double>(at.x - g_mouse.grab.x) / ScreenWidth();
    int delta = at.x - g_mouse.last.x;
    // Left of the grab point the cursor is put back there and the step is zeroed, so the branch
    // below holds the record instead of moving it.
    if (fraction < 0.0) {
        fraction = 0.0;
        delta = 0;
        at = g_mouse.grab;
        SetRoomCursor(at.x, at.y);
    }
    if (delta == 0) {
        // The first still call after the start only clears the flag, so the new scratch is not
        // held at once; later still calls hold it.
        if (g_mouse.justGrabbed)
            g_mouse.justGrabbed = 0;
        else
            g_ScratchController.Grab(side, tick);
    } else {
        // The sign carries the direction and the size the position: moving left at 0.25 passes
        // -0.25.
        g_ScratchController.Move(side, tick, delta < 0 ? -fraction : fraction);
    }
    SetCut(side, tick);
    g_mouse.lastTick = tick;
    g_mouse.last = at;
}

// The press waits for the first horizontal move, which picks the side by
// the half of the screen and starts the scratch.
void GrabOnFirstMove(DWORD tick)
{
    POINT at{};
    GetRoomCursor(&at);
    // A purely vertical move keeps the press waiting.
    if (at.x == g_mouse.last.x) return;
    // On a 1920 screen, 959 picks side 0 and 960 picks side 1.
    const int side = at.x >= ScreenWidth() / 2 ? 1 : 0;
    g_mouse.side = static_cast<SHORT>(side);
    SetCut(side, tick);
    if (g_pSynth) g_pSynth->PumpFull();
    ChooseScratchSource(side);
    g_ScratchController.StartScratch(PlatterTrack(side), static_cast<SHORT>(side), tick, Direction(at.x - g_mouse.last.x));
    g_mouse.waiting = 0;
    // The origin is the point where the scratch started, not where the button went down, so the
    // fraction begins at 0.
    g_mouse.grab = g_mouse.last = at;
    g_mouse.lastTick = tick;
    g_mouse.justGrabbed = 1;
}

}  // namespace

// A blank session allows scratching in any mode. Otherwise the song must be recording and, with
// punch armed, be inside the punch range with punch scratching on.
int IsScratchInputAllowed()
{
    if (!g_bUIReady || !g_pSong || !g_pSong->IsPlaying()) return 0;
    if (g_pSong->GetSession(0).IsBlank()) return 1;
    if (!(g_pSong->m_modeBits & kModeRecord)) return 0;
    if (!g_pSong->m_punchArmed) return 1;
    return IsTickInPunchRange() && g_pSong->m_punchScratch ? 1 : 0;
}

// The default sound is used unless a deck of this side's platter is playing; for side 0 these are
// decks 8 to 15. The setting for default sounds skips that search, and the one for track samples
// leaves the choice untouched.
void ChooseScratchSource(int side)
{
    const ScratchSettings& settings = g_ScratchController.GetSettings();
    if (settings.useTrackSample) return;
    BOOL useDefault = 1;
    if (!settings.alwaysDefaultSounds) {
        const int first = side == 0 ? 8 : 0;
        for (int deck = first; deck < first + 8; ++deck)
            if (g_pSong->IsDeckPlaying(deck)) useDefault = 0;
    }
    g_ScratchController.SetUseDefaultSound(side, useDefault);
}

void ReleaseScratchSide(int side)
{
    // At speed 0 nothing is released and the timers are left alone.
    if (g_ScratchController.GetScratchSpeed(static_cast<SHORT>(side)) == 0) return;
    ::KillTimer(g_hMainWnd, kScratchPauseTimer[side]);
    ::KillTimer(g_hMainWnd, kScratchStopTimer[side]);
    g_ScratchController.Release(static_cast<SHORT>(side), g_pSong ? g_pSong->GetCurrentTick() : 0);
}

// The mask keeps the index at 0 or 1.
void SetScratchSideReversed(int side, int reversed) { g_rings[side & 1].reversed = reversed; }

void ResetScratchInput()
{
    g_rings[0] = g_rings[1] = RingSide();
    g_mouse = MouseScratchState();
}

void JoystickScratch(int, int ring0, int ring1)
{
    if (!IsScratchInputAllowed()) return;
    // Tested again because IsScratchInputAllowed accepts a blank session before it looks at the
    // punch settings.
    if (g_pSong->m_punchArmed && !(IsTickInPunchRange() && g_pSong->m_punchScratch)) return;
    // The clock restarts before the tick is read, so the first turn is stamped with the running
    // song's time.
    if (g_pSong->IsWaitingForTrigger()) g_pSong->RestartClock();
    const DWORD tick = g_pSong->GetCurrentTick();
    if (g_ScratchController.GetSettings().pulsesPerBuffer <= 0) return;
    if (ring0) TurnSide(0, ring0, tick);
    if (ring1) TurnSide(1, ring1, tick);
}

// Called repeatedly, it moves through three stages: a press starts the wait, the first sideways
// move starts the scratch, and FollowMouse then drives it until the button is up.
void MouseScratch(HWND, int pressed)
{
    if (!g_pSong || !g_pSong->IsPlaying()) return;
    const DWORD tick = g_pSong->GetCurrentTick();
    if (g_ScratchController.IsScratching(g_mouse.side)) {
        FollowMouse(tick);
        return;
    }
    if (g_mouse.waiting && !IsKeyDown(VK_LBUTTON)) {
        // The press ended without a drag (or the song stopped under it):
        // a later move of the free mouse scratches nothing.
        g_mouse.waiting = 0;
    } else if (g_mouse.waiting) {
        GrabOnFirstMove(tick);
    } else if (pressed == 1) {
        g_mouse.waiting = 1;
        GetRoomCursor(&g_mouse.last);
    }
}

int MouseScratchSide() { return g_mouse.side; }

// Both ends of the range count as inside. The caller must have checked that a song exists.
bool IsTickInPunchRange()
{
    const DWORD tick = g_pSong->GetCurrentTick();
    return tick >= g_pSong->m_punchIn && tick <= g_pSong->m_punchOut;
}

void LoadDefaultScratchSettings()
{
    if (g_pPreferences) LoadScratchSettings(g_pPreferences->m_scratchSettingsFile);
}
