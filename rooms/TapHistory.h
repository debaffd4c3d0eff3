#pragma once
// The tap-tempo key's history: the last up to 28 intervals between taps.
// A pause over a second starts again; from the fifth tap on, every tap
// gives the tempo of the average interval.
#include <array>

#include "mfc/WinTypes.h"

class TapHistory {
public:
    static constexpr int kSlots = 28;
    static constexpr DWORD kRestartMs = 1000;
    static constexpr int kFirstTempoIntervals = 4;

    // A tap at now (ms); true with the tempo in bpm when it gives one.
    bool Tap(DWORD now, double& bpm);
    void Reset();

private:
    std::array<DWORD, kSlots> m_slots{};
    int m_position = 0;
    int m_count = 0;
    DWORD m_lastTap = 0;
};
