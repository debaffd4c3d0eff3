#pragma once
// Makes a track's pool current for a scope and restores the previous one
// (a null pool leaves the current pool as it is).
#include "mixer/VGlobal.h"

class CTrkCurrentPool {
public:
    explicit CTrkCurrentPool(CVGlobal* pool) : m_previous(g_pCurrentPool)
    {
        if (pool)
            g_pCurrentPool = pool;
    }
    ~CTrkCurrentPool() { g_pCurrentPool = m_previous; }
    CTrkCurrentPool(const CTrkCurrentPool&) = delete;
    CTrkCurrentPool& operator=(const CTrkCurrentPool&) = delete;

private:
    CVGlobal* m_previous;
};

// A new pool of a track with `bytes` reserved that reports no failure of
// its own (the track does); null when the memory cannot be had.
CVGlobal* NewQuietPool(DWORD bytes);
