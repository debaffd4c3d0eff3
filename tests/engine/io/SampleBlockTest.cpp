// The block sample conversions agree with the per-sample ones on every form
// and byte order.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/AudioFormat.h"
#include "engine/SampleCodec.h"

namespace {

struct Form {
    int size;
    int style;
};

// Every form the codec knows, plus sizes and styles it does not, which must
// still come out as the per-sample functions have them.
const Form kForms[] = {
    {1, AudioStyleUnsigned}, {1, AudioStyleSigned}, {1, AudioStyleULaw},     {1, AudioStyleALaw},
    {1, AudioStyleUnset},    {2, AudioStyleUnsigned}, {2, AudioStyleSigned}, {2, AudioStyleUnset},
    {3, AudioStyleUnsigned}, {3, AudioStyleSigned},  {4, AudioStyleSigned},  {4, AudioStyleUnsigned},
};

// Bytes with every value in every position, then random ones.
std::vector<unsigned char> TestBytes(int size, int count) {
    std::vector<unsigned char> bytes(static_cast<size_t>(size) * count);
    std::mt19937 random(size * 7919);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = i < 256u * size ? static_cast<unsigned char>(i / size) : static_cast<unsigned char>(random());
    }
    return bytes;
}

// Full-scale edges, the u-law/A-law rounding points, and random samples.
std::vector<int32_t> TestSamples(int count) {
    std::vector<int32_t> samples = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX, INT32_MAX - 0x7FFF,
                                    0x7FF70000, 0x7FF80000, -0x80000, 0x7FFF, -0x8000};
    std::mt19937 random(12345);
    while (static_cast<int>(samples.size()) < count) samples.push_back(static_cast<int32_t>(random()));
    return samples;
}

TEST(SampleBlockTest, DecodeMatchesPerSampleForEveryFormOrderAndShift) {
    const int count = 1000;  // odd lengths and tails are covered by the offsets below
    for (const Form& form : kForms) {
        const std::vector<unsigned char> bytes = TestBytes(form.size, count);
        for (bool swap : {false, true}) {
            for (int shift : {0, RightAlignShift(form.size, form.style)}) {
                for (int offset : {0, 1, 3}) {
                    const int n = count - offset * 7;
                    std::vector<int32_t> block(n, 0x5A5A5A5A);
                    DecodeSamples(bytes.data() + offset * form.size, block.data(), n, form.size, form.style, swap,
                                  shift);
                    for (int i = 0; i < n; ++i) {
                        const unsigned char* p = bytes.data() + (offset + i) * form.size;
                        ASSERT_EQ(block[i], DecodeSample(p, form.size, form.style, swap) >> shift)
                            << "size " << form.size << " style " << form.style << " swap " << swap << " shift "
                            << shift << " sample " << i;
                    }
                }
            }
        }
    }
}

TEST(SampleBlockTest, EncodeMatchesPerSampleForEveryFormAndOrder) {
    const int count = 1000;
    const std::vector<int32_t> samples = TestSamples(count);
    for (const Form& form : kForms) {
        for (bool swap : {false, true}) {
            for (int offset : {0, 5}) {
                const int n = count - offset;
                // One guard byte past the end shows a loop that writes too far.
                std::vector<unsigned char> block(static_cast<size_t>(n) * form.size + 1, 0xA5);
                std::vector<unsigned char> single(block.size(), 0xA5);
                EncodeSamples(samples.data() + offset, block.data(), n, form.size, form.style, swap);
                for (int i = 0; i < n; ++i) {
                    EncodeSample(samples[offset + i], single.data() + i * form.size, form.size, form.style, swap);
                }
                ASSERT_EQ(block, single) << "size " << form.size << " style " << form.style << " swap " << swap;
            }
        }
    }
}

TEST(SampleBlockTest, EmptyBlocksTouchNothing) {
    int32_t sample = 7;
    unsigned char byte = 9;
    DecodeSamples(&byte, &sample, 0, 2, AudioStyleSigned, false, 0);
    EncodeSamples(&sample, &byte, 0, 2, AudioStyleSigned, true);
    EXPECT_EQ(sample, 7);
    EXPECT_EQ(byte, 9);
}

}  // namespace
