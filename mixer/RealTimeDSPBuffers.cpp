// Processor state of a slot, built ahead of time in the SWEV pool with the
// engine's own layouts, and handed to a mixer preset.
#include "mixer/RealTimeDSP.h"

#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"
#include "mixer/EffectStateBuild.h"
#include "mixer/RealTimeDSPPool.h"

namespace {

const int kReverbTaps = 10;
// Pool sizing counts every delay line at the echo's maximum.
const float kSizingDelay = 0.75f;

}  // namespace

int CRealTimeDSP::AllocateBuffers() {
    if (!m_pPool) return 0;
    m_buffersReady = 1;
    FxStateShape shape;
    shape.channels = m_channels;
    shape.rate = m_sampleRate;
    shape.delayMax = m_delayMax;
    shape.flangeMax = m_flangeMax;
    shape.reverbMax = m_reverbMax;
    shape.flangeDepth = m_value[1];
    shape.flangeDelay = m_value[0];
    const FxStateMemory fromPool{[](void* pool, size_t bytes) { return FxPoolAlloc(static_cast<CVGlobal*>(pool), bytes); },
                                 nullptr, m_pPool};
    void* state = FxBuildState(m_type, shape, fromPool);
    switch (m_type) {
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: m_pFilterState = state; break;
    case kEffectFlange: m_pFlangeState = state; break;
    case kEffectDelay: m_pDelayState = state; break;
    case kEffectReverb: m_pReverbState = state; break;
    default: return m_buffersReady;  // no state to make
    }
    if (!state) {
        // Pieces taken before the failure stay in the pool until it is emptied.
        ClearBuffers();
        return 0;
    }
    return m_buffersReady;
}

void CRealTimeDSP::ClearBuffers() {
    m_pFilterState = m_pFlangeState = m_pReverbState = m_pDelayState = nullptr;
    m_buffersReady = 0;
}

void* CRealTimeDSP::GetStateObject() const {
    switch (m_type) {
    case kEffectFlange: return m_pFlangeState;
    case kEffectDelay: return m_pDelayState;
    case kEffectReverb: return m_pReverbState;
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: return m_pFilterState;
    default: return nullptr;
    }
}

void CRealTimeDSP::HandToMixer(short preset, short slot) const {
    MixerSetBufferLocked(preset, slot, m_type, GetStateObject());
}

LONG CRealTimeDSP::GetPoolBytes() const { return m_pPool ? FxPoolTotalBytes(m_pPool) : 0; }

LONG CRealTimeDSP::BytesNeeded() const {
    const short channels = static_cast<short>(m_channels);
    switch (m_type) {
    case kEffectFlange: return ModDelaySizeFor(kSizingDelay, channels, m_sampleRate);
    case kEffectDelay: return EchoStateSizeFor(kSizingDelay, channels, m_sampleRate);
    case kEffectReverb: return MultiTapStateSizeFor(kSizingDelay, kReverbTaps, m_channels, m_sampleRate);
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: return FilterStateSize(m_channels);
    default: return 0;
    }
}
