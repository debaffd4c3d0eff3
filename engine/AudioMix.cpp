/*
 * Sums audio objects of one format as floats, applies a gain, clips, and writes the result to a
 * destination as 32-bit samples. The one-shot mix runs to the end of the longest input; the
 * incremental mix stops where the shortest input ends and keeps the surplus of the others as tails
 * in the state. Tails and inputs are matched by list index, so a stream must keep its place in the
 * list from call to call. Each pass collects its output first and writes it in one go, so a failed
 * read leaves no samples of that pass in the destination.
 */
#include "engine/AudioMix.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// This is 2^31 - 1, so the scale is symmetric: an input of -2147483648 rounds to -1.0f and comes
// out as -2147483647.
const double kFullScale = 2147483647.0;

// Sums of one mixing pass: gain, clipping at full scale, peak and count.
class MixSum {
public:
    explicit MixSum(float gain) : gain_(gain) {}

    int32_t Convert(float sum)
    {
        if (gain_ != 1.0f)
            sum *= gain_;
        // The peak is taken after the gain but before clipping, so it can exceed 1. Two samples of
        // 0.75 at gain 1 sum to 1.5: the peak becomes 1.5, one clipped sample is counted and
        // 2147483647 is returned.
        if (std::fabs(sum) > peak_)
            peak_ = std::fabs(sum);
        if (sum > 1.0f) {
            ++clipped_;
            return 2147483647;
        }
        if (sum < -1.0f) {
            ++clipped_;
            return -2147483647;
        }
        // In double: a sum of exactly 1.0 becomes 0x7FFFFFFF, not 2^31.
        return static_cast<int32_t>(sum * kFullScale);
    }

    void Report(float* peak, int* clipped) const
    {
        if (peak)
            *peak = peak_;
        if (clipped)
            *clipped = clipped_;
    }

private:
    float gain_;
    float peak_ = 0.0f;
    // Counts output samples, not frames: a stereo frame that clips on both channels adds 2.
    int clipped_ = 0;
};

float Scaled(int32_t sample)
{
    // Relies on left-aligned samples: a 16-bit 0x4000 arrives as 1073741824 and becomes about 0.5,
    // whatever the original sample size.
    return static_cast<float>(sample / kFullScale);
}

bool GainInRange(float gain)
{
    // A negative gain inverts the signal. NaN fails both comparisons and is refused.
    return gain >= -1.0f && gain <= 1.0f;
}

AudioError SameFormats(PtrList* inputs, AudioObject* dst)
{
    for (int32_t k = 0; k < PtrListCount(inputs); ++k) {
        AudioObject* input = static_cast<AudioObject*>(PtrListGet(inputs, k));
        if (!input || !AudioObjectSameFormat(input, dst))
            return AudioCallerError;
    }
    return AudioOk;
}

// Reads the next sample of an object; End of file counts as silence.
AudioError AddNext(AudioObject* object, float* sum)
{
    int32_t sample = 0;
    const AudioError status = AudioObjectReadOne(object, &sample);
    if (status == AudioOk)
        *sum += Scaled(sample);
    // At the end of the input the sum is left as it was; other failures are passed on and stop the
    // pass.
    return status == AudioEndOfFile ? AudioOk : status;
}

AudioError WriteAll(AudioObject* dst, const std::vector<int32_t>& samples)
{
    int written = 0;
    // With nothing mixed the destination is not touched and the call succeeds.
    if (samples.empty())
        return AudioOk;
    return AudioObjectWrite(dst, samples.data(), static_cast<int>(samples.size()), &written);
}

int32_t Remaining(const AudioObject* object)
{
    const int32_t rest = AudioObjectGetLength(object) - object->position;
    // A position beyond the length counts as nothing left, so callers can add and compare these
    // values without meeting a negative one.
    return rest > 0 ? rest : 0;
}

// Copies the unread samples of from into the growing memory object to.
AudioError KeepRest(AudioObject* from, AudioObject* to)
{
    AudioError status = AudioOk;
    // The count is taken once, before reading moves the position that Remaining depends on.
    for (int32_t i = Remaining(from); i > 0 && status == AudioOk; --i) {
        int32_t sample = 0;
        status = AudioObjectReadOne(from, &sample);
        if (status == AudioOk)
            status = AudioObjectWriteOne(to, &sample);
    }
    return status;
}

void CloseTails(PtrList* tails)
{
    for (int32_t k = 0; k < PtrListCount(tails); ++k)
        AudioObjectClose(static_cast<AudioObject*>(PtrListGet(tails, k)));
    PtrListFree(tails);
}

// Once every kept sample has been mixed the tails go: the next call may
// bring any number of inputs.
void DropTails(MixBufState* state)
{
    // Runs from the last index down, so a removal does not shift the entries still to be visited.
    // The emptied list itself stays in the state.
    for (int32_t k = PtrListCount(state->tails) - 1; k >= 0; --k) {
        AudioObjectClose(static_cast<AudioObject*>(PtrListGet(state->tails, k)));
        PtrListRemoveAt(state->tails, k);
    }
}

// After a pass: every input's unmixed samples (the rest of its old tail, then
// the rest of the input) become its new tail, so nothing is dropped.
AudioError KeepTails(MixBufState* state, PtrList* inputs)
{
    // The new tails are filled completely before the old ones are closed, because the old ones are
    // read as a source below.
    PtrList* tails = PtrListNew();
    if (!tails)
        return AudioOutOfMemory;
    // The last input can stand for all of them, since SameFormats has already passed.
    const AudioFormat* format = AudioObjectGetFormat(static_cast<AudioObject*>(PtrListGet(inputs, PtrListCount(inputs) - 1)));
    AudioError status = AudioOk;
    for (int32_t k = 0; k < PtrListCount(inputs) && status == AudioOk; ++k) {
        // A null buffer with 0 frames gives an object that owns a buffer of 1024 samples to begin
        // with.
        AudioObject* tail = AudioObjectNewMemory(format, nullptr, 0);
        if (!tail || PtrListAppend(tails, tail) != AudioOk) {
            AudioObjectClose(tail);
            status = AudioOutOfMemory;
            break;
        }
        AudioError read = AudioOk;
        // Old samples go first, as they precede the new piece in the stream. Before any tails have
        // been kept, this pointer is null and the input alone is copied.
        if (AudioObject* old = static_cast<AudioObject*>(PtrListGet(state->tails, k)))
            read = KeepRest(old, tail);
        if (read == AudioOk)
            read = KeepRest(static_cast<AudioObject*>(PtrListGet(inputs, k)), tail);
        if (read != AudioOk)
            std::printf("AudioObjectMixBuf(): got err = %d\n", read);
        // The tail is read back from its start on the next call: turn the
        // filled memory object into a readable one.
        tail->type = AudioMemoryRead;
        // Left at the end of the written samples, the position would make Remaining return 0 and
        // the tail would look used up.
        tail->position = 0;
    }
    CloseTails(state->tails);
    state->tails = tails;
    return status;
}

bool AnyRest(MixBufState* state, PtrList* inputs)
{
    for (int32_t k = 0; k < PtrListCount(inputs); ++k) {
        if (Remaining(static_cast<AudioObject*>(PtrListGet(inputs, k))) > 0)
            return true;
        if (AudioObject* tail = static_cast<AudioObject*>(PtrListGet(state->tails, k)))
            if (Remaining(tail) > 0)
                return true;
    }
    return false;
}

AudioError MixPieces(PtrList* inputs, AudioObject* dst, MixSum& mix, MixBufState* state)
{
    AudioError status = SameFormats(inputs, dst);
    if (status != AudioOk)
        return status;
    const int32_t count = PtrListCount(inputs);
    // -1 marks that no input has been looked at. The caller has refused an empty list, so the loop
    // leaves a count of 0 or more.
    int32_t mixed = -1;
    for (int32_t k = 0; k < count; ++k) {
        AudioObject* tail = static_cast<AudioObject*>(PtrListGet(state->tails, k));
        // Say one stream has a tail of 20 and a new piece of 100, the other an empty tail and a
        // piece of 90. Then 120 and 90 are available and 90 are mixed; the first stream gives its
        // 20 kept samples and 70 new ones, and the other 30 become its new tail.
        const int32_t available = Remaining(static_cast<AudioObject*>(PtrListGet(inputs, k))) + (tail ? Remaining(tail) : 0);
        if (mixed < 0 || available < mixed)
            mixed = available;
    }
    std::vector<int32_t> out(static_cast<size_t>(mixed));
    for (int32_t i = 0; i < mixed; ++i) {
        float sum = 0.0f;
        for (int32_t k = 0; k < count && status == AudioOk; ++k) {
            AudioObject* tail = static_cast<AudioObject*>(PtrListGet(state->tails, k));
            AudioObject* from = tail && Remaining(tail) > 0 ? tail : static_cast<AudioObject*>(PtrListGet(inputs, k));
            status = AddNext(from, &sum);
        }
        if (status != AudioOk)
            return status;
        out[static_cast<size_t>(i)] = mix.Convert(sum);
    }
    status = WriteAll(dst, out);
    if (status != AudioOk)
        return status;
    state->written = mixed;
    if (AnyRest(state, inputs))
        return KeepTails(state, inputs);
    DropTails(state);
    return AudioOk;
}

AudioError FlushTails(AudioObject* dst, MixSum& mix, MixBufState* state)
{
    int32_t longest = 0;
    for (int32_t k = 0; k < PtrListCount(state->tails); ++k) {
        AudioObject* tail = static_cast<AudioObject*>(PtrListGet(state->tails, k));
        // A flush runs to the longest tail, unlike MixPieces, which stops at the shortest stream.
        // Tails that end earlier add silence.
        if (tail && Remaining(tail) > longest)
            longest = Remaining(tail);
    }
    std::vector<int32_t> out(static_cast<size_t>(longest));
    for (int32_t i = 0; i < longest; ++i) {
        float sum = 0.0f;
        for (int32_t k = 0; k < PtrListCount(state->tails); ++k) {
            AudioObject* tail = static_cast<AudioObject*>(PtrListGet(state->tails, k));
            if (tail && Remaining(tail) > 0) {
                const AudioError status = AddNext(tail, &sum);
                if (status != AudioOk)
                    return status;
            }
        }
        out[static_cast<size_t>(i)] = mix.Convert(sum);
    }
    const AudioError status = WriteAll(dst, out);
    if (status == AudioOk) {
        state->written = longest;
        DropTails(state);
    }
    return status;
}

}  // namespace

AudioError AudioObjectMix(PtrList* inputs, AudioObject* dst, float gain, float* peak, int* clipped)
{
    if (!inputs || !dst || PtrListCount(inputs) == 0 || !GainInRange(gain))
        return AudioCallerError;
    AudioError status = SameFormats(inputs, dst);
    if (status != AudioOk)
        return status;
    int32_t length = 0;
    for (int32_t k = 0; k < PtrListCount(inputs); ++k) {
        // Lengths count the samples of all channels, so frames stay aligned across inputs of the
        // same format.
        const int32_t l = AudioObjectGetLength(static_cast<AudioObject*>(PtrListGet(inputs, k)));
        if (l > length)
            length = l;
    }
    std::vector<int32_t> out;
    try {
        out.assign(static_cast<size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        return AudioOutOfMemory;
    }
    MixSum mix(gain);
    for (int32_t i = 0; i < length; ++i) {
        float sum = 0.0f;
        for (int32_t k = 0; k < PtrListCount(inputs); ++k) {
            AudioObject* input = static_cast<AudioObject*>(PtrListGet(inputs, k));
            // Inputs of 6 and 4 samples give 6 output samples, the last two from the first input
            // alone.
            if (i < AudioObjectGetLength(input)) {
                status = AddNext(input, &sum);
                if (status != AudioOk)
                    return status;
            }
        }
        out[static_cast<size_t>(i)] = mix.Convert(sum);
    }
    // Reported before writing, so the peak and the clipped count are set even when the write
    // fails.
    mix.Report(peak, clipped);
    status = WriteAll(dst, out);
    AudioObjectFinishWrite(dst);
    return status;
}

AudioError AudioObjectMixBuf(PtrList* inputs, AudioObject* dst, float gain, float* peak, int* clipped,
                             MixBufState** state, int finish)
{
    // Either there is at least one input, or there is no list at all and the call is a finishing
    // flush.
    if (inputs ? PtrListCount(inputs) == 0 : finish != 1)
        return AudioCallerError;
    if (!dst || !state || !GainInRange(gain))
        return AudioCallerError;
    // A flush as the very first call also creates a state; it has no tails, so no samples are
    // written.
    if (!*state) {
        MixBufState* created = static_cast<MixBufState*>(AudioCalloc(1, sizeof(MixBufState)));
        if (created)
            created->tails = PtrListNew();
        if (!created || !created->tails) {
            AudioFree(created);
            return AudioOutOfMemory;
        }
        created->gain = gain;
        *state = created;
    }
    MixBufState* s = *state;
    // Cleared first, so that a call that fails while mixing does not show the count of the call
    // before.
    s->written = 0;
    // Tails belong to inputs by index, so while some are kept the number of inputs must not
    // change.
    if (inputs && PtrListCount(s->tails) > 0 && PtrListCount(s->tails) != PtrListCount(inputs))
        return AudioCallerError;

    // A new sum for each call: the gain, peak and clipped count apply to this piece alone, not to
    // the whole stream.
    MixSum mix(gain);
    const AudioError status = inputs ? MixPieces(inputs, dst, mix, s) : FlushTails(dst, mix, s);
    mix.Report(peak, clipped);
    if (finish == 1)
        AudioObjectFinishWrite(dst);
    return status;
}

void MixBufStateFree(MixBufState* state)
{
    if (!state)
        return;
    // The list exists in every state handed out, because AudioObjectMixBuf gives up the state when
    // the list cannot be made.
    CloseTails(state->tails);
    AudioFree(state);
}
