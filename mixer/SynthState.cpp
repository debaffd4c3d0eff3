// The synthesizer's own state: ratio tables, master level, fill parameters
// and load statistics. Kept in the mixer library: the effect bank uses it.
#include <chrono>
#include <cmath>

#include "mixer/Synth.h"
#ifdef _WIN32
#include "util/CpuDetect.h"
#endif

IMPLEMENT_SERIAL(CSynth, CObject, 9)

CSynth* g_pSynth = nullptr;

DWORD SynthMilliseconds()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

CSynth::CSynth()
{
    for (int n = 0; n < kKeys; ++n) {
        m_up[n] = static_cast<float>(std::pow(1.059463094, n));
        m_down[n] = 1.0f / m_up[n];
    }
    m_up[0] = m_down[0] = 1.0f;
    m_fillLog.reserve(kFillLogSize);
    m_processorClock = MeasureProcessorClock();
}

DWORD CSynth::MeasureProcessorClock()
{
#ifdef _WIN32
    return GetCpuMHz();
#else
    return 0;  // the clock measurement needs the Windows performance counter
#endif
}

void CSynth::SetMasterLevel(float level)
{
    if (!(level >= 0.0f))
        level = 0.0f;
    if (level > 1.0f)
        level = 1.0f;
    m_masterLevel = level;
    m_masterLevelValue = static_cast<LONG>(level * 256.0f + 0.5f);
}

void CSynth::SetFillParams(WORD maxBlocks, WORD leadBlocks, WORD bufferBlocks)
{
    m_maxBlocks = maxBlocks;
    m_leadBlocks = leadBlocks;
    m_bufferBlocks = bufferBlocks;
}

void CSynth::ResetLoadStats()
{
    for (DWORD& stamp : m_loadStamps)
        stamp = 0;
    m_loadCount = 0;
    m_overloadCount = 0;
    m_loadStartTime = SynthMilliseconds();
}
