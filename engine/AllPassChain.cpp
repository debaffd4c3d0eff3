#include "engine/AllPassChain.h"

#include "engine/EffectMath.h"
#include "engine/OnePoleLowpass.h"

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

}  // namespace

void AllPassChainRun(MultiTapLine* lines, const float* gains, float* damping, int32_t count, float k, float wet,
                     int32_t* buf, int32_t n, int32_t total)
{
    const float dry = 1.0f - wet;
    int32_t chain[kChainBlock];
    for (int32_t start = 0; start < total; start += kChainBlock) {
        const int32_t m = total - start < kChainBlock ? total - start : kChainBlock;
        for (int32_t i = 0; i < m; ++i)
            chain[i] = start + i < n ? buf[start + i] : 0;
        for (int32_t t = 0; t < count; ++t)
            AllPassLineRun(lines[t], gains[t], &damping[t], k, chain, m);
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
