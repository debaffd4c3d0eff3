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

void AllPassChainRun(MultiTapLine* lines, const float* gains, float* damping, int32_t count, float k, float wet,
                     int32_t* buf, int32_t n, int32_t total)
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
