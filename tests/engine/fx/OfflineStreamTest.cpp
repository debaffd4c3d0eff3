// The offline filter and modulated delay read a long source block by block
// twice where the limiter has nothing to do: their output must be the
// whole-buffer pass's for every shape of source, and for sources whose
// second reading could differ from the first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/AudioObject.h"
#include "engine/AudioPosition.h"
#include "engine/FilterSection.h"
#include "engine/Lfo.h"
#include "engine/OfflineFilters.h"
#include "engine/OfflineModDelay.h"
#include "tests/engine/fx/FxTestSupport.h"
#include "tests/support/TestPaths.h"
#include "util/LevelMath.h"

namespace {

// Left-aligned 32-bit samples: a slow sweep at a quarter of full scale
// under a little noise, so that neither effect reaches the ceiling.
std::vector<int32_t> QuietSignal(int samples, unsigned seed)
{
    std::vector<int32_t> v(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double tone = 2.0e6 * std::sin(6.283185307 * (80.0 + 0.02 * i) * i / 44100.0);
        v[static_cast<size_t>(i)] = fxtest::FromWorking(static_cast<int32_t>(tone) + static_cast<int32_t>(seed >> 22));
    }
    return v;
}

// The whole-buffer low pass at 1 kHz of samples as a source gives them.
std::vector<int32_t> WholeLowPass(std::vector<int32_t> samples, int channels)
{
    std::vector<FilterSection> sections(static_cast<size_t>(channels), FilterSection{FilterLowPass, 0, 0, 0, 0, 0});
    for (FilterSection& s : sections) FilterSectionDesign(1000.0f / 44100.0f, 1.0f, 1.0f, &s);
    for (int32_t& x : samples) x = fxtest::ToWorking(x);
    FilterSectionRunX87Channels(sections.data(), channels, samples.data(), static_cast<int32_t>(samples.size()) / channels);
    SoftLimitParams limit = {1.0f, 0, 0x7FFFFF, 0, 0};
    SoftLimit(&limit, samples.data(), static_cast<int>(samples.size()));
    for (int32_t& x : samples) x = fxtest::FromWorking(x);
    return samples;
}

// Streamed above one block, however short the source.
AudioError LowPass(AudioObject* src, AudioObject* dst)
{
    return TwoPoleFilterProcessHoldingUpTo(src, dst, FilterLowPass, 1000.0f, 1.0f, 1.0f, 0);
}

AudioError LowPassReference(AudioObject* src, AudioObject* dst)
{
    return TwoPoleFilterProcessReference(src, dst, FilterLowPass, 1000.0f, 1.0f, 1.0f);
}

// The flange's output and the line it leaves (samples, then position).
struct Flanged {
    AudioError status;
    std::vector<int32_t> output, line;
};

// A memory sink of 32-bit samples for the source's channels.
AudioObject* MemorySink(AudioObject* src)
{
    AudioFormat* format = fxtest::MakeFormat(AudioObjectGetChannels(src) > 0 ? AudioObjectGetChannels(src) : 1);
    AudioObject* dst = AudioObjectNewMemory(format, nullptr, 0);
    AudioFormatFree(format);
    return dst;
}

// A flange over src, the fast form or the whole-buffer reference.
Flanged Flange(AudioObject* src, bool reference, int shape = LfoSine)
{
    Flanged result;
    AudioObject* dst = MemorySink(src);
    DelayBuffer* line = DelayBufferNew(src, 0.5f, 0.0012f);
    float phase = 0.25f;
    LfoSeedRandom(3);
    result.status = reference ? ModulatedDelayProcessReference(line, src, dst, 2, 0.33f, 0.5f, 0.0012f, 0.0f, 0.5f,
                                                               &phase, shape)
                              : FlangerProcess(line, src, dst, 0.33f, 0.5f, 0.0012f, 0.5f, &phase, shape, 0);
    const int32_t* written = AudioObjectGetBuffer(dst);
    result.output.assign(written, written + AudioObjectGetLength(dst));
    if (line) {
        result.line.assign(line->samples, line->samples + line->length);
        result.line.push_back(line->position);
    }
    result.line.push_back(static_cast<int32_t>(phase * 1e6f));
    DelayBufferFree(line);
    AudioObjectClose(dst);
    return result;
}

AudioObject* MemorySource(std::vector<int32_t>* samples, int channels)
{
    AudioFormat* format = fxtest::MakeFormat(channels);
    AudioObject* src = AudioObjectFromBuffer(format, samples->empty() ? nullptr : samples->data(),
                                             static_cast<int>(samples->size()) / channels);
    AudioFormatFree(format);
    return src;
}

// Mono, stereo and three channels; around one, two and three blocks of the
// stream and the empty source; quiet and silent; every oscillator shape
// (the random one moves the engine-wide generator, which a trial pass must
// not do).
TEST(OfflineStream, StreamedOutputIsTheWholeBufferPass)
{
    for (int channels : {1, 2, 3}) {
        for (int frames : {0, 1, 2, 5461, 5462, 8191, 8192, 8193, 16383, 16384, 16385, 32767, 32768, 32769, 40001}) {
            for (bool silent : {false, true}) {
                std::vector<int32_t> input = QuietSignal(frames * channels, 7);
                if (silent) input.assign(input.size(), 0);
                const std::string what = std::to_string(channels) + " channels, " + std::to_string(frames) +
                                         " frames" + (silent ? ", silent" : "");
                std::vector<int32_t> filtered, referenced;
                const AudioError status = fxtest::RunOnce(input, channels, LowPass, &filtered);
                ASSERT_EQ(fxtest::RunOnce(input, channels, LowPassReference, &referenced), status) << what;
                if (status == AudioOk) {
                    EXPECT_EQ(WholeLowPass(input, channels), filtered) << what;
                }

                AudioObject* src = MemorySource(&input, channels);
                for (int shape : {LfoSine, LfoRectified, LfoRandomRamp}) {
                    AudioObjectSeekFrame(src, 0);
                    const Flanged fast = Flange(src, false, shape);
                    AudioObjectSeekFrame(src, 0);
                    const Flanged whole = Flange(src, true, shape);
                    ASSERT_EQ(whole.status, fast.status) << what << ", shape " << shape;
                    EXPECT_EQ(whole.output, fast.output) << what << ", shape " << shape;
                    EXPECT_EQ(whole.line, fast.line) << what << ", shape " << shape;
                }
                AudioObjectClose(src);
            }
        }
    }
}

// The samples a source gives when read once from its start.
std::vector<int32_t> ReadOnce(AudioObject* src)
{
    std::vector<int32_t> samples(static_cast<size_t>(AudioObjectGetLength(src)));
    int read = 0;
    AudioObjectRead(src, samples.data(), static_cast<int>(samples.size()), &read);
    samples.resize(static_cast<size_t>(read));
    AudioObjectSeekFrame(src, 0);
    return samples;
}

// Both effects over src from its start (where rewind puts it) against their
// whole-buffer passes over the samples it should give.
void ExpectProcessedAs(AudioObject* src, std::vector<int32_t> samples, int channels,
                       const std::function<void()>& rewind)
{
    rewind();
    AudioObject* dst = MemorySink(src);
    EXPECT_EQ(AudioOk, LowPass(src, dst));
    const int32_t* out = AudioObjectGetBuffer(dst);
    EXPECT_EQ(WholeLowPass(samples, channels), std::vector<int32_t>(out, out + AudioObjectGetLength(dst)))
        << channels << " channels";
    AudioObjectClose(dst);
    rewind();
    const Flanged fast = Flange(src, false);
    AudioObject* plain = MemorySource(&samples, channels);
    EXPECT_EQ(Flange(plain, true).output, fast.output) << channels << " channels";
    AudioObjectClose(plain);
}

// A level gate runs as the source is read and keeps its envelope: the
// effect must see the samples of one reading, not a second reading gated
// from the envelope the first one left.
TEST(OfflineStream, GatedSourceIsProcessedAsItReadsOnce)
{
    for (int channels : {1, 2}) {
        std::vector<int32_t> input = QuietSignal(40000 * channels, 11);
        AudioObject* src = MemorySource(&input, channels);
        ASSERT_EQ(AudioOk, AudioObjectSetLevelGate(src, 0.05f, -30.0f, -12.0f));
        std::vector<int32_t> gated = ReadOnce(src);
        ExpectProcessedAs(src, gated, channels, [&]() {
            AudioObjectSeekFrame(src, 0);
            AudioObjectSetLevelGate(src, 0.05f, -30.0f, -12.0f);  // the envelope from rest again
        });
        AudioObjectClose(src);
    }
}

// A file cut short by another program after it was opened reads short:
// the missing end is silence, as in the whole-buffer pass, never the
// samples of the block before it again.
TEST(OfflineStream, FileCutShortWhileOpenEndsInSilence)
{
    const std::string path = testsupport::ScratchDir("engine-fx-offline-stream") + "/cut.wav";
    for (int channels : {1, 2}) {
        std::vector<int32_t> input = QuietSignal(40000 * channels, 13);
        AudioFormat* format = fxtest::MakeFormat(channels);
        AudioFormatSetSampleSize(format, 2);
        AudioObject* file = AudioObjectCreateFile(format, path.c_str(), SoundKindWav);
        int written = 0;
        ASSERT_EQ(AudioOk, AudioObjectWrite(file, input.data(), static_cast<int>(input.size()), &written));
        ASSERT_EQ(AudioOk, AudioObjectClose(file));
        AudioFormatFree(format);

        AudioObject* src = AudioObjectOpenRead(path.c_str());
        ASSERT_EQ(AudioOk, AudioObjectGetError(src));
        ASSERT_EQ(static_cast<int32_t>(input.size()), AudioObjectGetLength(src));
        // Cut inside the second block of the stream.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2 * 17000 * channels);
        // The stream may still hold bytes read before the cut: read it through
        // once, then it gives what the file now holds.
        ReadOnce(src);
        std::vector<int32_t> present = ReadOnce(src);
        ASSERT_EQ(static_cast<size_t>(23000 * channels), present.size());
        present.resize(input.size(), 0);
        ExpectProcessedAs(src, present, channels, [&]() { AudioObjectSeekFrame(src, 0); });
        AudioObjectClose(src);
    }
}

// A memory source given as its own sink keeps what it read and gains the
// output after it, as in the whole-buffer pass: the writes of the streamed
// pass must not move the reading on.
TEST(OfflineStream, SourceAsItsOwnSinkGainsTheOutputAfterTheInput)
{
    for (int channels : {1, 2}) {
        const std::vector<int32_t> input = QuietSignal(40000 * channels, 17);
        AudioFormat* format = fxtest::MakeFormat(channels);
        AudioObject* both = AudioObjectFromBuffer(format, nullptr, 0);
        AudioFormatFree(format);
        int written = 0;
        ASSERT_EQ(AudioOk, AudioObjectWrite(both, input.data(), static_cast<int>(input.size()), &written));
        ASSERT_EQ(AudioOk, AudioObjectSeekFrame(both, 0));
        ASSERT_EQ(AudioOk, LowPass(both, both)) << channels << " channels";
        std::vector<int32_t> expected = input;
        const std::vector<int32_t> filtered = WholeLowPass(input, channels);
        expected.insert(expected.end(), filtered.begin(), filtered.end());
        const int32_t* held = AudioObjectGetBuffer(both);
        EXPECT_EQ(expected, std::vector<int32_t>(held, held + AudioObjectGetLength(both))) << channels << " channels";
        AudioObjectClose(both);
    }
}

}  // namespace
