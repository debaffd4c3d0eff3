// The synthesis loops: every live voice's envelope, gain glide and sample
// read, summed into 32-bit accumulators and saturated to one block.
#include <algorithm>
#include <cstring>

#include "mixer/MixerApi.h"
#include "mixer/MixerState.h"
#include "mixer/SynthesisKernels.h"

namespace {

MixerState& M = g_MixerState;

constexpr int SUB_BLOCKS = 4;
constexpr int64_t ONE = int64_t(1) << 32;  // 32.32 position of one sample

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

// Reads within [0, end) only when Bounded: a voice never reads past its
// sample data, whatever its pitch; positions outside read as silence.
template <Read R, Out O, bool Bounded>
void RenderSubBlock(const SHORT* data, LONG end, int64_t& pos, int64_t step, Gains& g,
                    int pairs, LONG* acc)
{
    if constexpr (R == Read::Linear && O == Out::Stereo && !Bounded)
        MixLinearStereo(data, pos, step, g, pairs, acc);
    else
        MixPairs<R, O == Out::Stereo, Bounded>(data, end, pos, step, g, pairs, acc);
}

// One envelope step; returns the stage after it. A stop from another thread
// (stage 5 stored meanwhile) wins over the advance made here.
__attribute__((always_inline)) inline LONG StepEnvelope(MixerVoice& v)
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

// New side gains for the level reached; the glide starts from the stored
// ones. Inlined and computed word by word: the record then stays in
// registers (filled through memory it stalled every sub-block on a wide
// reload of narrow stores).
__attribute__((always_inline)) inline Gains NextGains(MixerVoice& v, LONG level)
{
    const LONG shift = 2 + M.rateFlag;
    const LONG left = v.leftGain;
    const LONG right = v.rightGain;
    const LONG leftTarget = MixerLevelToGain(level + v.leftLevel);
    const LONG rightTarget = MixerLevelToGain(level + v.rightLevel);
    v.leftGain = static_cast<WORD>(leftTarget);
    v.rightGain = static_cast<WORD>(rightTarget);
    return Gains{left, right, (leftTarget - left) >> shift, (rightTarget - right) >> shift, leftTarget, rightTarget};
}

// A voice that a starter holds is left alone for this pass.
inline bool HeldForSetUp(const MixerVoice& v)
{
    return v.holder.LoadSeqCst() == VOICE_SETTING_UP;
}

// Brackets of a pass over the voice table (see MixerVoice).
struct SynthesisPass {
    SynthesisPass() { BumpPasses(); }
    ~SynthesisPass() { BumpPasses(); }
    static void BumpPasses() { M.passes.FetchAdd(1); }
};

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

// A voice whose level holds (its stage's rate is 0), whose gains have
// reached their targets and whose reads over the whole block stay inside its
// data, short of its end or loop end, is rendered in one run: the sub-block
// loop would take the same steps with nothing to change between them, and
// its per-sub-block work costs as much as the mix itself. Returns false,
// having changed nothing, for any other voice.
template <Read R, Out O>
bool RenderSteadyBlock(MixerVoice& v, LONG* accumulators)
{
    const LONG stage = v.envelope[ENV_STAGE];
    if (stage < 0 || stage >= ENV_STAGE_ENDED || v.envelope[stage] != 0)
        return false;
    const LONG level = v.envelope[ENV_LEVEL];
    const LONG left = v.leftGain;
    const LONG right = v.rightGain;
    if (MixerLevelToGain(level + v.leftLevel) != left || MixerLevelToGain(level + v.rightLevel) != right)
        return false;
    const int pairs = SUB_BLOCKS * (4 << M.rateFlag);
    const int frames = 2 * pairs;
    const int64_t step = int64_t(LONG(v.stepInteger)) * ONE + DWORD(v.stepFraction);
    int64_t pos = int64_t(LONG(v.position)) * ONE + DWORD(v.fraction);
    const LONG end = v.endAddress;
    LONG currentEnd = 0;
    EndsAt(v, currentEnd);
    const int64_t lastRead = ((pos + (frames - 1) * step) >> 32) + (R == Read::Linear);
    const int64_t finalPosition = (pos + frames * step) >> 32;
    if (step < 0 || pos < 0 || lastRead >= end || finalPosition >= currentEnd)
        return false;
    Gains gains{left, right, 0, 0, left, right};
    RenderSubBlock<R, O, false>(v.data, end, pos, step, gains, pairs, accumulators);
    v.fraction = static_cast<DWORD>(pos);
    v.position = static_cast<LONG>(pos >> 32);
    return true;
}

// No starter rewrites the voice during the pass. A kill (track 0) from
// another thread lets this pass finish its block.
template <Read R, Out O>
void RenderVoice(MixerVoice& v, LONG* accumulators)
{
    if (M.wholeBlocks && RenderSteadyBlock<R, O>(v, accumulators))
        return;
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
    const SynthesisPass pass;
    LONG* acc = M.accumulators;
    std::memset(acc, 0, sizeof(LONG) * 2 * M.framesPerBlock);
    for (LONG i = 0; i < M.voiceCount; ++i) {
        MixerVoice& v = M.voices[i];
        if (HeldForSetUp(v))
            continue;
        const WORD track = v.track.Acquire();
        if (track != 0 && selection.Takes(track))
            RenderVoice<R, O>(v, acc);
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
    if (!MixerCheckOpen())
        return;
    MixerSetError(MIXER_OK);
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
