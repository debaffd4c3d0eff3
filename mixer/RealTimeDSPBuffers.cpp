// Processor state of a slot, built ahead of time in the SWEV pool with the
// engine's own layouts, and handed to a mixer preset.
#include "mixer/RealTimeDSP.h"

#include "engine/EchoEffect.h"
#include "engine/FilterEffect.h"
#include "engine/ModDelayEffect.h"
#include "engine/MultiTapEffect.h"
#include "mixer/RealTimeDSPPool.h"

namespace {

const int kReverbTaps = 10;
const float kReverbTapGain = 0.9f;
const float kReverbDelayRatio = 0.78f;
// Pool sizing counts every delay line at the echo's maximum.
const float kSizingDelay = 0.75f;

}  // namespace

int CRealTimeDSP::AllocateBuffers() {
    if (!m_pPool) return 0;
    m_buffersReady = 1;
    const float rate = static_cast<float>(m_sampleRate);
    const short channels = static_cast<short>(m_channels);
    bool ok = true;
    switch (m_type) {
    case kEffectLowPass:
    case kEffectHighPass:
    case kEffectBandPass: {
        const size_t bytes = static_cast<size_t>(FilterStateSize(channels));
        void* memory = FxPoolAlloc(m_pPool, bytes);
        m_pFilterState = memory ? FilterStatePlace(memory, bytes, channels) : nullptr;
        ok = m_pFilterState != nullptr;
        break;
    }
    case kEffectFlange: {
        const size_t bytes = static_cast<size_t>(ModDelaySizeFor(m_flangeMax, channels, m_sampleRate));
        void* memory = FxPoolAlloc(m_pPool, bytes);
        m_pFlangeState =
            memory ? ModDelayPlace(memory, bytes, rate, channels, m_value[1], m_value[0], m_flangeMax) : nullptr;
        ok = m_pFlangeState != nullptr;
        break;
    }
    case kEffectDelay: {
        const size_t bytes = static_cast<size_t>(EchoStateSizeFor(m_delayMax, channels, m_sampleRate));
        void* memory = FxPoolAlloc(m_pPool, bytes);
        EchoState* echo = memory ? EchoStatePlace(memory, bytes, m_delayMax, channels, rate) : nullptr;
        if (echo) EchoStateReset(echo);
        m_pDelayState = echo;
        ok = echo != nullptr;
        break;
    }
    case kEffectReverb: {
        const size_t bytes = static_cast<size_t>(
            MultiTapStateSizeFor(m_reverbMax, kReverbTaps, m_channels, m_sampleRate));
        void* memory = FxPoolAlloc(m_pPool, bytes);
        m_pReverbState = memory ? MultiTapStatePlace(memory, bytes, rate, m_channels, kReverbTaps, kReverbTapGain,
                                                     1.0f, m_reverbMax, kReverbDelayRatio)
                                : nullptr;
        ok = m_pReverbState != nullptr;
        break;
    }
    default:
        break;
    }
    if (!ok) {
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
