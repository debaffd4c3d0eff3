/*
 * Builds a set of delay lines sized for one source's rate and channels, then runs them over a
 * whole sample object as a reverb. Each line's length comes from its delay in seconds, while the
 * gains are given anew for each run and must number as many as the lines. The output length is
 * worked out first, from the longest line and its gain when a tail is wanted, and then the chain
 * runs over a working buffer of that length. The geometric variants only expand a first value and
 * a ratio into a list and call the plain ones.
 */
#include "engine/DelayBank.h"

#include <vector>

#include "engine/EffectBlock.h"
#include "engine/EffectTail.h"
#include "engine/OfflineBlock.h"
#include "engine/OnePoleLowpass.h"

namespace {

const int32_t kMaxLines = 64;

std::vector<float> Geometric(int32_t count, float first, float ratio)
{
    // A count of zero or less gives an empty list, whose data pointer may be null; the plain
    // methods accept that when there are no lines. A first value of 0.04 with ratio 0.5 gives
    // 0.04, 0.02, 0.01.
    std::vector<float> values(static_cast<size_t>(count > 0 ? count : 0));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = i == 0 ? first : ratio * values[i - 1];
    return values;
}

}  // namespace

DelayBank* DelayBankNew(AudioObject* src, int32_t count, const float* delays)
{
    EffectBlockShape shape;
    if (!EffectShapeOf(src, &shape) || count < 0 || count > kMaxLines || (count > 0 && !delays))
        return nullptr;
    DelayBank* bank = static_cast<DelayBank*>(AudioCalloc(1, sizeof(DelayBank)));
    if (!bank)
        return nullptr;
    // An empty bank still asks for one entry, so a null result can only mean that the allocation
    // failed.
    bank->lines = static_cast<MultiTapLine*>(AudioCalloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(MultiTapLine)));
    if (!bank->lines) {
        AudioFree(bank);
        return nullptr;
    }
    // Must be set before the loop, because DelayBankFree walks count entries when a line fails.
    // Lines not yet built then rely on AudioCalloc having cleared their pointers.
    bank->count = count;
    // Two channels share one line, so it needs twice the entries: 0.05 seconds at 44100 is 2205
    // samples, or 4410 for stereo.
    const int64_t copies = shape.channels == 2 ? 2 : 1;
    for (int32_t i = 0; i < count; ++i) {
        int64_t length = SecondsToSamples(shape.rate, delays[i]) * copies;
        if (length < copies)
            length = copies;  // a line holds at least one sample of each channel it carries
        MultiTapLine& line = bank->lines[i];
        // The limit of 268435456 entries keeps the length within int32_t for the cast below;
        // anything longer is treated like a failed allocation.
        line.samples = length <= 0x10000000 ? static_cast<int32_t*>(AudioCalloc(static_cast<size_t>(length), sizeof(int32_t)))
                                            : nullptr;
        if (!line.samples) {
            DelayBankFree(bank);
            return nullptr;
        }
        line.length = line.capacity = static_cast<int32_t>(length);
    }
    return bank;
}

DelayBank* DelayBankNewGeometric(AudioObject* src, int32_t count, float firstDelay, float ratio)
{
    // Checked before the list is built, so an oversized count never allocates one.
    if (count < 0 || count > kMaxLines)
        return nullptr;
    const std::vector<float> delays = Geometric(count, firstDelay, ratio);
    // The temporary list may go away afterwards, since DelayBankNew uses the delays only to
    // compute lengths.
    return DelayBankNew(src, count, delays.data());
}

void DelayBankFree(DelayBank* bank)
{
    if (!bank)
        return;
    // The sample buffers go first, as their pointers live in the array freed next.
    for (int32_t i = 0; i < bank->count; ++i)
        AudioFree(bank->lines[i].samples);
    AudioFree(bank->lines);
    AudioFree(bank);
}

int32_t DelayBankTailLength(AudioObject* src, DelayBank* bank, const float* gains, int tail, float threshold,
                            float seconds)
{
    EffectBlockShape shape;
    if (!EffectShapeOf(src, &shape))
        return 0;
    int64_t extra = 0;
    // Without a tail, a bank, gains or lines, nothing is added to the source length.
    if (tail && bank && gains && bank->count > 0) {
        const int32_t longest = AllPassLongestLine(bank->lines, bank->count);
        // The gain is the one at the longest line's index, so gains must be in the same order as
        // the lines.
        extra = AllPassTailExtra(bank->lines[longest].length, gains[longest], threshold);
    }
    return BoundedTailTotal(shape.length, shape.rate, seconds, extra);
}

int32_t DelayBankTailLengthGeometric(AudioObject* src, DelayBank* bank, float firstGain, float gainRatio, int tail,
                                     float threshold, float seconds)
{
    // A null bank gives no gains, and the call below then adds no tail.
    const std::vector<float> gains = Geometric(bank ? bank->count : 0, firstGain, gainRatio);
    return DelayBankTailLength(src, bank, gains.data(), tail, threshold, seconds);
}

AudioError DelayBankProcess(DelayBank* bank, AudioObject* src, AudioObject* dst, float wet, const float* gains,
                            int tail, float threshold, float seconds, float dampingFrequency)
{
    EffectBlockShape shape;
    if (!bank || !dst || (bank->count > 0 && !gains) || !EffectShapeOf(src, &shape))
        return AudioCallerError;
    // The same calculation that callers can make beforehand, so equal arguments give them the
    // length this run will use.
    const int32_t total = DelayBankTailLength(src, bank, gains, tail, threshold, seconds);
    // One filter memory per line, starting from silence on each call.
    std::vector<float> damping(static_cast<size_t>(bank->count), 0.0f);
    const float k = OnePoleCoefficient(dampingFrequency, shape.rate);
    // The lambda holds references to locals of this method, so it must not be kept and called
    // after the return.
    return OfflineRunWorking(src, dst, shape, total, [&](int32_t* buf) {
        AllPassChainRun(bank->lines, gains, damping.data(), bank->count, k, wet, buf, shape.length, total);
    });
}

AudioError DelayBankProcessGeometric(DelayBank* bank, AudioObject* src, AudioObject* dst, float wet, float firstGain,
                                     float gainRatio, int tail, float threshold, float seconds,
                                     float dampingFrequency)
{
    // The null test here only protects the count; DelayBankProcess then rejects the null bank with
    // AudioCallerError.
    const std::vector<float> gains = Geometric(bank ? bank->count : 0, firstGain, gainRatio);
    return DelayBankProcess(bank, src, dst, wet, gains.data(), tail, threshold, seconds, dampingFrequency);
}
