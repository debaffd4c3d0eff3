#pragma once
// The MIDI delay settings every song carries and the mix file stores after
// the song's performance.
#include "mfc/Object.h"

class CMidiDelay : public CObject {
    DECLARE_SERIAL(CMidiDelay)
public:
    CMidiDelay();

    // 54 bytes: WORD version, int, float, short, float, 16 shorts, then the
    // three closing values as 16 bits each. Loading has no version check.
    void Serialize(CArchive& ar) override;

    WORD m_version = 1;  // stored and read back; nothing interprets it
    LONG m_integerSetting = 10;
    float m_floatSetting = 0.995f;
    SHORT m_wordSetting = 2;
    float m_length = 32.0f;
    SHORT m_channelWords[16] = {};
    LONG m_closingValue1 = 0;
    LONG m_closingValue2 = 0;
    SHORT m_closingValue3 = 0;
    SHORT m_closingValue3Copy = 0;
};
