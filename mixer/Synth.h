#pragma once
// The synthesizer as the effect bank sees it (minimal declaration of the
// members the bank calls).
#include "mfc/WinTypes.h"

class CSynth {
public:
    // Clears the load statistics and notes the current system time.
    void ResetLoadStats();
    // True while an offline export renders through the mixer.
    BOOL IsExporting() const;
};

extern CSynth* g_pSynth;
