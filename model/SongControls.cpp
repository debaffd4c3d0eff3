// The current deck's pan, volume and transpose.
#include "mixer/Synth.h"
#include "model/Preferences.h"
#include "model/Song.h"
#include "model/SongOutput.h"
#include "model/Trk.h"
#include "render/SongUI.h"

// Limits a new pan, volume or transpose value, stores it in the current track, then passes it to
// the sound output, the knob display and, for pan and transpose, the MIDI output. The step methods
// read the track's stored value and go through the setters. The setters always write to
// m_currentTrack; a deck argument only picks the synthesizer channel, so another deck must be made
// current first.
void CSong::SetPan(int value, BOOL draw, int)
{
    if (!m_currentTrack)
        return;
    if (value & 0x80 || value > 127)
        value = 127;
    if (value < 0)
        value = 0;
    m_currentTrack->SetPan(static_cast<BYTE>(value));
    if (m_playing && m_synth)
        songoutput::Pump(m_synth);
    if (draw && m_songUI)
        m_songUI->DrawPanKnob(value);
    if (m_midiOutputMode == 3)
        WriteRenderMessage(0xB0, 10, static_cast<BYTE>(value), m_currentTick);
}

void CSong::PanRight()
{
    if (!m_currentTrack)
        return;
    const int pan = m_currentTrack->GetPan() + 9;
    SetPan(pan > 127 ? 127 : pan, 1, kDeckMeansCurrent);
}

void CSong::PanLeft()
{
    if (!m_currentTrack)
        return;
    const int pan = m_currentTrack->GetPan() - 9;
    // The floor is needed here because SetPan tests bit 7 before the sign: a pan of 5 gives -4,
    // which has that bit set and would end up as 127.
    SetPan(pan < 0 ? 0 : pan, 1, kDeckMeansCurrent);
}

void CSong::SetVolume(int value, BOOL draw, int deck)
{
    if (!m_currentTrack)
        return;
    if (value > 100)
        value = 100;
    if (value < 0)
        value = 0;
    if (deck == kDeckMeansCurrent || deck < 0 || deck >= kDecks)
        deck = m_currentDeck;
    m_currentTrack->SetTrackVolume(static_cast<BYTE>(value));
    m_currentTrack->SetLevel(static_cast<BYTE>(value));
    if (m_playing && m_synth) {
        // Synthesizer channels count from 1, and the level becomes a fraction: 75 gives 0.75.
        m_synth->SetChannelVolume(deck + 1, value / 100.0);
        songoutput::Pump(m_synth);
    }
    if (draw && m_songUI)
        m_songUI->DrawVolumeKnob(value);
}

void CSong::VolumeUp(int step)
{
    if (m_currentTrack)
        SetVolume(m_currentTrack->GetLevel() + step, 1, kDeckMeansCurrent);
}

void CSong::VolumeDown(int step)
{
    if (!m_currentTrack)
        return;
    const int level = m_currentTrack->GetLevel() - step;
    SetVolume(level < 0 ? 0 : level, 1, kDeckMeansCurrent);
}

void CSong::SetTranspose(int semitones, BOOL draw, int deck)
{
    if (!m_currentTrack)
        return;
    if (semitones < -24)
        semitones = -24;
    if (semitones > 24)
        semitones = 24;
    if (deck == kDeckMeansCurrent || deck < 0 || deck >= kDecks)
        deck = m_currentDeck;
    // Without the key or the enabled flag the value is not even stored. HandleTransposeKey orders
    // its steps around this test.
    if (!m_transposeKeyHeld && !m_transposeEnabled)
        return;
    m_currentTrack->SetTranspose(static_cast<SHORT>(semitones));
    if (m_synth)
        songoutput::Pump(m_synth);
    if (draw && m_songUI)
        m_songUI->DrawPitchKnob(semitones);
    if (!m_playing)
        return;
    // A pitch bend message whose high byte is centred on 64: -24 semitones give 40, +24 give 88.
    // In this mode the synthesizer's channel is not transposed.
    if (m_midiOutputMode == 3)
        WriteRenderMessage(0xE0, 0, static_cast<BYTE>(semitones + 64), m_currentTick);
    else if (g_bRealTimePitchChanges && m_synth)
        m_synth->SetChannelTranspose(deck + 1, semitones, m_currentTrack->GetSampleRate(), 0);
}

void CSong::AssignableControlUp(int step)
{
    if (m_currentTrack)
        SetTranspose(m_currentTrack->GetTranspose() + step, 1, kDeckMeansCurrent);
}

void CSong::AssignableControlDown(int step)
{
    if (m_currentTrack)
        SetTranspose(m_currentTrack->GetTranspose() - step, 1, kDeckMeansCurrent);
}
