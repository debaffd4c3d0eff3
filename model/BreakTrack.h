#pragma once
// A pattern player with a 16-step part, kept only to read old mixes.
#include "model/Track.h"

class CBreakTrack : public CTrack {
    DECLARE_SERIAL(CBreakTrack)
public:
    DECLARE_POOL_BLOCK_OPERATORS()

    CBreakTrack() { Reset(); }
    void Reset();
    // Record after the player's: BYTE first setting, BYTE third setting,
    // BYTE second setting, 16 raw step bytes.
    void Serialize(CArchive& ar) override;

    DWORD GetFirstSetting() const { return m_first; }
    BYTE GetSecondSetting() const { return m_second; }
    DWORD GetThirdSetting() const { return m_third; }
    const BYTE* GetSteps() const { return m_steps; }

private:
    DWORD m_first = 0;
    BYTE m_steps[16] = {};
    BYTE m_second = 0;
    DWORD m_third = 0;
};
