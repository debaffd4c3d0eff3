#include "engine/AllPassChain.h"

#include <algorithm>

#include "engine/EffectMath.h"
#include "engine/OnePoleLowpass.h"
#include "engine/VectorTrunc.h"

int32_t AllPassChainTick(MultiTapLine* lines, const float* gains, float* damping, int32_t count, int32_t x, float k)
{
    for (int32_t t = 0; t < count; ++t) {
        MultiTapLine& line = lines[t];
        const int32_t d = TruncToInt(OnePoleLowpass(static_cast<float>(line.samples[line.position]), &damping[t], k));
        const int32_t w = TruncToInt(x + d * gains[t]);
        line.samples[line.position] = w;
        if (++line.position >= line.length)
            line.position = 0;
        x = TruncToInt(d - w * gains[t]);
    }
    return x;
}

namespace {

// Samples of one block of the chain run: each line runs over the whole block
// before the next, keeping its state in registers.
const int32_t kChainBlock = 256;
// Lines at least this long run in groups (see RunBlockByGroups).
const int32_t kShortestGroupedLine = 32;

// One line over x[0 .. m), in place: the operations of AllPassChainTick for
// this line, sample after sample. A line's state depends only on its own
// inputs, so running the lines one after the other over a block gives the
// same numbers as running the chain sample by sample.
void AllPassLineRun(MultiTapLine& line, float gain, float* damping, float k, int32_t* x, int32_t m)
{
    int32_t* samples = line.samples;
    const int32_t length = line.length;
    int32_t position = line.position;
    float memory = *damping;
    for (int32_t i = 0; i < m; ++i) {
        const int32_t d = TruncToInt(OnePoleLowpass(static_cast<float>(samples[position]), &memory, k));
        const int32_t w = TruncToInt(x[i] + d * gain);
        samples[position] = w;
        if (++position >= length)
            position = 0;
        x[i] = TruncToInt(d - w * gain);
    }
    line.position = position;
    *damping = memory;
}

// Lines taken together in the damping pass below, at most.
const int32_t kLineGroup = 4;

// The damping low pass of G lines over the next m samples of each, which
// neither wraps (m <= length - position): y[g][i] is the filtered sample
// that line g reads at i. The filter's state depends only on the line's own
// samples, never on what the chain feeds in, so the G recursions run side by
// side, each with OnePoleLowpass's float operations in their order.
template <int G>
void DampRun(MultiTapLine* lines, float* damping, float k, int32_t m, int32_t at, float (*y)[kChainBlock])
{
    const int32_t* s[G];
    float memory[G];
    for (int g = 0; g < G; ++g) {
        s[g] = lines[g].samples + lines[g].position;
        memory[g] = damping[g];
    }
    const float keep = 1.0f - k;
    for (int32_t i = 0; i < m; ++i) {
        for (int g = 0; g < G; ++g) {
            memory[g] = keep * static_cast<float>(s[g][i]) + k * memory[g];
            y[g][at + i] = memory[g];
        }
    }
    for (int g = 0; g < G; ++g)
        damping[g] = memory[g];
}

// Lines' damping over m samples, split where any of the G lines wraps.
template <int G>
void DampLines(MultiTapLine* lines, float* damping, float k, int32_t m, float (*y)[kChainBlock])
{
    int32_t positions[G];
    for (int g = 0; g < G; ++g)
        positions[g] = lines[g].position;
    for (int32_t at = 0; at < m;) {
        int32_t run = m - at;
        for (int g = 0; g < G; ++g)
            run = std::min(run, lines[g].length - lines[g].position);
        DampRun<G>(lines, damping, k, run, at, y);
        at += run;
        for (int g = 0; g < G; ++g)
            if ((lines[g].position += run) >= lines[g].length)
                lines[g].position = 0;
    }
    for (int g = 0; g < G; ++g)
        lines[g].position = positions[g];  // the feeding pass moves them on
}

// One line's all-pass over x[0 .. m) from its damped samples y: the rest of
// AllPassChainTick's operations for the line, four samples at a time (m <=
// the line's length, so no sample written here is read again in the block).
void FeedLine(MultiTapLine& line, float gain, const float* y, int32_t* x, int32_t m)
{
    const __m128 g = _mm_set1_ps(gain);
    int32_t position = line.position;
    for (int32_t at = 0; at < m;) {
        const int32_t run = std::min(m - at, line.length - position);
        int32_t* samples = line.samples + position;
        int32_t i = 0;
        for (; i + 4 <= run; i += 4) {
            const __m128 d = _mm_cvtepi32_ps(TruncFloats(_mm_loadu_ps(y + at + i)));
            const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + at + i));
            const __m128i w = TruncFloats(_mm_add_ps(_mm_cvtepi32_ps(in), _mm_mul_ps(d, g)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), w);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(x + at + i),
                             TruncFloats(_mm_sub_ps(d, _mm_mul_ps(_mm_cvtepi32_ps(w), g))));
        }
        for (; i < run; ++i) {
            const int32_t d = TruncToInt(y[at + i]);
            const int32_t w = TruncToInt(x[at + i] + d * gain);
            samples[i] = w;
            x[at + i] = TruncToInt(d - w * gain);
        }
        at += run;
        position += run;
        if (position >= line.length)
            position = 0;
    }
    line.position = position;
}

// The chain over one block of m samples, no longer than any line: each
// group of lines is damped together, then fed one line after another.
void RunBlockByGroups(MultiTapLine* lines, const float* gains, float* damping, int32_t count, float k, int32_t* x,
                      int32_t m)
{
    float y[kLineGroup][kChainBlock];
    for (int32_t t = 0; t < count; t += kLineGroup) {
        const int32_t group = std::min(kLineGroup, count - t);
        switch (group) {
        case 4: DampLines<4>(lines + t, damping + t, k, m, y); break;
        case 3: DampLines<3>(lines + t, damping + t, k, m, y); break;
        case 2: DampLines<2>(lines + t, damping + t, k, m, y); break;
        default: DampLines<1>(lines + t, damping + t, k, m, y); break;
        }
        for (int32_t g = 0; g < group; ++g)
            FeedLine(lines[t + g], gains[t + g], y[g], x, m);
    }
}

}  // namespace

void AllPassChainRun(MultiTapLine* lines, const float* gains, float* damping, int32_t count, float k, float wet,
                     int32_t* buf, int32_t n, int32_t total)
{
    const float dry = 1.0f - wet;
    int32_t chain[kChainBlock];
    // Blocks no longer than the shortest line let its damping run ahead of
    // the feeding; lines much shorter than a block run line by line.
    int32_t block = kChainBlock;
    for (int32_t t = 0; t < count; ++t)
        block = std::min(block, lines[t].length);
    const bool grouped = block >= kShortestGroupedLine;
    if (!grouped)
        block = kChainBlock;
    for (int32_t start = 0; start < total; start += block) {
        const int32_t m = total - start < block ? total - start : block;
        for (int32_t i = 0; i < m; ++i)
            chain[i] = start + i < n ? buf[start + i] : 0;
        if (grouped) {
            RunBlockByGroups(lines, gains, damping, count, k, chain, m);
        } else {
            for (int32_t t = 0; t < count; ++t)
                AllPassLineRun(lines[t], gains[t], &damping[t], k, chain, m);
        }
        for (int32_t i = 0; i < m; ++i) {
            const int32_t s = start + i;
            if (s < n) {
                buf[s] = TruncToInt(chain[i] * wet + buf[s] * dry);
                continue;
            }
            // The tail rings on silence, faded out over its last 1000 samples.
            float y = chain[i] * wet;
            if (s > total - 1000)
                y = y * static_cast<float>(total - s) / 1000.0f;
            buf[s] = TruncToInt(y);
        }
    }
}

void AllPassChainRunReference(MultiTapLine* lines, const float* gains, float* damping, int32_t count, float k,
                              float wet, int32_t* buf, int32_t n, int32_t total)
{
    const float dry = 1.0f - wet;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = buf[i];
        buf[i] = TruncToInt(AllPassChainTick(lines, gains, damping, count, x, k) * wet + x * dry);
    }
    for (int32_t i = n; i < total; ++i) {
        float y = AllPassChainTick(lines, gains, damping, count, 0, k) * wet;
        if (i > total - 1000)
            y = y * static_cast<float>(total - i) / 1000.0f;
        buf[i] = TruncToInt(y);
    }
}

int32_t AllPassLongestLine(const MultiTapLine* lines, int32_t count)
{
    int32_t longest = count > 0 ? 0 : -1;
    for (int32_t i = 1; i < count; ++i)
        if (lines[i].length > lines[longest].length)
            longest = i;
    return longest;
}
