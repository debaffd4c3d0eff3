// The slot echo over blocks of any length: a tail that ends exactly at the
// end of a block, and a delay change that meets a block longer than the
// read-ahead window.
#include <gtest/gtest.h>

#include <vector>

#include "engine/EchoEffect.h"

namespace {

class EchoBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_format = AudioFormatNew();
        AudioFormatSet(m_format, 44100.0f, 2, AudioStyleSigned, 2);
    }
    void TearDown() override {
        EchoStateFree(m_state);
        AudioFormatFree(m_format);
    }

    // One call over `in` (interleaved stereo 16-bit); returns what was written.
    std::vector<short> Run(std::vector<short> in, float delay, int tail, float feedback = 0.5f,
                           float threshold = 0.25f) {
        const int frames = static_cast<int>(in.size() / 2);
        std::vector<short> out(in.size());
        AudioObject* src = AudioObjectFromBuffer(m_format, reinterpret_cast<int32_t*>(in.data()), frames);
        AudioObject* dst = AudioObjectNewMemory(m_format, reinterpret_cast<int32_t*>(out.data()), frames);
        EXPECT_EQ(EchoEffectProcess(&m_state, src, dst, 1.0f, feedback, tail, threshold, 1.0f, delay, 0.75f, nullptr),
                  0);
        AudioObjectClose(src);
        AudioObjectClose(dst);
        return out;
    }

    static std::vector<short> Ramp(int frames, int seed) {
        std::vector<short> s(2 * frames);
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<short>(((i + 1) * (97 + seed)) % 20000 - 10000);
        return s;
    }

    AudioFormat* m_format = nullptr;
    EchoState* m_state = nullptr;
};

// 32 frames of delay, feedback 0.5 and threshold 0.25 give 2 passes: a tail
// of 64 frames, one whole block. The tail is over when the block ends, so
// the next block with the tail flag starts a new one from what the lines
// hold, instead of playing silence.
TEST_F(EchoBlockTest, TailEndingOnABlockEndIsOver) {
    const float delay = 32.5f / 44100.0f;
    Run(Ramp(64, 1), delay, 0);
    const std::vector<short> first = Run(std::vector<short>(128, 0), delay, 1);
    ASSERT_NE(m_state, nullptr);
    EXPECT_EQ(m_state->tailLength, 64);
    EXPECT_EQ(m_state->tailActive, 0);
    const std::vector<short> second = Run(std::vector<short>(128, 0), delay, 1);
    EXPECT_NE(first, std::vector<short>(128, 0));
    EXPECT_NE(second, std::vector<short>(128, 0)) << "the second tail never started";
    EXPECT_EQ(m_state->tailActive, 0);
}

// A delay change in a block of 1000 frames sounds as the same audio in
// blocks of 256 frames whose first one carries the change: the join is
// smoothed once and nothing is allocated for the long block.
TEST_F(EchoBlockTest, LongBlockWithADelayChangeRunsAsReadAheadWindows) {
    const std::vector<short> warm = Ramp(300, 2);
    const std::vector<short> body = Ramp(1000, 3);
    Run(warm, 0.004f, 0);
    const std::vector<short> whole = Run(body, 0.002f, 0);

    EchoStateFree(m_state);
    m_state = nullptr;
    Run(warm, 0.004f, 0);
    std::vector<short> pieces;
    for (int first = 0; first < 1000; first += 256) {
        const int count = 1000 - first < 256 ? 1000 - first : 256;
        const std::vector<short> part(body.begin() + 2 * first, body.begin() + 2 * (first + count));
        const std::vector<short> out = Run(part, 0.002f, 0);
        pieces.insert(pieces.end(), out.begin(), out.end());
    }
    EXPECT_EQ(whole, pieces);
}

}  // namespace
