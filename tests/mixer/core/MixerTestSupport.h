#pragma once
// Shared fixture of the mixer tests: an open mixer with a clean render state,
// sample data and play descriptors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/ScratchPitch.h"

namespace mixertest {

// A descriptor playing all of `data` once at unity level and normal pitch.
inline MixerPlayDescriptor OneShot(const std::vector<SHORT>& data, DWORD pitchStep = 65536)
{
    MixerPlayDescriptor d{};
    d.data = data.data();
    d.kind = MIXER_SAMPLE_PCM16;
    d.loopMode = MIXER_LOOP_NONE;
    d.end = static_cast<LONG>(data.size());
    d.loopEnd = d.end;
    d.pitchStep = pitchStep;
    return d;
}

// A descriptor that lives long enough to pass by address in one statement.
inline const MixerPlayDescriptor* OneShotPtr(const std::vector<SHORT>& data, DWORD pitchStep = 65536)
{
    thread_local MixerPlayDescriptor slots[8];
    thread_local int next = 0;
    MixerPlayDescriptor& d = slots[next++ % 8];
    d = OneShot(data, pitchStep);
    return &d;
}

inline MixerPlayDescriptor Looped(const std::vector<SHORT>& data, LONG loopStart, LONG loopEnd,
                                  LONG loopMode = MIXER_LOOP_FOREVER, DWORD pitchStep = 65536)
{
    MixerPlayDescriptor d = OneShot(data, pitchStep);
    d.loopMode = loopMode;
    d.loopStart = loopStart;
    d.loopEnd = loopEnd;
    return d;
}

// Deterministic test signal: a mix of two non-harmonic sawtooths.
inline std::vector<SHORT> Signal(size_t count, int seed = 1)
{
    std::vector<SHORT> s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = static_cast<SHORT>(((i * (37 + seed) * 211) % 40000) - 20000 + ((i * 7 * seed) % 1000));
    return s;
}

inline std::vector<SHORT> Constant(size_t count, SHORT value)
{
    return std::vector<SHORT>(count, value);
}

// FNV-1a over the samples, to pin a render.
inline uint64_t Hash(const std::vector<SHORT>& samples)
{
    uint64_t h = 1469598103934665603ull;
    for (SHORT s : samples) {
        const uint16_t u = static_cast<uint16_t>(s);
        for (int b = 0; b < 2; ++b) {
            h ^= (u >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MixerClose();
        MixerForceSetFader(1.0, 1.0);
        MixerSetMasterGain(1.0);
        ResetScratchPitch();
        MixerOpen(32, 44100);
        ASSERT_EQ(MixerError(), MIXER_OK);
    }
    void TearDown() override { MixerClose(); }

    // `blocks` blocks through SynthesizeVoices (plain) or SynthesizeVoicesMMX.
    static std::vector<SHORT> Synthesize(int blocks, bool interpolate = false)
    {
        std::vector<SHORT> out(blocks * MIXER_BLOCK_SAMPLES);
        for (int b = 0; b < blocks; ++b) {
            SHORT* dst = out.data() + b * MIXER_BLOCK_SAMPLES;
            if (interpolate)
                SynthesizeVoicesMMX(dst, MIXER_BLOCK_BYTES, nullptr);
            else
                SynthesizeVoices(dst, MIXER_BLOCK_BYTES, nullptr);
        }
        return out;
    }

    // `blocks` finished blocks through MixerSynthesizeBlock (two-bus render).
    static std::vector<SHORT> Render(int blocks)
    {
        std::vector<SHORT> out(blocks * MIXER_BLOCK_SAMPLES);
        for (int b = 0; b < blocks; ++b)
            MixerSynthesizeBlock(out.data() + b * MIXER_BLOCK_SAMPLES);
        return out;
    }
};

// Expected output of one voice at Q15 gain `gain` on one side, plain read.
inline LONG PlainContribution(LONG sample, LONG gain)
{
    return static_cast<SHORT>(((sample * gain) >> 16) * 2);
}

inline LONG LinearContribution(LONG s0, LONG s1, DWORD fraction, LONG gain)
{
    const LONG f = static_cast<LONG>(fraction >> 17);
    return (((s0 * (32767 - f) + s1 * f) >> 15) * gain) >> 15;
}

}  // namespace mixertest
