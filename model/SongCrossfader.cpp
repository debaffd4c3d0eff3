// The crossfader, the transformer buttons, master gain and the display
// update after every transport step.
#include <cstdlib>

#include "mixer/MixerApi.h"
#include "mixer/ScratchController.h"
#include "mixer/Synth.h"
#include "model/CrossfaderStretch.h"
#include "model/KorvelEvent.h"
#include "model/PerformanceSwitches.h"
#include "model/SessionList.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "render/SongUI.h"
#include "rooms/XYPad.h"

namespace {
// Display state shared by all songs.
DWORD g_turntableStep[2] = {0xFFFFFFFF, 0xFFFFFFFF};
int g_meterCounter = 0;
int g_lastBeat = 0;
DWORD g_lastDeckChange = 0;
int g_pendingDeck = 17;
constexpr DWORD kDeckInfoPause = 250;
}

void CSong::SetCrossfader(int position)
{
    SetCrossfaderPosition(CrossfaderStretch(position));
}

// A position recorded in the performance was stretched when it was taken;
// replaying it applies it as it stands.
void CSong::SetCrossfaderPosition(int position)
{
    if (position < 0)
        position = 0;
    if (position > 200)
        position = 200;
    m_crossfader = static_cast<SHORT>(position);
    if (position < 100) {
        m_rightGain = position / 100.0;
        m_leftGain = 1.0;
    } else {
        m_leftGain = (200 - position) / 100.0;
        m_rightGain = 1.0;
    }
    if (m_leftTransformer) {
        m_savedLeftGain = m_leftGain;
        m_leftGain = 1.0;
    }
    if (m_rightTransformer) {
        m_savedRightGain = m_rightGain;
        m_rightGain = 1.0;
    }
    if (!m_playing) {
        MixerForceSetFader(m_leftGain, m_rightGain);
    } else {
        MixerSetLeftFader(m_leftGain);
        MixerSetRightFader(m_rightGain);
    }
    const bool exporting = m_synth && m_synth->IsExporting();
    if (m_songUI && m_songUI->m_room == kRoomRemixingStudio && (!m_playing || m_waitForTrigger) && !exporting)
        m_songUI->DrawCrossfader();
}

void CSong::ApplyCrossfaderNow()
{
    m_savedLeftGain = m_leftGain;
    m_savedRightGain = m_rightGain;
    MixerForceSetFader(m_leftGain, m_rightGain);
}

// The transformers act while the performance is open to change: nothing is
// recorded yet, the crossfader is punched, or the song records.
static bool TransformersFree(CSong& song)
{
    return song.GetSession(0).IsBlank() || (song.m_punchArmed && song.m_punchCrossfader) ||
           (song.m_modeBits & kModeRecord);
}

void CSong::TransformerOn(int side)
{
    if (!TransformersFree(*this))
        return;
    if (side == 0) {
        m_savedLeftGain = m_leftGain;
        m_leftGain = 1.0;
        MixerSetLeftFader(m_leftGain);
        m_leftTransformer = 1;
    } else {
        m_savedRightGain = m_rightGain;
        m_rightGain = 1.0;
        MixerSetRightFader(m_rightGain);
        m_rightTransformer = 1;
    }
}

void CSong::TransformerOff(int side)
{
    if (!TransformersFree(*this))
        return;
    if (side == 0) {
        m_leftGain = m_savedLeftGain;
        MixerSetLeftFader(m_leftGain);
        m_leftTransformer = 0;
    } else {
        m_rightGain = m_savedRightGain;
        MixerSetRightFader(m_rightGain);
        m_rightTransformer = 0;
    }
}

void CSong::SetMasterGain(double gain)
{
    if (!(gain >= 0.0))
        gain = 0.0;
    if (gain > 1.0)
        gain = 1.0;
    m_masterGain = gain;
    ApplyOutputGain();
}

// The mixer's master gain: the song's own, times the synthesizer's master
// level (which the end tail fades).
void CSong::ApplyOutputGain()
{
    MixerSetMasterGain(m_masterGain * (m_synth ? m_synth->GetMasterLevel() : 1.0f));
}

// The user's own change: recorded in tick order into the take (a punch-in's
// take while one runs). A replayed gain event only sets the gain.
void CSong::ChangeMasterGain(double gain)
{
    SetMasterGain(gain);
    if (m_playing && (m_modeBits & kModeRecord)) {
        CSessionList& take = m_punchArmed ? *m_sessions[2] : *m_sessions[0];
        // At the tick the song plays, as the recorder stamps the other controls.
        take.InsertSorted(new CKorvelEvent(m_currentTick, SessionEventType::MasterGain, 0, m_masterGain), 0, 0);
    }
}

void CSong::UpdateTurntables()
{
    for (int t = 0; t < 2; ++t) {
        DWORD period = static_cast<DWORD>(m_ticksPerBeat) * 4 / 9;
        const double speed = g_ScratchController.GetScratchSpeed(t);
        if (speed != 0.0) {
            period = static_cast<DWORD>(period * 10 / std::abs(speed));
            if (m_songUI)
                m_songUI->SetTurntableScratch(t, speed);
        }
        if (period == 0)
            period = 1;
        const DWORD step = m_currentTick / period;
        if (step != g_turntableStep[t]) {
            if (m_songUI)
                m_songUI->AnimateTurntable(t);
            g_turntableStep[t] = step;
        }
    }
}

// A new start draws its first beat and meters again.
void CSong::ResetBeatDisplay()
{
    g_lastBeat = 0;
    g_meterCounter = 0;
}

void CSong::UpdateBeatDisplay()
{
    if (!m_songUI || m_ticksPerBeat <= 0)
        return;
    if (g_PerformanceSwitches.displayFlags[0]) {
        const int beat = static_cast<int>((m_currentTick / m_ticksPerBeat) % 4) + 1;
        if (beat != g_lastBeat) {
            g_lastBeat = beat;
            m_songUI->DrawPositionCounter(m_currentTick);
            m_songUI->DrawBeatPulse(beat);
            const DWORD bar = m_ticksPerBeat * (m_beatsPerBar ? m_beatsPerBar : 4);
            m_songUI->DrawBarPulse(static_cast<int>(m_currentTick / bar + 1));
        }
    }
    if (g_PerformanceSwitches.displayFlags[1]) {
        if (g_meterCounter == 0)
            m_songUI->DrawStereoMeters(MixerLeftPeak(), MixerRightPeak());
        g_meterCounter = (g_meterCounter + 1) % 3;
    }
}

void CSong::UpdateTrackInfo()
{
    const bool showInfo = m_songUI && g_PerformanceSwitches.displayFlags[3];
    CTrk* const deckTrack = m_decks[m_currentDeck];
    if (g_PerformanceSwitches.displayFlags[4]) {
        if (m_currentTrack != deckTrack) {
            m_currentTrack = deckTrack;
            if (showInfo)
                m_songUI->ShowTrackInfo(m_currentTrack);
        }
        return;
    }
    const DWORD now = SongNow();
    if (m_currentTrack != deckTrack) {
        const DWORD previous = g_lastDeckChange;
        g_lastDeckChange = now;
        m_currentTrack = deckTrack;
        if (showInfo) {
            g_pendingDeck = m_currentDeck;
            if (now - previous > kDeckInfoPause) {
                m_songUI->ShowTrackInfo(m_currentTrack);
                g_pendingDeck = 17;
            }
        }
    } else if (g_pendingDeck != 17 && now - g_lastDeckChange >= kDeckInfoPause) {
        if (showInfo)
            m_songUI->ShowTrackInfo(m_decks[g_pendingDeck]);
        g_pendingDeck = 17;
    }
}

void CSong::UpdateDisplay()
{
    if (m_synth)
        songoutput::PumpFull(m_synth);
    UpdateTurntables();
    UpdateBeatDisplay();
    if (m_songUI) {
        m_songUI->LoadSongDisplayState(m_currentState);
        if (g_PerformanceSwitches.displayFlags[2])
            m_songUI->UpdateTrackLights();
    }
    UpdateTrackInfo();
}
