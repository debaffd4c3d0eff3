/*
 * Mixes a source with its own delayed, fed-back copy and can let the echoes ring on past its end.
 * The tail drains the line from the position where the source's part stopped, so the two must run
 * in that order. The line keeps its contents and position between calls: processing again with the
 * same line starts with the echoes left from the previous call.
 */
#include "engine/OfflineEcho.h"

#include "engine/EffectBlock.h"
#include "engine/EffectMath.h"
#include "engine/EffectTail.h"
#include "engine/OfflineBlock.h"
#include "engine/VectorTrunc.h"

namespace {

void Advance(EchoLine* line)
{
    if (++line->position >= line->length)
        line->position = 0;
}

void RunInput(EchoLine* line, int32_t* buf, int32_t n, float wet, float feedback)
{
    for (int32_t s = 0; s < n; ++s) {
        // The old value has to be fetched before its slot is overwritten. With x 1000, v 400,
        // feedback 0.5 and wet 0.25, the line stores 1200 and the output is 1100.
        const int32_t v = line->samples[line->position];
        const int32_t x = buf[s];
        line->samples[line->position] = TruncToInt(x + feedback * v);
        buf[s] = TruncToInt(static_cast<double>(x) + TruncToInt(wet * v));
        Advance(line);
    }
}

// RunInput four samples at a time: within one lap of the line no sample is
// read after it is written, so the lanes are independent. The same float
// steps and truncations, so the same numbers.
void RunInputFast(EchoLine* line, int32_t* buf, int32_t n, float wet, float feedback)
{
    const __m128 wets = _mm_set1_ps(wet), feedbacks = _mm_set1_ps(feedback);
    int32_t s = 0;
    while (s < n) {
        // A lap stops at the end of the line or of the block, whichever is nearer. With length 10,
        // position 7 and 8 samples to run, the laps are 3 and 5.
        const int32_t lap = line->length - line->position < n - s ? line->length - line->position : n - s;
        int32_t* at = line->samples + line->position;
        int32_t t = 0;
        for (; t + 4 <= lap; t += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + t));
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + s + t));
            const __m128 vf = _mm_cvtepi32_ps(v);
            const __m128i fed = TruncFloats(_mm_add_ps(_mm_cvtepi32_ps(x), _mm_mul_ps(feedbacks, vf)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + t), fed);
            const __m128i out = SaturatedAdd(x, TruncFloats(_mm_mul_ps(wets, vf)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + s + t), out);
        }
        // RunInput goes on from line->position, so the vector part is counted first. The wrap
        // matters when that part ends exactly at the line's end: without it the next lap would be
        // 0 long and the loop would not finish.
        line->position += t;
        if (line->position >= line->length)
            line->position = 0;
        RunInput(line, buf + s + t, lap - t, wet, feedback);
        s += lap;
    }
}

// The tail: whole passes over the line, the last one fading to 0, and the
// last 1000 samples before the time limit faded out.
void RunTail(EchoLine* line, int32_t* buf, int32_t n, int32_t total, int64_t end, int32_t passes, float wet,
             float feedback)
{
    // Dividing by length - 1 brings the pass's last sample to 0: a 5-sample line fades by 1, 0.75,
    // 0.5, 0.25, 0. A one-sample line makes this 0, hence the test before the division.
    const float fade = static_cast<float>(line->length - 1);
    int32_t j = n;
    for (int32_t k = 0; k < passes && j < total; ++k) {
        const bool lastPass = k == passes - 1;
        for (int32_t p = 0; p < line->length && j < total; ++p, ++j) {
            const int32_t v = line->samples[line->position];
            // With no input left, each pass stores the line scaled by feedback for the next one;
            // the output still uses v from before that scaling.
            line->samples[line->position] = TruncToInt(feedback * v);
            float o = wet * v;
            if (lastPass && feedback > 0.0f)
                o = fade > 0.0f ? o * (fade - p) / fade : 0.0f;
            if (j > end - 1000)
                o = o * static_cast<float>(end - j) / 1000.0f;
            buf[j] = TruncToInt(o);
            Advance(line);
        }
    }
}

}  // namespace

EchoLine* EchoLineNew(AudioObject* src, float delay)
{
    EffectBlockShape shape;
    if (!EffectShapeOf(src, &shape))
        return nullptr;
    int64_t frames = SecondsToSamples(shape.rate, delay);
    if (frames < 1)
        frames = 1;  // a line always holds one frame
    const int64_t length = frames * shape.channels;
    // The product is formed in 64 bits and capped at 268435456 samples, 1 GiB of int32_t, so the
    // later narrowing to int32_t loses nothing.
    if (length > 0x10000000)
        return nullptr;
    return OfflineLineNew<EchoLine>(length);
}

void EchoLineFree(EchoLine* line)
{
    OfflineLineFree(line);
}

int32_t EchoTailLength(AudioObject* src, EchoLine* line, float feedback, int tail, float threshold, float seconds)
{
    EffectBlockShape shape;
    if (!EffectShapeOf(src, &shape))
        return 0;
    const int32_t passes = tail ? EchoTailPasses(feedback, threshold) : 0;
    const int64_t extra = line ? static_cast<int64_t>(passes) * line->length : 0;
    return BoundedTailTotal(shape.length, shape.rate, seconds, extra);
}

namespace {

AudioError Process(EchoLine* line, AudioObject* src, AudioObject* dst, float wet, float feedback, int tail,
                   float threshold, float seconds, bool reference)
{
    EffectBlockShape shape;
    if (!line || !dst || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    const int32_t n = shape.length;
    const int32_t total = EchoTailLength(src, line, feedback, tail, threshold, seconds);
    // The body runs once the read has succeeded; after a failed read the line is left as it was.
    return OfflineRunWorking(src, dst, shape, total, [&](int32_t* buf) {
        if (reference)
            RunInput(line, buf, n, wet, feedback);
        else
            RunInputFast(line, buf, n, wet, feedback);
        if (tail) {
            const int64_t end = n + SecondsToSamples(shape.rate, seconds);
            RunTail(line, buf, n, total, end, EchoTailPasses(feedback, threshold), wet, feedback);
        }
    });
}

}  // namespace

AudioError EchoProcess(EchoLine* line, AudioObject* src, AudioObject* dst, float wet, float feedback, int tail,
                       float threshold, float seconds)
{
    return Process(line, src, dst, wet, feedback, tail, threshold, seconds, false);
}

AudioError EchoProcessReference(EchoLine* line, AudioObject* src, AudioObject* dst, float wet, float feedback,
                                int tail, float threshold, float seconds)
{
    return Process(line, src, dst, wet, feedback, tail, threshold, seconds, true);
}
