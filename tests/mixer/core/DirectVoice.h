#pragma once
// An independent, frame-by-frame computation of what one voice with constant
// gains contributes to a block: the reference the synthesis loops and the
// golden renders are checked against.
#include <vector>

#include "MixerTestSupport.h"

namespace mixertest {

// Stereo contributions (left, right per frame) of one voice over `frames`
// frames at 44,100 Hz. The position of frame n is start + n x step; loops
// wrap and one-shots end only at the end of each 16-frame sub-block; samples
// outside [0, end) read as silence.
inline std::vector<LONG> DirectVoice(const std::vector<SHORT>& data, const MixerPlayDescriptor& d,
                                     int frames, bool interpolate, LONG gainLeft, LONG gainRight)
{
    std::vector<LONG> out(2 * frames, 0);
    auto at = [&](int64_t i) -> LONG { return i >= 0 && i < d.end ? data[i] : 0; };
    const int64_t step = int64_t(d.pitchStep) << 16;
    int64_t pos = int64_t(d.start) << 32;
    const bool oneShot = (d.loopMode & 0xFFFF) == MIXER_LOOP_NONE;
    const int64_t loopLength = d.loopEnd - d.loopStart;
    const int64_t wrapAt = oneShot ? d.end : d.loopEnd;
    for (int n = 0; n < frames; ++n) {
        const int64_t i = pos >> 32;
        const DWORD fraction = static_cast<DWORD>(pos);
        for (int side = 0; side < 2; ++side) {
            const LONG gain = side == 0 ? gainLeft : gainRight;
            out[2 * n + side] = interpolate ? LinearContribution(at(i), at(i + 1), fraction, gain)
                                            : PlainContribution(at(i), gain);
        }
        pos += step;
        if ((n + 1) % 16 == 0 && (pos >> 32) >= wrapAt) {
            if (oneShot)
                break;
            while ((pos >> 32) >= wrapAt && loopLength > 0)
                pos -= loopLength << 32;
        }
    }
    return out;
}

inline std::vector<SHORT> SaturatedSum(const std::vector<std::vector<LONG>>& voices)
{
    std::vector<SHORT> out(voices.at(0).size());
    for (size_t i = 0; i < out.size(); ++i) {
        int64_t sum = 0;
        for (const auto& v : voices)
            sum += v[i];
        out[i] = static_cast<SHORT>(sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum));
    }
    return out;
}

}  // namespace mixertest
