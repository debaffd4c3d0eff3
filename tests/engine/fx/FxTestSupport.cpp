/*
 * Runs an effect callback over vectors of interleaved 32-bit samples and collects what it writes.
 * RunOnce wraps the input in one memory object, lets the callback fill a second one and copies
 * that out; RunInBlocks repeats this with new objects for each block, so anything an effect must
 * carry from block to block has to live in the callback.
 */
#include "FxTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace fxtest {

AudioFormat* MakeFormat(int channels, float rate)
{
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, rate, 4, 2, channels);
    return format;
}

AudioError RunOnce(const std::vector<int32_t>& input, int channels, const BlockProcess& process,
                   std::vector<int32_t>* output, float rate)
{
    AudioFormat* format = MakeFormat(channels, rate);
    std::vector<int32_t> in(input);
    // An incomplete last frame is dropped: 5 samples in 2 channels give 2 frames.
    const int frames = static_cast<int>(in.size()) / channels;
    AudioObject* src = AudioObjectFromBuffer(format, in.empty() ? nullptr : in.data(), frames);
    AudioObject* dst = AudioObjectNewMemory(format, nullptr, 0);
    const AudioError status = process(src, dst);
    const int32_t* written = AudioObjectGetBuffer(dst);
    // Unlike the frame count above, this length counts interleaved samples. Copy before dst is
    // closed, as the pointer comes from it.
    output->assign(written, written + AudioObjectGetLength(dst));
    AudioObjectClose(src);
    AudioObjectClose(dst);
    AudioFormatFree(format);
    return status;
}

std::vector<int32_t> RunInBlocks(const std::vector<int32_t>& input, int channels, int blockFrames,
                                 const BlockProcess& process, float rate)
{
    std::vector<int32_t> result;
    const size_t blockSamples = static_cast<size_t>(blockFrames) * channels;
    // blockFrames must be above 0, or start never advances. With 10 samples, 2 channels and 2
    // frames, the blocks are 0-4, 4-8 and 8-10.
    for (size_t start = 0; start < input.size(); start += blockSamples) {
        const size_t end = std::min(input.size(), start + blockSamples);
        std::vector<int32_t> block(input.begin() + start, input.begin() + end);
        std::vector<int32_t> out;
        // ASSERT_EQ cannot be used in a function that returns a value, so a failing block is
        // reported and its output still appended.
        EXPECT_EQ(0, RunOnce(block, channels, process, &out, rate)) << "block at " << start;
        result.insert(result.end(), out.begin(), out.end());
    }
    return result;
}

std::vector<int32_t> Noise(int samples, int peak16, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> value(-peak16, peak16);
    std::vector<int32_t> noise(static_cast<size_t>(samples));
    // The low 16 bits stay 0. A peak of up to 32767 fits, as 32767 * 65536 is below 2^31.
    for (int32_t& s : noise)
        s = value(generator) * 65536;
    return noise;
}

}  // namespace fxtest
