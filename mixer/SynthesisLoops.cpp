// The synthesis loops: every live voice's envelope, gain glide and sample
// read, summed into 32-bit accumulators and saturated to one block.
#include <algorithm>
#include <cstring>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

MixerState& M = g_MixerState;

constexpr int SUB_BLOCKS = 4;
constexpr int64_t ONE = int64_t(1) << 32;  // 32.32 position of one sample

enum class Read { Nearest, Linear };
enum class Out { Stereo, Mono };  // mono: the left side only, one value per frame

// Which voices a loop takes.
struct Selection {
    enum Kind { All, Bus, Track } kind;
    DWORD mask;
    WORD track;

    bool Takes(WORD voiceTrack) const
    {
        switch (kind) {
        case All:
            return true;
        case Bus:
            return voiceTrack == track || (voiceTrack <= 32 && (mask >> (voiceTrack - 1)) & 1);
        case Track:
            return voiceTrack == track;
        }
        return false;
    }
};

// Reads within [0, end) only: a voice never reads past its sample data,
// whatever its pitch; positions outside read as silence.
inline LONG SampleAt(const SHORT* data, int64_t index, LONG end)
{
    return index >= 0 && index < end ? data[index] : 0;
}

template <Read R, bool Bounded>
inline LONG ReadSample(const SHORT* data, int64_t pos, LONG end)
{
    const int64_t index = pos >> 32;
    if constexpr (R == Read::Nearest) {
        return Bounded ? SampleAt(data, index, end) : data[index];
    } else {
        const LONG s0 = Bounded ? SampleAt(data, index, end) : data[index];
        const LONG s1 = Bounded ? SampleAt(data, index + 1, end) : data[index + 1];
        const LONG f = static_cast<LONG>(static_cast<DWORD>(pos) >> 17);
        return (s0 * (32767 - f) + s1 * f) >> 15;
    }
}

template <Read R>
inline LONG Scale(LONG sample, LONG gain)
{
    if constexpr (R == Read::Nearest)
        return static_cast<SHORT>(((sample * gain) >> 16) * 2);
    else
        return (sample * gain) >> 15;
}

// A gain glides toward its target once per pair and never passes it (an
// arithmetic-shift step of a small falling gain would otherwise cross zero
// and wrap to a full-scale click).
inline LONG Glide(LONG gain, LONG delta, LONG target)
{
    gain += delta;
    return delta < 0 ? std::max(gain, target) : std::min(gain, target);
}

struct Gains {
    LONG left, right, leftDelta, rightDelta, leftTarget, rightTarget;
};

#if defined(__SSE2__)
// The interpolating stereo read four frames at a time, bit for bit the same
// as the plain form below: each frame's two samples by their weights in one
// 16-bit multiply-add, then the interpolated sample by both gains.
inline __m128i SamplePair(const SHORT* data, int64_t pos)
{
    int32_t pair;
    std::memcpy(&pair, data + (pos >> 32), sizeof pair);
    return _mm_cvtsi32_si128(pair);
}

inline __m128i Weights(int64_t pos)
{
    const int32_t f = static_cast<int32_t>(static_cast<DWORD>(pos) >> 17);
    return _mm_cvtsi32_si128((f << 16) | (32767 - f));
}

inline void AddScaled(LONG* acc, __m128i samples, const Gains& g)
{
    const __m128i gains = _mm_set_epi32(g.right, g.left, g.right, g.left);
    const __m128i scaled = _mm_srai_epi32(_mm_madd_epi16(samples, gains), 15);
    __m128i* a = reinterpret_cast<__m128i*>(acc);
    _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), scaled));
}

template <bool Gliding>
void RenderLinearStereoSSE2(const SHORT* data, int64_t& position, int64_t step, Gains& gains,
                            int pairs, LONG* acc)
{
    // Locals, so the accumulator stores cannot alias them.
    Gains g = gains;
    int64_t pos = position;
    for (int pair = 0; pair < pairs; pair += 2) {
        const int64_t p1 = pos + step, p2 = p1 + step, p3 = p2 + step;
        const __m128i samples = _mm_unpacklo_epi64(_mm_unpacklo_epi32(SamplePair(data, pos), SamplePair(data, p1)),
                                                   _mm_unpacklo_epi32(SamplePair(data, p2), SamplePair(data, p3)));
        const __m128i weights = _mm_unpacklo_epi64(_mm_unpacklo_epi32(Weights(pos), Weights(p1)),
                                                   _mm_unpacklo_epi32(Weights(p2), Weights(p3)));
        const __m128i interpolated = _mm_srai_epi32(_mm_madd_epi16(samples, weights), 15);
        pos = p3 + step;
        AddScaled(acc, _mm_shuffle_epi32(interpolated, _MM_SHUFFLE(1, 1, 0, 0)), g);
        if constexpr (Gliding) {
            g.left = Glide(g.left, g.leftDelta, g.leftTarget);
            g.right = Glide(g.right, g.rightDelta, g.rightTarget);
        }
        AddScaled(acc + 4, _mm_shuffle_epi32(interpolated, _MM_SHUFFLE(3, 3, 2, 2)), g);
        if constexpr (Gliding) {
            g.left = Glide(g.left, g.leftDelta, g.leftTarget);
            g.right = Glide(g.right, g.rightDelta, g.rightTarget);
        }
        acc += 8;
    }
    gains = g;
    position = pos;
}
#endif

template <Read R, Out O, bool Bounded>
void RenderSubBlock(const SHORT* data, LONG end, int64_t& pos, int64_t step, Gains& g,
                    int pairs, LONG* acc)
{
#if defined(__SSE2__)
    if constexpr (R == Read::Linear && O == Out::Stereo && !Bounded) {
        // Steady gains (the usual case) need no glide.
        if (g.leftDelta == 0 && g.rightDelta == 0)
            RenderLinearStereoSSE2<false>(data, pos, step, g, pairs, acc);
        else
            RenderLinearStereoSSE2<true>(data, pos, step, g, pairs, acc);
        return;
    }
#endif
    for (int pair = 0; pair < pairs; ++pair) {
        for (int k = 0; k < 2; ++k) {
            const LONG s = ReadSample<R, Bounded>(data, pos, end);
            if constexpr (O == Out::Stereo) {
                acc[0] += Scale<R>(s, g.left);
                acc[1] += Scale<R>(s, g.right);
                acc += 2;
            } else {
                *acc++ += Scale<R>(s, g.left);
            }
            pos += step;
        }
        g.left = Glide(g.left, g.leftDelta, g.leftTarget);
        g.right = Glide(g.right, g.rightDelta, g.rightTarget);
    }
}

// One envelope step; returns the stage after it. A stop from another thread
// (stage 5 stored meanwhile) wins over the advance made here.
LONG StepEnvelope(MixerVoice& v)
{
    LONG stage = v.envelope[ENV_STAGE];
    if (stage < 0 || stage > ENV_STAGE_ENDED)
        stage = ENV_STAGE_ENDED;
    const LONG rate = v.envelope[stage];
    const LONG target = v.envelope[stage + 1];
    LONG level = v.envelope[ENV_LEVEL] + rate;
    if ((rate > 0 && level >= target) || (rate < 0 && level <= target)) {
        level = target;
        if (v.envelope[ENV_STAGE].CompareExchange(stage, stage + 2))
            stage += 2;
    }
    v.envelope[ENV_LEVEL] = level;
    return stage;
}

// New side gains for the level reached; the glide starts from the stored ones.
Gains NextGains(MixerVoice& v, LONG level)
{
    const LONG shift = 2 + M.rateFlag;
    Gains g;
    g.left = v.leftGain;
    g.right = v.rightGain;
    g.leftTarget = MixerLevelToGain(level + v.leftLevel);
    g.rightTarget = MixerLevelToGain(level + v.rightLevel);
    g.leftDelta = (g.leftTarget - g.left) >> shift;
    g.rightDelta = (g.rightTarget - g.right) >> shift;
    v.leftGain = static_cast<WORD>(g.leftTarget);
    v.rightGain = static_cast<WORD>(g.rightTarget);
    return g;
}

// The renderer's claim on a voice for one pass; fails (and the voice is
// skipped for this block) while a starter is rewriting it.
bool TryClaimForRender(MixerVoice& v)
{
    LONG expected = VOICE_FREE_TO_CLAIM;
    return v.holder.CompareExchange(expected, VOICE_RENDERING);
}

void EndClaim(MixerVoice& v)
{
    v.holder.Release(VOICE_FREE_TO_CLAIM);
}

void EndVoice(MixerVoice& v)
{
    v.track.Release(0);
}

// Where the voice wraps or ends, from the one word a stop stores last.
inline bool EndsAt(const MixerVoice& v, LONG& end)
{
    const bool oneShot = v.oneShot.Acquire() != 0;
    end = oneShot ? v.endAddress : v.loopEndAddress;
    return oneShot;
}

// Runs with the voice claimed: nobody else rewrites it meanwhile. A kill
// (track 0) from another thread lets this pass finish its block.
template <Read R, Out O>
void RenderVoice(MixerVoice& v, LONG* accumulators)
{
    const SHORT* data = v.data;
    const LONG end = v.endAddress;
    const int pairs = 4 << M.rateFlag;
    const int frames = 2 * pairs;
    const int lanes = O == Out::Stereo ? 2 : 1;
    int64_t pos = int64_t(LONG(v.position)) * ONE + DWORD(v.fraction);
    for (int sub = 0; sub < SUB_BLOCKS; ++sub) {
        const LONG stage = StepEnvelope(v);
        Gains gains = NextGains(v, v.envelope[ENV_LEVEL]);
        const int64_t step = int64_t(LONG(v.stepInteger)) * ONE + DWORD(v.stepFraction);
        LONG* acc = accumulators + sub * frames * lanes;
        const int64_t lastRead = ((pos + (frames - 1) * step) >> 32) + (R == Read::Linear);
        if (pos >= 0 && lastRead < end)
            RenderSubBlock<R, O, false>(data, end, pos, step, gains, pairs, acc);
        else
            RenderSubBlock<R, O, true>(data, end, pos, step, gains, pairs, acc);
        v.fraction = static_cast<DWORD>(pos);
        if (stage == ENV_STAGE_ENDED) {
            EndVoice(v);
            return;
        }
        int64_t position = pos >> 32;
        LONG currentEnd = 0;
        const bool oneShot = EndsAt(v, currentEnd);
        if (position >= currentEnd) {
            const LONG loopLength = v.loopLength;
            // A loop without length has nothing to repeat: the voice ends
            // there like a one-shot instead of running on for ever.
            if (oneShot || loopLength <= 0) {
                EndVoice(v);
                return;
            }
            // Wrap by whole loop lengths, so a loop shorter than one
            // sub-block's travel still lands inside the loop.
            position -= int64_t(loopLength) * ((position - currentEnd) / loopLength + 1);
            pos = position * ONE + DWORD(pos);
        }
        v.position = static_cast<LONG>(position);
    }
}

template <Read R, Out O>
void RenderSelected(const Selection& selection)
{
    LONG* acc = M.accumulators;
    std::memset(acc, 0, sizeof(LONG) * 2 * M.framesPerBlock);
    for (LONG i = 0; i < M.voiceCount; ++i) {
        MixerVoice& v = M.voices[i];
        const WORD track = v.track.Acquire();
        if (track == 0 || !selection.Takes(track) || !TryClaimForRender(v))
            continue;
        // The voice may have changed hands between the look and the claim.
        const WORD claimed = v.track;
        if (claimed != 0 && selection.Takes(claimed))
            RenderVoice<R, O>(v, acc);
        EndClaim(v);
    }
}

inline SHORT Saturate(LONG value)
{
    return static_cast<SHORT>(std::clamp<LONG>(value, -32768, 32767));
}

// Saturated accumulators to the first destination, then the second.
void WriteBlock(SHORT* first, LONG firstBytes, SHORT* second)
{
    const LONG samples = 2 * M.framesPerBlock;
    const LONG head = std::clamp<LONG>(firstBytes / 2, 0, samples);
    const LONG* acc = M.accumulators;
    for (LONG i = 0; i < head; ++i)
        first[i] = Saturate(acc[i]);
    if (second) {
        for (LONG i = head; i < samples; ++i)
            second[i - head] = Saturate(acc[i]);
    }
}

// VU meters: the largest magnitude over every second frame, the stored
// peaks (times 64) falling by 1/64 per block.
void UpdatePeaks()
{
    int64_t largest[2] = {0, 0};
    for (LONG frame = 0; frame < M.framesPerBlock; frame += 2) {
        for (int c = 0; c < 2; ++c) {
            const int64_t v = int64_t(M.accumulators[2 * frame + c]) * 64;
            largest[c] = std::max(largest[c], v < 0 ? -v - 1 : v);
        }
    }
    SharedWord<LONG>* peaks[2] = {&M.leftPeak, &M.rightPeak};
    for (int c = 0; c < 2; ++c) {
        const LONG stored = *peaks[c];
        const int64_t fallen = stored - stored / 64;
        *peaks[c] = static_cast<LONG>(std::min<int64_t>(std::max(fallen, largest[c]), INT32_MAX));
    }
}

template <Read R>
void SynthesizeStereo(SHORT* first, LONG firstBytes, SHORT* second, bool meters)
{
    RenderSelected<R, Out::Stereo>({Selection::All, 0, 0});
    WriteBlock(first, firstBytes, second);
    if (meters)
        UpdatePeaks();
}

template <Read R>
void SynthesizeTrack(SHORT* destination, LONG samples, WORD track)
{
    RenderSelected<R, Out::Mono>({Selection::Track, 0, track});
    const LONG count = std::clamp<LONG>(samples, 0, M.framesPerBlock);
    for (LONG i = 0; i < count; ++i)
        destination[i] = Saturate(M.accumulators[i]);
}

}  // namespace

void SynthesizeVoices(SHORT* first, LONG firstBytes, SHORT* second) noexcept
{
    SynthesizeStereo<Read::Nearest>(first, firstBytes, second, true);
}

void SynthesizeVoicesMMX(SHORT* first, LONG firstBytes, SHORT* second) noexcept
{
    SynthesizeStereo<Read::Linear>(first, firstBytes, second, true);
}

void SynthesizeBusVoices(SHORT* first, LONG firstBytes, SHORT* second, DWORD busMask,
                         WORD extraTrack) noexcept
{
    RenderSelected<Read::Linear, Out::Stereo>({Selection::Bus, busMask, extraTrack});
    WriteBlock(first, firstBytes, second);
}

void SynthesizeBlock(SHORT* first, LONG firstBytes, SHORT* second) noexcept
{
    if (M.useMMX)
        SynthesizeVoicesMMX(first, firstBytes, second);
    else
        SynthesizeVoices(first, firstBytes, second);
}

// The per-track members write one saturated value per frame, never more than
// `bytes` allows (the whole block is 64 values at 44,100 Hz).
void SynthesizeTrackVoices(SHORT* destination, LONG bytes, LONG, WORD track) noexcept
{
    SynthesizeTrack<Read::Nearest>(destination, bytes / 2, track);
}

void SynthesizeTrackVoicesMMX(SHORT* destination, LONG bytes, LONG, WORD track) noexcept
{
    SynthesizeTrack<Read::Linear>(destination, bytes / 2, track);
}

extern "C" void MIXERAPI MixerSynthesize16Tracks(SHORT* buffer, LONG samplesPerTrack)
{
    if (!M.open) {
        M.lastError = MIXER_NOT_OPEN;
        return;
    }
    M.lastError = MIXER_OK;
    if (!buffer || samplesPerTrack <= 0)
        return;
    std::fill(buffer, buffer + 16 * samplesPerTrack, SHORT(0));
    for (WORD track = 1; track <= 16; ++track) {
        SHORT* destination = buffer + (track - 1) * samplesPerTrack;
        if (M.useMMX)
            SynthesizeTrackVoicesMMX(destination, 2 * samplesPerTrack, 0, track);
        else
            SynthesizeTrackVoices(destination, 2 * samplesPerTrack, 0, track);
    }
}
