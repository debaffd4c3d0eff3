// The vectorised interpolating mix against its plain reference, sample by
// sample: random samples, positions, steps (slow to very fast, with every
// kind of fraction), steady and gliding gains, and full-scale extremes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mixer/SynthesisKernels.h"

namespace {

struct MixResult {
    std::vector<LONG> acc;
    int64_t pos;
    Gains gains;
};

template <typename Mix>
MixResult Mixed(Mix mix, const std::vector<SHORT>& data, int64_t pos, int64_t step, Gains gains, int pairs,
          const std::vector<LONG>& acc)
{
    MixResult r{acc, pos, gains};
    mix(data.data(), r.pos, step, r.gains, pairs, r.acc.data());
    return r;
}

TEST(SynthesisKernels, VectorisedMixEqualsThePlainReference)
{
    std::mt19937 random(20261217);
    std::vector<SHORT> data(1 << 16);
    for (SHORT& s : data)
        s = static_cast<SHORT>(random());
    data[100] = data[101] = -32768;  // extremes where a run lands on them
    data[102] = data[103] = 32767;
    auto gain = [&] { return static_cast<LONG>(random() % 32768); };
    for (int trial = 0; trial < 4000; ++trial) {
        const int pairs = trial % 3 == 0 ? 4 : 8;  // 22,050 and 44,100 Hz sub-blocks
        const int64_t step = trial % 7 == 0 ? (int64_t(1) << 32) : static_cast<int64_t>(random() % (int64_t(5) << 32));
        const int64_t start = trial % 11 == 0 ? (int64_t(100) << 32) | random()
                                              : (int64_t(random() % 30000) << 32) | random();
        Gains gains{gain(), gain(), 0, 0, 0, 0};
        if (trial % 2) {  // a glide toward new targets, falling or rising
            gains.leftTarget = gain();
            gains.rightTarget = gain();
            gains.leftDelta = (gains.leftTarget - gains.left) >> 3;
            gains.rightDelta = (gains.rightTarget - gains.right) >> 3;
        } else {
            gains.leftTarget = gains.left;
            gains.rightTarget = gains.right;
        }
        std::vector<LONG> acc(4 * pairs);
        for (LONG& a : acc)
            a = static_cast<LONG>(random() % 200000) - 100000;
        const MixResult plain = Mixed(MixLinearStereoPlain, data, start, step, gains, pairs, acc);
        const MixResult vector = Mixed(MixLinearStereo, data, start, step, gains, pairs, acc);
        ASSERT_EQ(vector.acc, plain.acc) << "trial " << trial;
        ASSERT_EQ(vector.pos, plain.pos) << "trial " << trial;
        ASSERT_EQ(vector.gains.left, plain.gains.left) << "trial " << trial;
        ASSERT_EQ(vector.gains.right, plain.gains.right) << "trial " << trial;
    }
}

}  // namespace
