// The song's input stack and the dispatch of one input.
#include "mixer/ScratchController.h"
#include "model/DirectionTrack.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/Trk.h"

namespace {
// Global to all songs.
BOOL g_armNextTrigger = 0;
// Set when hold-all is pressed while already held, so that one of the two releases is ignored.
BOOL g_swallowHoldRelease = 0;
BOOL g_snapshotKeyDown = 0;

bool IsPress(int kind) { return kind == kInputPress; }
}

// Inputs are kept as a stack: the last one queued is the first one taken out. When it is full, the
// new input is dropped and -1 returned.
int CSong::QueueInput(int code, int kind)
{
    if (m_inputTop >= kInputStackSize)
        return -1;
    m_inputCodes[m_inputTop] = code;
    m_inputKinds[m_inputTop] = kind;
    ++m_inputTop;
    return 0;
}

void CSong::DequeueInput(int& code, int& kind)
{
    if (m_inputTop == 0) {
        // An empty stack yields a code that HandleEvent ignores, so callers need no separate test.
        code = kInputNone;
        kind = kInputPress;
        return;
    }
    --m_inputTop;
    code = m_inputCodes[m_inputTop];
    kind = m_inputKinds[m_inputTop];
}

void CSong::MarkTakeStarted()
{
    if (m_modeBits & kModeRecord)
        m_recordedTake = 1;
}

// Sends one input to its handler, and does nothing while the song is stopped. A given tick
// replaces m_currentTick only for deck inputs and the session end.
int CSong::HandleEvent(int code, int kind, DWORD* tick)
{
    if (!m_playing || code == kInputNone)
        return 0;
    const DWORD now = tick ? *tick : m_currentTick;
    if (code >= 0 && code < kDecks)
        HandleDeckInput(code, kind, now);
    else if (code == kInputLatch || code == kInputLatch2 || code == kInputLatch3)
        HandleLatchKey(code, kind);
    else if (code == kInputHoldAll)
        HandleHoldAll(kind);
    else if (code == kInputTranspose)
        HandleTransposeKey(kind);
    else if (code == kInputEnd) {
        OnSessionEnd(now);
        m_loopMix = 0;
        m_waitForTrigger = 0;
    } else if (code >= kInputRecallFirst && code < kInputRecallFirst + 8)
        HandleRecall(code - kInputRecallFirst, kind);
    else if (code >= kInputRecallHighFirst && code < kInputRecallHighFirst + 4)
        HandleRecall(8 + code - kInputRecallHighFirst, kind);
    else if (code >= kInputStoreFirst && code < kInputStoreFirst + 8)
        StoreSnapshot(m_snapshots[code - kInputStoreFirst]);
    else if (code >= kInputStoreHighFirst && code < kInputStoreHighFirst + 4)
        StoreSnapshot(m_snapshots[8 + code - kInputStoreHighFirst]);
    else if (code == kInputExtraStop) {
        if (m_extraDirection && m_extraDirection->GetPlayState() != 4)
            m_extraDirection->SetPlayState(7);
    } else if (code == kInputExtraGo) {
        if (m_extraDirection && m_extraDirection->GetPlayState() != 1)
            m_extraDirection->SetPlayState(0);
    } else if (code == kInputArmNext)
        g_armNextTrigger = 1;
    else if (code == kInputTempoUp && IsPress(kind))
        SetTempo(m_tempo + 0.1f);
    else if (code == kInputTempoDown && IsPress(kind))
        SetTempo(m_tempo - 0.1f);
    // Taken after the handler has run, so the state that UpdateDisplay shows includes this input's
    // effect.
    CaptureState(m_currentState);
    return 0;
}

void CSong::HandleDeckInput(int deck, int kind, DWORD tick)
{
    // Only the deck number changes here, even if the input is then rejected; UpdateTrackInfo later
    // brings m_currentTrack in line with it.
    m_currentDeck = static_cast<SHORT>(deck);
    // While a punch-in is armed, only its chosen decks respond, and only from m_punchIn to
    // m_punchOut, both included. A rejected input also uses up an armed trigger.
    if (m_punchArmed && (tick < m_punchIn || tick > m_punchOut || !m_punchDecks[deck])) {
        g_armNextTrigger = 0;
        return;
    }
    CTrk* track = m_decks[deck];
    const bool empty = IsDeckTrackEmpty(deck);
    if (m_waitForTrigger) {
        if (empty)
            return;
        // An input on a deck that has a track starts the waiting song; an empty deck leaves it
        // waiting.
        RestartClock();
        m_waitForTrigger = 0;
        MarkTakeStarted();
    }
    // Decks 0-7 belong to turntable 1, decks 8-15 to turntable 0.
    const int turntable = deck < 8 ? 1 : 0;
    // A deck input during a scratch is either dropped, when scratching mutes the tracks, or ends
    // the scratch and carries on.
    if (g_ScratchController.IsScratching(turntable)) {
        if (g_ScratchController.GetSettings().muteTracksOnScratch)
            return;
        g_ScratchController.Release(turntable, tick);
    }
    if (!IsPress(kind)) {
        if (!empty)
            track->ReleaseKey();
        return;
    }
    // Tested after the release branch, so a release cannot use up the flag.
    if (m_ignoreNextPress) {
        m_ignoreNextPress = 0;
        return;
    }
    (deck < 8 ? m_platterATrack : m_platterBTrack) = track;
    if (empty)
        return;
    const bool holdAll = m_holdAllHeld || m_holdAllLatched;
    if (!g_armNextTrigger) {
        track->PressKey();
        if (holdAll)
            track->Unlatch();
        if (m_latchKeyHeld || m_latchKey2Held || m_latchKey3Held) {
            if (track->IsLatched())
                track->Unlatch();
            else
                track->Latch();
        }
    } else {
        // An armed press works as a switch: a latched track stops, any other starts and is
        // latched. The arming lasts for one press.
        if (track->IsLatched()) {
            track->Stop();
        } else {
            if (track->IsMadeFromWave() && track->GetLoadFlag(0))
                track->Resume();
            else
                track->Trigger();
            track->Latch();
        }
        g_armNextTrigger = 0;
    }
    // Comes last so that a deck started by either path during hold-all is suspended too.
    if (holdAll)
        track->Suspend();
}

void CSong::HandleLatchKey(int code, int kind)
{
    int& held = code == kInputLatch ? m_latchKeyHeld : code == kInputLatch2 ? m_latchKey2Held : m_latchKey3Held;
    if (!IsPress(kind)) {
        held = 0;
        return;
    }
    held = 1;
    // With the second and third latch keys down together, the later one is only noted as held and
    // toggles nothing.
    if ((code == kInputLatch2 && m_latchKey3Held) || (code == kInputLatch3 && m_latchKey2Held))
        return;
    for (int d = 0; d < kDecks; ++d) {
        CTrk* track = m_decks[d];
        if (IsDeckTrackEmpty(d) || !track->IsKeyHeld() || !track->IsPlaying())
            continue;
        if (track->IsSuspended()) {
            track->EndSuspend();
            track->Latch();
        } else if (track->IsLatched()) {
            track->Unlatch();
        } else {
            track->Latch();
            // A deck latched while hold-all is latched joins the suspended ones.
            if (m_holdAllLatched)
                track->Suspend();
        }
    }
    // Done after the loop, which must still see the old hold-all state.
    if (code == kInputLatch && m_holdAllHeld)
        m_holdAllLatched = !m_holdAllLatched;
    if (m_transposeKeyHeld)
        m_transposeEnabled = !m_transposeEnabled;
}

void CSong::HandleHoldAll(int kind)
{
    const bool latchHeld = m_latchKeyHeld || m_latchKey2Held || m_latchKey3Held;
    if (IsPress(kind)) {
        if (m_holdAllHeld) {
            g_swallowHoldRelease = 1;
            return;
        }
        m_holdAllHeld = 1;
        // Hold-all is switched off here, but the decks come back only on the release, which then
        // finds the latch cleared.
        if (m_holdAllLatched && latchHeld) {
            m_holdAllLatched = 0;
        } else if (!m_holdAllLatched) {
            if (m_latchKeyHeld)
                m_holdAllLatched = 1;
            // The snapshot must be stored before anything is suspended, since the release restores
            // the decks from it.
            StoreSnapshot(m_holdSnapshot);
            if (m_extraDirection) {
                m_extraDirection->SetPlayState(7);
                m_extraDirection->Suspend();
            }
            for (CTrk* track : m_decks)
                track->Suspend();
        }
        return;
    }
    if (g_swallowHoldRelease) {
        g_swallowHoldRelease = 0;
        return;
    }
    m_holdAllHeld = 0;
    // A latched hold outlives its key; the decks stay held until a later press with a latch key
    // clears it.
    if (!m_holdAllLatched)
        RestoreHoldSnapshot();
}

// Restores the decks held by hold-all, leaving a side alone while its
// turntable is being scratched.
void CSong::RestoreHoldSnapshot()
{
    const bool scratching0 = g_ScratchController.GetScratchSpeed(0) != 0;
    const bool scratching1 = g_ScratchController.GetScratchSpeed(1) != 0;
    // Turntable 0 goes with decks 8-15 and turntable 1 with decks 0-7, so scratching on 1 restores
    // only 8-15. With both scratching, no deck is recalled.
    if (!scratching0 && !scratching1)
        RecallSnapshot(m_holdSnapshot, 0, 0, 15, SnapshotTempo::Exact);
    else if (scratching1 && !scratching0)
        RecallSnapshot(m_holdSnapshot, 0, 8, 15, SnapshotTempo::Exact);
    else if (scratching0 && !scratching1)
        RecallSnapshot(m_holdSnapshot, 0, 0, 7, SnapshotTempo::Exact);
    if (m_extraDirection)
        m_extraDirection->EndSuspend();
    // Suspension ends on all decks, including those the recall skipped.
    for (CTrk* track : m_decks)
        track->EndSuspend();
}

// Lets setters that write to m_currentTrack work on another deck. The action runs at once, and the
// former track and deck are put back when it returns.
void CSong::WithDeckCurrent(int deck, const std::function<void()>& action)
{
    CTrk* const savedTrack = m_currentTrack;
    const SHORT savedDeck = m_currentDeck;
    m_currentTrack = m_decks[deck];
    m_currentDeck = static_cast<SHORT>(deck);
    action();
    m_currentTrack = savedTrack;
    m_currentDeck = savedDeck;
}

// Either saves each deck's transpose and sets it to 0, or puts the saved values back. A deck at +3
// is saved as 3 and plays at 0 until the next call with fromSaved.
void CSong::ApplyTransposes(bool fromSaved)
{
    for (int d = 0; d < kDecks; ++d) {
        if (!fromSaved)
            m_savedTranspose[d] = m_decks[d]->GetTranspose();
        const int value = fromSaved ? m_savedTranspose[d] : 0;
        WithDeckCurrent(d, [&] { SetTranspose(value, 1, d); });
    }
}

void CSong::HandleTransposeKey(int kind)
{
    const bool latchHeld = m_latchKeyHeld || m_latchKey2Held || m_latchKey3Held;
    if (IsPress(kind)) {
        // Must be set before ApplyTransposes, because SetTranspose refuses changes when neither
        // the key nor the enabled flag is set.
        m_transposeKeyHeld = 1;
        if (!m_transposeEnabled) {
            ApplyTransposes(true);
            if (latchHeld)
                m_transposeEnabled = 1;
        } else if (latchHeld) {
            m_transposeEnabled = 0;
        }
        return;
    }
    if (!m_transposeEnabled)
        ApplyTransposes(false);
    // Cleared last for the same reason: the reset to 0 above still needs the key to count as held.
    m_transposeKeyHeld = 0;
}

void CSong::HandleRecall(int index, int kind)
{
    if (IsPress(kind)) {
        // A press recalls at once and its release is swallowed; a release with no press before it
        // recalls as well.
        g_snapshotKeyDown = 1;
    } else if (g_snapshotKeyDown) {
        g_snapshotKeyDown = 0;
        return;
    }
    if (m_waitForTrigger) {
        StartEffectAutomation(0);
        // The recall itself can start a waiting song, so the clock is set to begin at this moment
        // before the snapshot is applied.
        m_clockStart = SongNow();
        m_currentTick = GetCurrentTick();
        m_waitForTrigger = 0;
        MarkTakeStarted();
    }
    RecallSnapshot(m_snapshots[index], 1, 0, kDecks - 1);
}

void CSong::ResetFlags()
{
    m_latchKeyHeld = m_latchKey2Held = m_latchKey3Held = 0;
    m_holdAllHeld = m_holdAllLatched = 0;
    m_transposeKeyHeld = 0;
    // Enabled is the resting state: SetTranspose then works without the transpose key.
    m_transposeEnabled = 1;
    m_lockMode = m_lockModeOn = 0;
    m_ignoreNextPress = 0;
    // These flags are shared by all songs, so one left set would affect the next song's first
    // input.
    g_armNextTrigger = g_swallowHoldRelease = g_snapshotKeyDown = 0;
}
