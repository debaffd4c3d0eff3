/*
 * Turns key taps into a tempo from a ring of recent intervals; TapTempo feeds one shared history
 * and passes each result to the current song.
 */
#include "rooms/TapHistory.h"

#include "model/Song.h"
#include "rooms/RemixRoom.h"
#include "rooms/RoomInput.h"

void TapHistory::Reset()
{
    m_slots.fill(0);
    m_position = 0;
    m_count = 0;
}

bool TapHistory::Tap(DWORD now, double& bpm)
{
    // Unsigned subtraction keeps the interval right when the clock wraps.
    const DWORD interval = now - m_lastTap;
    m_lastTap = now;
    if (interval > kRestartMs) {
        Reset();
        return false;
    }
    m_slots[m_position] = interval;
    m_position = (m_position + 1) % kSlots;
    if (m_count < kSlots) ++m_count;
    if (m_count < kFirstTempoIntervals) return false;
    double sum = 0.0;
    for (int i = 0; i < m_count; ++i) sum += m_slots[i];
    // Four intervals of 500 ms average 500 and give 120 bpm.
    bpm = 60000.0 / (sum / m_count);  // the song bounds it
    return true;
}

namespace {
TapHistory g_taps;
}

void TapTempo()
{
    double bpm = 0.0;
    if (g_taps.Tap(RoomNow(), bpm) && g_pSong) g_pSong->SetTempo(static_cast<float>(bpm));
}

void ResetTapTempo() { g_taps = TapHistory(); }
