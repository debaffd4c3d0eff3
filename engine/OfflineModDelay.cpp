#include "engine/OfflineModDelay.h"

#include <emmintrin.h>

#include <vector>

#include "engine/EffectMath.h"
#include "engine/Lfo.h"
#include "engine/OfflineBlock.h"
#include "engine/VectorTrunc.h"

namespace {

const int kMaxVoices = 10;
const int kMaxChannels = 8;

// index mod length, >= 0. The voices' indices almost always lie within two
// line lengths of 0, where a comparison does the division's work.
inline int64_t Wrap(int64_t index, int32_t length)
{
    if (index >= 0 && index < length)
        return index;
    if (index >= length && index - length < length)
        return index - length;
    const int64_t r = index % length;
    return r < 0 ? r + length : r;
}

struct Voices {
    Lfo delay[kMaxVoices];
    Lfo amplitude[kMaxVoices];
};

// Frames whose oscillator values are taken ahead at once.
const int kTickRun = 64;

// The oscillators' values over a run of frames: voice v's delay oscillator
// for frame n of the run at delay[v][n], its amplitude oscillator (ticked
// only where the amplitude is modulated) at amplitude[v][n].
struct Ticks {
    float delay[kMaxVoices][kTickRun];
    float amplitude[kMaxVoices][kTickRun];
};

// The values of the next frames (at most kTickRun) of voices 1 .. voices - 1
// into ticks. Frame by frame, each voice's delay oscillator before its
// amplitude one, where the order of the ticks matters (random ramps draw
// from one shared generator) or for the reference; else each oscillator's
// run at once, the same values.
void TakeTicks(Voices& lfos, int voices, bool modulated, int frames, bool frameByFrame, Ticks* ticks)
{
    if (frameByFrame) {
        for (int n = 0; n < frames; ++n) {
            for (int v = 1; v < voices; ++v) {
                ticks->delay[v][n] = LfoTick(&lfos.delay[v]);
                if (modulated)
                    ticks->amplitude[v][n] = LfoTick(&lfos.amplitude[v]);
            }
        }
        return;
    }
    for (int v = 1; v < voices; ++v) {
        LfoTickBlock(&lfos.delay[v], ticks->delay[v], frames);
        if (modulated)
            LfoTickBlock(&lfos.amplitude[v], ticks->amplitude[v], frames);
    }
}

// One frame: every voice adds its delayed, modulated sample; the line
// receives the dry sample plus feedback times the delayed samples.
void RunFrame(DelayBuffer* line, const Ticks& ticks, int n, int voices, int32_t* frame, int32_t c, float delaySamples,
              float depth, float amplitudeDepth, float feedback, float fade)
{
    int32_t acc[kMaxChannels];
    for (int32_t j = 0; j < c; ++j)
        acc[j] = frame[j];
    for (int v = 1; v < voices; ++v) {
        const float d = delaySamples * (depth * ticks.delay[v][n] + 1.0f - depth);
        const float am = amplitudeDepth != 0.0f ? 1.0f - amplitudeDepth * ticks.amplitude[v][n] : 1.0f;
        const int32_t k = TruncToInt(d);
        const float f = d - static_cast<float>(k);
        for (int32_t j = 0; j < c; ++j) {
            const int64_t i0 = Wrap(line->position + static_cast<int64_t>(k) * c + j, line->length);
            const int64_t i1 = Wrap(i0 + c, line->length);
            const int32_t a = line->samples[i0];
            int32_t s = TruncToInt(a + static_cast<float>(static_cast<int64_t>(line->samples[i1]) - a) * f);
            s = TruncToInt(s * am);
            acc[j] = TruncToInt(acc[j] + s * feedback);
            if (fade < 1.0f)
                s = TruncToInt(s * fade);
            frame[j] = TruncToInt(static_cast<double>(frame[j]) + s);
        }
    }
    for (int32_t j = 0; j < c; ++j)
        line->samples[line->position + j] = acc[j];
    line->position -= c;
    if (line->position < 0)
        line->position = line->length - c;
}

inline __m128i LoadPair(const int32_t* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// RunFrame for two channels (line length and position even), both channels
// in the lanes of one register: the same float and double steps, in the
// same order, so the same numbers.
void RunFrameStereo(DelayBuffer* line, const Ticks& ticks, int n, int voices, int32_t* frame, float delaySamples,
                    float depth, float amplitudeDepth, float feedback, float fade)
{
    __m128i acc = LoadPair(frame);
    __m128i out = acc;
    const __m128 feedbacks = _mm_set1_ps(feedback), fades = _mm_set1_ps(fade);
    for (int v = 1; v < voices; ++v) {
        const float d = delaySamples * (depth * ticks.delay[v][n] + 1.0f - depth);
        const float am = amplitudeDepth != 0.0f ? 1.0f - amplitudeDepth * ticks.amplitude[v][n] : 1.0f;
        const int32_t k = TruncToInt(d);
        const float f = d - static_cast<float>(k);
        const int64_t i0 = Wrap(line->position + static_cast<int64_t>(k) * 2, line->length);
        const int64_t i1 = Wrap(i0 + 2, line->length);
        const __m128i a = LoadPair(line->samples + i0), b = LoadPair(line->samples + i1);
        // b - a exact in double, rounded once to float as the 64-bit difference is.
        const __m128 difference = _mm_cvtpd_ps(_mm_sub_pd(_mm_cvtepi32_pd(b), _mm_cvtepi32_pd(a)));
        __m128i s = TruncFloats(_mm_add_ps(_mm_cvtepi32_ps(a), _mm_mul_ps(difference, _mm_set1_ps(f))));
        // s came from a float, so s x 1.0f is s itself.
        if (am != 1.0f)
            s = TruncFloats(_mm_mul_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(am)));
        acc = TruncFloats(_mm_add_ps(_mm_cvtepi32_ps(acc), _mm_mul_ps(_mm_cvtepi32_ps(s), feedbacks)));
        if (fade < 1.0f)
            s = TruncFloats(_mm_mul_ps(_mm_cvtepi32_ps(s), fades));
        out = SaturatedAdd(out, s);
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(frame), out);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(line->samples + line->position), acc);
    line->position -= 2;
    if (line->position < 0)
        line->position = line->length - 2;
}

AudioError Process(DelayBuffer* line, AudioObject* src, AudioObject* dst, int voices, float feedback, float depth,
                   float delay, float amplitudeDepth, float lfoRate, float* lfoPhase, int lfoShape, bool reference)
{
    EffectBlockShape shape;
    if (!line || !dst || !EffectShapeOf(src, &shape) || shape.channels > kMaxChannels ||
        line->length < shape.channels)
        return AudioCallerError;
    if (voices > kMaxVoices)
        voices = kMaxVoices;
    const float delaySamples = shape.rate * delay;
    const float phase = lfoPhase ? *lfoPhase : 0.0f;
    Voices lfos = {};
    for (int v = 1; v < kMaxVoices && (v < voices || v == 1); ++v) {
        LfoInitShape(&lfos.delay[v], lfoShape, lfoRate, shape.rate, phase);
        LfoInitShape(&lfos.amplitude[v], lfoShape, lfoRate, shape.rate, phase);
    }
    const int32_t c = shape.channels;
    const bool frameByFrame = reference || lfoShape == LfoRandomRamp;
    const bool stereo = !reference && c == 2 && line->length % 2 == 0 && line->position % 2 == 0 &&
                        line->position >= 0 && line->position < line->length;
    // A pass from frame 0 over the given line and oscillators; a trial pass
    // over copies of them.
    std::vector<int32_t> trialSamples;
    DelayBuffer trialLine = {};
    Voices trialLfos = {};
    auto newPass = [&](bool trial) {
        DelayBuffer* passLine = line;
        Voices* passLfos = &lfos;
        if (trial) {
            trialSamples.assign(line->samples, line->samples + line->length);
            trialLine = {trialSamples.data(), line->position, line->length};
            trialLfos = lfos;
            passLine = &trialLine;
            passLfos = &trialLfos;
        }
        return [=, first = int32_t(0)](int32_t* buf, int32_t count) mutable {
            Ticks ticks;
            const int32_t end = first + count / c;
            for (int32_t run = first; run < end; run += kTickRun) {
                const int frames = end - run < kTickRun ? static_cast<int>(end - run) : kTickRun;
                TakeTicks(*passLfos, voices, amplitudeDepth != 0.0f, frames, frameByFrame, &ticks);
                for (int n = 0; n < frames; ++n) {
                    const int32_t i = run + n;
                    const int32_t fromEnd = i - (shape.frames - 10);
                    const float fade = fromEnd >= 0 ? 1.0f - static_cast<float>(fromEnd) / 10.0f : 1.0f;
                    int32_t* frame = buf + static_cast<size_t>(i - first) * c;
                    if (stereo)
                        RunFrameStereo(passLine, ticks, n, voices, frame, delaySamples, depth, amplitudeDepth,
                                       feedback, fade);
                    else
                        RunFrame(passLine, ticks, n, voices, frame, c, delaySamples, depth, amplitudeDepth, feedback,
                                 fade);
                }
            }
            first = end;
        };
    };
    // The reference holds the whole source, the fast form streams it, but
    // for random oscillators, whose shared generator a trial pass would move on.
    const AudioError status = reference || lfoShape == LfoRandomRamp ? OfflineRunWorking(src, dst, shape, shape.length, [&](int32_t* buf) {
        newPass(false)(buf, shape.length);
    }) : OfflineRunStreamed(src, dst, shape, newPass);
    if (status == AudioOk && lfoPhase)
        *lfoPhase = lfos.delay[1].value;
    return status;
}

}  // namespace

DelayBuffer* DelayBufferNew(AudioObject* src, float depth, float delay)
{
    EffectBlockShape shape;
    if (!EffectShapeOf(src, &shape) || shape.channels > kMaxChannels)
        return nullptr;
    const float frames = shape.rate * delay * (depth + 1.0f) + 1.0f;
    int64_t length = (frames >= 1.0f && frames < 0x10000000 ? static_cast<int64_t>(frames) : 1) * shape.channels;
    return OfflineLineNew<DelayBuffer>(length);
}

void DelayBufferFree(DelayBuffer* line)
{
    OfflineLineFree(line);
}

DelayBuffer* ChorusBufferNew(AudioObject* src, float delay)
{
    return DelayBufferNew(src, 1.0f, delay);
}

void ChorusBufferFree(DelayBuffer* line)
{
    DelayBufferFree(line);
}

AudioError ModulatedDelayProcess(DelayBuffer* line, AudioObject* src, AudioObject* dst, int voices, float feedback,
                                 float depth, float delay, float amplitudeDepth, float lfoRate, float* lfoPhase,
                                 int lfoShape, int /*ignored*/)
{
    return Process(line, src, dst, voices, feedback, depth, delay, amplitudeDepth, lfoRate, lfoPhase, lfoShape, false);
}

AudioError ModulatedDelayProcessReference(DelayBuffer* line, AudioObject* src, AudioObject* dst, int voices,
                                          float feedback, float depth, float delay, float amplitudeDepth,
                                          float lfoRate, float* lfoPhase, int lfoShape)
{
    return Process(line, src, dst, voices, feedback, depth, delay, amplitudeDepth, lfoRate, lfoPhase, lfoShape, true);
}

AudioError FlangerProcess(DelayBuffer* line, AudioObject* src, AudioObject* dst, float feedback, float depth,
                          float delay, float lfoRate, float* lfoPhase, int lfoShape, int ignored)
{
    return ModulatedDelayProcess(line, src, dst, 2, feedback, depth, delay, 0.0f, lfoRate, lfoPhase, lfoShape, ignored);
}

AudioError ChorusProcess(DelayBuffer* line, AudioObject* src, AudioObject* dst, int voices, float feedback,
                         float delay, float amplitudeDepth, float lfoRate, int lfoShape, int ignored)
{
    return ModulatedDelayProcess(line, src, dst, voices, feedback, 1.0f, delay, amplitudeDepth, lfoRate, nullptr,
                                 lfoShape, ignored);
}
