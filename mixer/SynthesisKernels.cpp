/*
 * Gives the reference mix its one compiled body, an unbounded stereo MixPairs.
 */
#include "mixer/SynthesisKernels.h"


void MixLinearStereoPlain(const SHORT* data, int64_t& pos, int64_t step, Gains& g, int pairs, LONG* acc) noexcept
{
    MixPairs<Read::Linear, true, false>(data, 0, pos, step, g, pairs, acc);
}

