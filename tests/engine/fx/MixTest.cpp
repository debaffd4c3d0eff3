// Pointer lists and mixing of audio objects.
#include <gtest/gtest.h>

#include "FxTestSupport.h"
#include "engine/AudioMix.h"
#include "engine/PtrList.h"

namespace {

// Only the addresses of items matter, so the array needs no values. The third append takes the
// capacity from 2 to 4, the fourth fills it, and the insert at 0 makes it 8. The order is then
// items 4, 0, 1, 2, 3.
TEST(PtrList, GrowsByDoublingAndKeepsOrder)
{
    PtrList* list = PtrListNew();
    int items[6];
    EXPECT_EQ(2, list->capacity);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(0, PtrListAppend(list, &items[i]));
    EXPECT_EQ(4, list->capacity);
    ASSERT_EQ(0, PtrListAppend(list, &items[3]));
    ASSERT_EQ(0, PtrListInsertAt(list, &items[4], 0));
    EXPECT_EQ(8, list->capacity);
    EXPECT_EQ(5, PtrListCount(list));
    EXPECT_EQ(&items[4], PtrListGet(list, 0));
    EXPECT_EQ(&items[3], PtrListGet(list, 4));
    EXPECT_EQ(nullptr, PtrListGet(list, 5));
    EXPECT_EQ(nullptr, PtrListGet(list, -1));
    // With 5 items, 6 lies past the end even for an insert, while a remove already fails at 5.
    EXPECT_EQ(AudioCallerError, PtrListInsertAt(list, &items[5], 6));
    EXPECT_EQ(AudioCallerError, PtrListInsertAt(list, &items[5], -1));
    EXPECT_EQ(AudioCallerError, PtrListRemoveAt(list, 5));
    ASSERT_EQ(0, PtrListRemoveAt(list, 0));
    EXPECT_EQ(&items[0], PtrListGet(list, 0));
    EXPECT_EQ(AudioCallerError, PtrListAppend(nullptr, &items[0]));
    PtrListFree(list);
}

TEST(PtrList, ReplaceChangesEveryOccurrenceAndEqualComparesSlots)
{
    // All three are 0, so only their addresses tell them apart.
    int a = 0, b = 0, c = 0;
    PtrList* list = PtrListNew();
    PtrList* other = PtrListNew();
    for (int* item : {&a, &b, &a}) {
        PtrListAppend(list, item);
        // list becomes a, b, a and other c, b, c. They match after the replace only if both slots
        // holding a were changed.
        PtrListAppend(other, item == &a ? &c : item);
    }
    EXPECT_EQ(0, PtrListEqual(list, other));
    ASSERT_EQ(0, PtrListReplace(list, &a, &c));
    EXPECT_EQ(1, PtrListEqual(list, other));
    EXPECT_EQ(AudioCallerError, PtrListReplace(list, nullptr, &c));
    // These lists hold addresses of locals, so the items must not be freed with them, unlike the
    // allocated one below.
    PtrListFree(list);
    PtrListFree(other);
    PtrList* owning = PtrListNew();
    PtrListAppend(owning, AudioMalloc(16));
    PtrListFreeAll(owning);  // the sanitizer reports a leak if the item stays
}

// Mono inputs of one mix, together with the samples, objects, list and format behind them. The
// destructor body closes the objects first and frees the format last; data is destroyed after that
// body, so the samples outlive the objects that use them. A dst made with this format has to be
// closed before the Inputs goes out of scope.
struct Inputs {
    AudioFormat* format = fxtest::MakeFormat(1);
    std::vector<std::vector<int32_t>> data;
    PtrList* list = PtrListNew();
    ~Inputs()
    {
        for (int32_t k = 0; k < PtrListCount(list); ++k)
            AudioObjectClose(static_cast<AudioObject*>(PtrListGet(list, k)));
        PtrListFree(list);
        AudioFormatFree(format);
    }
    void Add(std::vector<int32_t> samples)
    {
        // When data grows, the inner vectors are moved and keep their heap buffers, so pointers
        // given to earlier objects stay valid.
        data.push_back(std::move(samples));
        PtrListAppend(list, AudioObjectFromBuffer(format, data.back().data(), static_cast<int>(data.back().size())));
    }
};

std::vector<int32_t> Contents(AudioObject* object)
{
    const int32_t* buffer = AudioObjectGetBuffer(object);
    return std::vector<int32_t>(buffer, buffer + AudioObjectGetLength(object));
}

// The peak is measured before clipping: two full-scale inputs at gain 1 give 2.0 although the
// output stops at 2147483647. Clipping is counted per output sample, so 4 and not 8. At gain -1
// the limit is -2147483647, symmetric to the positive one.
TEST(AudioObjectMix, FullScaleInputsClipAtGainOneAndFitAtGainHalf)
{
    const struct {
        float gain;
        int32_t sample;
        int clipped;
        float peak;
    } cases[] = {
        {1.0f, 2147483647, 4, 2.0f},
        {0.5f, 2147483647, 0, 1.0f},   // exactly full scale, never wrapped to 0x80000000
        {-1.0f, -2147483647, 4, 2.0f},
    };
    for (const auto& c : cases) {
        Inputs inputs;
        inputs.Add(std::vector<int32_t>(4, 2147483647));
        inputs.Add(std::vector<int32_t>(4, 2147483647));
        AudioObject* dst = AudioObjectNewMemory(inputs.format, nullptr, 0);
        float peak = 0.0f;
        // Starts at -1 so that the expected 0 of the second case must come from the call.
        int clipped = -1;
        ASSERT_EQ(0, AudioObjectMix(inputs.list, dst, c.gain, &peak, &clipped));
        EXPECT_EQ(std::vector<int32_t>(4, c.sample), Contents(dst)) << c.gain;
        EXPECT_EQ(c.clipped, clipped) << c.gain;
        EXPECT_FLOAT_EQ(c.peak, peak) << c.gain;
        AudioObjectClose(dst);
    }
}

TEST(AudioObjectMix, OutputIsAsLongAsTheLongestInput)
{
    Inputs inputs;
    inputs.Add({1 << 20, 1 << 20});
    inputs.Add({1 << 20, 1 << 20, 1 << 20});
    AudioObject* dst = AudioObjectNewMemory(inputs.format, nullptr, 0);
    // The peak and clip count are optional; null skips them.
    ASSERT_EQ(0, AudioObjectMix(inputs.list, dst, 1.0f, nullptr, nullptr));
    const std::vector<int32_t> out = Contents(dst);
    ASSERT_EQ(3u, out.size());
    // Sample 0 is the sum of both inputs, sample 2 comes from the longer one alone. The tolerance
    // leaves room for a rounding step.
    EXPECT_NEAR(2 << 20, out[0], 1);
    EXPECT_NEAR(1 << 20, out[2], 1);
    AudioObjectClose(dst);
}

TEST(AudioObjectMix, BadArgumentsAreRefusedBeforeWriting)
{
    Inputs inputs;
    inputs.Add({1, 2});
    AudioObject* dst = AudioObjectNewMemory(inputs.format, nullptr, 0);
    // A gain of 1.5 is out of range, whereas 1 and -1 are accepted above.
    EXPECT_EQ(AudioCallerError, AudioObjectMix(inputs.list, dst, 1.5f, nullptr, nullptr));
    EXPECT_EQ(AudioCallerError, AudioObjectMix(nullptr, dst, 1.0f, nullptr, nullptr));
    PtrList* empty = PtrListNew();
    EXPECT_EQ(AudioCallerError, AudioObjectMix(empty, dst, 1.0f, nullptr, nullptr));
    PtrListFree(empty);
    AudioFormat* stereo = fxtest::MakeFormat(2);
    AudioObject* other = AudioObjectNewMemory(stereo, nullptr, 0);
    // The inputs are mono, so a stereo destination is refused.
    EXPECT_EQ(AudioCallerError, AudioObjectMix(inputs.list, other, 1.0f, nullptr, nullptr));
    EXPECT_EQ(0, AudioObjectGetLength(other));
    EXPECT_EQ(0, AudioObjectGetLength(dst));
    AudioObjectClose(other);
    AudioFormatFree(stereo);
    AudioObjectClose(dst);
}

// The state starts as null, is set up by the first call and is passed to each later one. Its
// written field covers the latest call only: 100, 100, 50, 10 and 5 add up to the final 265
// samples.
TEST(AudioObjectMixBuf, MixesAsFarAsEveryInputReachesAndKeepsTheRest)
{
    MixBufState* state = nullptr;
    // dst outlives each Inputs below, so it needs a format of its own.
    AudioFormat* format = fxtest::MakeFormat(1);
    AudioObject* dst = AudioObjectNewMemory(format, nullptr, 0);
    {
        Inputs first;
        first.Add(std::vector<int32_t>(100, 1 << 24));
        std::vector<int32_t> longer(150, 0);
        for (int i = 0; i < 150; ++i)
            longer[i] = i << 16;
        first.Add(longer);
        ASSERT_EQ(0, AudioObjectMixBuf(first.list, dst, 1.0f, nullptr, nullptr, &state, 0));
        EXPECT_EQ(100, state->written);
        // There is a slot for each input, even for the first, which has nothing left. The second
        // keeps 150 - 100 = 50 samples.
        ASSERT_EQ(2, PtrListCount(state->tails));
        EXPECT_EQ(50, AudioObjectGetLength(static_cast<AudioObject*>(PtrListGet(state->tails, 1))));
    }
    {
        // The buffers of first are gone by now, so the tail has to be a copy. The second input now
        // reaches 50 + 100 = 150 samples and the first 100, so 100 are written and 50 zeros are
        // kept.
        Inputs second;
        second.Add(std::vector<int32_t>(100, 0));
        second.Add(std::vector<int32_t>(100, 0));
        ASSERT_EQ(0, AudioObjectMixBuf(second.list, dst, 1.0f, nullptr, nullptr, &state, 0));
        EXPECT_EQ(100, state->written);
    }
    std::vector<int32_t> out = Contents(dst);
    ASSERT_EQ(200u, out.size());
    // The ramp holds i << 16, so sample 99 adds 99 << 16 to the constant input.
    EXPECT_NEAR((1 << 24) + (99 << 16), out[99], 1);
    EXPECT_NEAR(100 << 16, out[100], 1);  // the kept tail comes first
    EXPECT_NEAR(149 << 16, out[149], 1);
    // The tail of 50 ends at 149; from here on the new zeros follow.
    EXPECT_EQ(0, out[150]);

    // The flush writes what is still kept (50 samples of the second input).
    ASSERT_EQ(0, AudioObjectMixBuf(nullptr, dst, 1.0f, nullptr, nullptr, &state, 1));
    EXPECT_EQ(50, state->written);
    EXPECT_EQ(250, AudioObjectGetLength(dst));
    // A null list is accepted only together with the flush.
    EXPECT_EQ(AudioCallerError, AudioObjectMixBuf(nullptr, dst, 1.0f, nullptr, nullptr, &state, 0));

    // Nothing is kept now: the next stream may have another number of inputs.
    {
        Inputs third;
        third.Add(std::vector<int32_t>(10, 3 << 16));
        third.Add(std::vector<int32_t>(10, 4 << 16));
        third.Add(std::vector<int32_t>(10, 5 << 16));
        ASSERT_EQ(0, AudioObjectMixBuf(third.list, dst, 1.0f, nullptr, nullptr, &state, 0));
        EXPECT_EQ(10, state->written);
        // Inputs of equal length leave no tails, which lets the next call pass one input instead
        // of three.
        EXPECT_EQ(0, PtrListCount(state->tails));
    }
    {
        Inputs fourth;
        fourth.Add(std::vector<int32_t>(5, 7 << 16));
        // A flush can also come with a list: the 5 new samples are written in the same call.
        ASSERT_EQ(0, AudioObjectMixBuf(fourth.list, dst, 1.0f, nullptr, nullptr, &state, 1));
        EXPECT_EQ(5, state->written);
    }
    out = Contents(dst);
    ASSERT_EQ(265u, out.size());
    // Sample 250 is the first of the three-input mix, 3 + 4 + 5 = 12, and 264 is the last one of
    // the single input.
    EXPECT_NEAR(12 << 16, out[250], 1);
    EXPECT_NEAR(7 << 16, out[264], 1);
    MixBufStateFree(state);
    AudioObjectClose(dst);
    AudioFormatFree(format);
}

}  // namespace
