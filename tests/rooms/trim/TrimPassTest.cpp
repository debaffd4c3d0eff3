// The take pass over synthetic stereo takes: silence around tones of a
// different pitch and level on each channel, written as 16-bit WAV files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/AudioObject.h"
#include "rooms/trim/TrimPass.h"
#include "tests/support/TestPaths.h"

namespace {

constexpr double kRate = 44100.0;
constexpr int kSecond = 88200;  // interleaved samples of one stereo second

struct Tone {
    int from, to;             // interleaved sample range
    double left, right;       // amplitudes, 0..1
};

// Interleaved 16-bit values: silence with a tone on [from, to); the left
// channel at 440 Hz, the right at 660 Hz, both starting at their peak.
std::vector<int16_t> Take(int samples, const Tone& tone, int clickAt = -1)
{
    std::vector<int16_t> take(static_cast<size_t>(samples), 0);
    for (int i = tone.from; i < tone.to; i += 2) {
        const double t = (i - tone.from) / 2 / kRate;
        take[i] = static_cast<int16_t>(std::lround(tone.left * 32767 * std::cos(2 * M_PI * 440 * t)));
        take[i + 1] = static_cast<int16_t>(std::lround(tone.right * 32767 * std::cos(2 * M_PI * 660 * t)));
    }
    if (clickAt >= 0) take[clickAt] = 32767;
    return take;
}

void WriteWav(const std::string& path, const std::vector<int16_t>& take)
{
    AudioFormat* format = AudioFormatNew();
    AudioFormatSet(format, static_cast<float>(kRate), 2, 2, 2);
    AudioObject* file = AudioObjectCreateFile(format, path.c_str(), SoundKindWav);
    AudioFormatFree(format);
    ASSERT_NE(file, nullptr);
    std::vector<int32_t> wide(take.size());
    for (size_t i = 0; i < take.size(); ++i) wide[i] = static_cast<int32_t>(static_cast<uint32_t>(take[i]) << 16);
    int written = 0;
    ASSERT_EQ(AudioObjectWrite(file, wide.data(), static_cast<int>(wide.size()), &written), 0);
    ASSERT_EQ(AudioObjectClose(file), 0);
}

struct ReadBack {
    std::vector<int16_t> samples;
    int channels = 0;
};

ReadBack ReadWav(const std::string& path)
{
    ReadBack back;
    AudioObject* file = AudioObjectOpenRead(path.c_str());
    EXPECT_NE(file, nullptr);
    if (!file) return back;
    EXPECT_EQ(AudioObjectGetError(file), 0);
    back.channels = AudioObjectGetChannels(file);
    std::vector<int32_t> wide(static_cast<size_t>(AudioObjectGetLength(file)));
    int read = 0;
    AudioObjectRead(file, wide.data(), static_cast<int>(wide.size()), &read);
    AudioObjectClose(file);
    for (int32_t v : wide) back.samples.push_back(static_cast<int16_t>(v >> 16));
    return back;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TrimPassSettings Defaults(bool trim, bool gain)
{
    return {trim, gain, -95.0, -55.0, 0.050, 0.250};
}

// Runs the pass on take and returns the kept samples (the trimmed file, or
// the take itself when the pass made none).
struct PassRun {
    TrimPassResult result;
    ReadBack kept;
    bool takeUntouched;
};

PassRun RunOn(const std::string& name, const std::vector<int16_t>& take, const TrimPassSettings& settings)
{
    const std::string path = testsupport::ScratchDir("trimpass_" + name) + "/take.wav";
    WriteWav(path, take);
    const std::string before = FileBytes(path);
    PassRun run{RunTrimPass(path, settings), {}, false};
    run.takeUntouched = FileBytes(path) == before;
    run.kept = ReadWav(run.result.trimmedReady ? TrimmedPathFor(path) : path);
    return run;
}

int Peak(const std::vector<int16_t>& samples, int from, int to, int channel)
{
    int peak = 0;
    for (int i = from + channel; i < to; i += 2) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

TEST(TrimPass, SilenceOnlyAndBothSettingsOffKeepTheTake)
{
    const std::vector<int16_t> silence = Take(kSecond, {0, 0, 0, 0});
    const std::vector<int16_t> tone = Take(2 * kSecond, {kSecond / 2, kSecond, 0.5, 0.25});
    struct Case {
        const char* name;
        const std::vector<int16_t>* take;
        TrimPassSettings settings;
        bool trimmed;
    } cases[] = {
        {"silence", &silence, Defaults(true, true), true},
        {"off", &tone, Defaults(false, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PassRun run = RunOn(c.name, *c.take, c.settings);
        EXPECT_EQ(run.result.result, 0);
        EXPECT_EQ(run.result.message, 0);
        EXPECT_EQ(run.result.trimmedReady, c.trimmed);
        EXPECT_TRUE(run.takeUntouched);
        EXPECT_EQ(run.kept.samples, *c.take);
    }
}

// One second of silence, two of tones, one of silence: the kept region
// starts the pre-roll before the first loud window and ends the post-roll
// after the first quiet one, on whole frames, with the channels in place.
TEST(TrimPass, ToneInTheMiddleIsKeptWithItsRollsOnFrames)
{
    const Tone tone{kSecond, 3 * kSecond, 0.5, 0.25};
    const std::vector<int16_t> take = Take(4 * kSecond, tone);
    const PassRun run = RunOn("middle", take, Defaults(true, false));
    ASSERT_EQ(run.result.result, 0);
    ASSERT_TRUE(run.result.trimmedReady);
    const std::vector<int16_t>& kept = run.kept.samples;
    ASSERT_EQ(run.kept.channels, 2);
    ASSERT_EQ(kept.size() % 2, 0u);

    // Where the take's first tone sample landed in the kept file.
    int toneAt = -1;
    for (size_t i = 0; i < kept.size() && toneAt < 0; ++i)
        if (kept[i] != 0) toneAt = static_cast<int>(i);
    ASSERT_GE(toneAt, 0);
    const int start = tone.from - toneAt;
    const int pre = 2205, post = 11025, window = 1102;
    EXPECT_EQ(start % 2, 0) << "the region starts on a frame";
    EXPECT_GE(start, tone.from - pre - window);
    EXPECT_LE(start, tone.from - pre + window);
    const int end = start + static_cast<int>(kept.size());
    EXPECT_GE(end, tone.to + post - window);
    EXPECT_LE(end, tone.to + post + 2 * window);
    // Every kept sample past the fades is the take's own, left on left.
    for (int i = 100; i + 100 < static_cast<int>(kept.size()); ++i)
        ASSERT_EQ(kept[i], take[start + i]) << "at " << i;
    EXPECT_GT(Peak(kept, 0, static_cast<int>(kept.size()), 0), 2 * Peak(kept, 0, static_cast<int>(kept.size()), 1) - 200);
}

// Without pre- and post-roll the fades fall inside the tone.
TEST(TrimPass, FadesOverTheFirstAndLastHundredSamples)
{
    const Tone tone{kSecond / 2, 3 * kSecond / 2, 0.9, 0.9};
    const std::vector<int16_t> take = Take(2 * kSecond, tone);
    TrimPassSettings settings = Defaults(true, false);
    settings.preRollSeconds = settings.postRollSeconds = 0.0;
    const PassRun run = RunOn("fades", take, settings);
    ASSERT_TRUE(run.result.trimmedReady);
    const std::vector<int16_t>& kept = run.kept.samples;
    ASSERT_GT(kept.size(), 400u);
    EXPECT_EQ(kept[0], 0);
        // The faded samples grow from nothing: the first ten stay far below the tone's peak.
    EXPECT_LT(Peak(kept, 0, 20, 0), 32767 * 0.9 * 0.1 + 2);
    EXPECT_LT(Peak(kept, static_cast<int>(kept.size()) - 20, static_cast<int>(kept.size()), 0), 32767 * 0.9 * 0.1 + 2);
    EXPECT_GT(Peak(kept, 200, static_cast<int>(kept.size()) - 200, 0), 29000);
}

// Gain raises only a quiet take, and the limiter keeps a raised click in range.
TEST(TrimPass, GainRaisesOnlyAQuietTakeWithinFullScale)
{
    struct Case {
        const char* name;
        double amplitude;
        int clickAt;
        int minPeak, maxPeak;  // left channel peak outside the click
        bool unchanged;
    } cases[] = {
        {"loud", 0.5, -1, 0, 0, true},
        {"quiet", 0.1, -1, 5500, 9000, false},
        // The bend (knee 0) reaches the whole run the click is in: all of the take.
        {"quiet with click", 0.1, kSecond / 2 + 1000, 4000, 9000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int16_t> take = Take(kSecond, {0, kSecond, c.amplitude, c.amplitude}, c.clickAt);
        const PassRun run = RunOn(std::string("gain_") + (c.clickAt >= 0 ? "click" : c.name), take,
                                  Defaults(false, true));
        ASSERT_EQ(run.result.result, 0);
        ASSERT_TRUE(run.result.trimmedReady);
        const std::vector<int16_t>& kept = run.kept.samples;
        if (c.unchanged) {
            // Trim off: only exact digital silence at the ends goes.
            ASSERT_GE(kept.size(), take.size() - 4);
            for (size_t i = 200; i + 200 < kept.size(); ++i) ASSERT_EQ(kept[i], take[i]) << i;
            continue;
        }
        const int peak = Peak(kept, 200, kSecond / 2, 0);
        EXPECT_GE(peak, c.minPeak);
        EXPECT_LE(peak, c.maxPeak);
        if (c.clickAt >= 0) {
            // The click: raised past full scale, bent down and kept positive.
            int loudest = 0;
            for (int i = c.clickAt - 8; i <= c.clickAt + 8; ++i) loudest = std::max<int>(loudest, kept[i]);
            EXPECT_GT(loudest, 30000);
        }
    }
}

TEST(TrimPass, MissingTakeLeavesNothingBehind)
{
    const std::string path = testsupport::ScratchDir("trimpass_missing") + "/none.wav";
    const TrimPassResult result = RunTrimPass(path, Defaults(true, true));
    EXPECT_EQ(result.result, 6);
    EXPECT_FALSE(result.trimmedReady);
    std::ifstream trimmed(TrimmedPathFor(path));
    EXPECT_FALSE(trimmed.good());
}

// A hand-made WAV: the header's values as given, then dataBytes of a loud
// pattern, whatever the header claims.
std::string RawWav(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign, uint32_t dataClaim,
                   size_t dataBytes)
{
    auto put16 = [](std::string& s, uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    auto put32 = [&](std::string& s, uint32_t v) { put16(s, uint16_t(v & 0xffff)); put16(s, uint16_t(v >> 16)); };
    std::string wav = "RIFF";
    put32(wav, uint32_t(36 + dataBytes));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, channels);
    put32(wav, rate);
    put32(wav, rate * blockAlign);
    put16(wav, blockAlign);
    put16(wav, bits);
    wav += "data";
    put32(wav, dataClaim);
    for (size_t i = 0; i < dataBytes; ++i) wav += char(i % 7 == 0 ? 0x7f : 0x90 + i % 13);
    return wav;
}

// Damaged and unusual takes: the pass ends cleanly, the take stays byte for
// byte, and a trimmed file it offers holds no more than the take did.
TEST(TrimPass, HostileTakesAreNeverLost)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no frames", RawWav(2, 44100, 16, 4, 0, 0)},
        {"one frame", RawWav(2, 44100, 16, 4, 4, 4)},
        {"odd bytes", RawWav(2, 44100, 16, 4, 7, 7)},
        {"8-bit mono", RawWav(1, 22050, 8, 1, 5000, 5000)},
        {"24-bit mono", RawWav(1, 44100, 24, 3, 3000, 3000)},
        {"24-bit odd", RawWav(2, 44100, 24, 6, 3001, 3001)},
        {"data past the end", RawWav(2, 44100, 16, 4, 400000, 4000)},
        {"huge data size", RawWav(2, 44100, 16, 4, 0xfffffff0u, 4000)},
        {"no channels", RawWav(0, 44100, 16, 0, 4000, 4000)},
        {"many channels", RawWav(65535, 44100, 16, 65535 * 2, 4000, 4000)},
        {"no rate", RawWav(2, 0, 16, 4, 4000, 4000)},
        {"huge rate", RawWav(2, 0xffffffffu, 16, 4, 4000, 4000)},
        {"two billion rate", RawWav(2, 2000000000u, 16, 4, 4000, 4000)},
        {"no bits", RawWav(2, 44100, 0, 0, 4000, 4000)},
        {"64 bits", RawWav(2, 44100, 64, 16, 4000, 4000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testsupport::ScratchDir(std::string("trimpass_hostile_") + c.name) + "/take.wav";
        {
            std::ofstream out(path, std::ios::binary);
            out << c.bytes;
        }
        const TrimPassResult result = RunTrimPass(path, Defaults(true, true));
        EXPECT_EQ(FileBytes(path), c.bytes);
        if (!result.trimmedReady) {
            EXPECT_NE(result.result, 0);
            EXPECT_FALSE(std::ifstream(TrimmedPathFor(path)).good());
            continue;
        }
        EXPECT_EQ(result.result, 0);
        AudioObject* trimmed = AudioObjectOpenRead(TrimmedPathFor(path).c_str());
        ASSERT_NE(trimmed, nullptr);
        EXPECT_EQ(AudioObjectGetError(trimmed), 0);
        EXPECT_LE(static_cast<size_t>(AudioObjectGetByteLength(trimmed)), c.bytes.size() - 44);
        AudioObjectClose(trimmed);
    }
}

// Typed settings out of every range: the pass ends cleanly and the take
// stays as it was.
TEST(TrimPass, HostileSettingsKeepTheTake)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<int16_t> tone = Take(2 * kSecond, {kSecond / 2, kSecond, 0.01, 0.01});
    const TrimPassSettings cases[] = {
        {true, true, -95.0, 1e30, 0.05, 0.25},  {true, true, -95.0, inf, 0.05, 0.25},
        {true, true, -95.0, nan, 0.05, 0.25},   {true, true, nan, -55.0, nan, nan},
        {true, true, -inf, -inf, -1.0, -1.0},   {true, true, -95.0, -55.0, 1e30, 1e30},
        {true, true, 1e30, 1e30, inf, inf},
    };
    int index = 0;
    for (const TrimPassSettings& settings : cases) {
        SCOPED_TRACE(index);
        const PassRun run = RunOn("hostile_settings_" + std::to_string(index++), tone, settings);
        EXPECT_TRUE(run.takeUntouched);
        EXPECT_LE(run.kept.samples.size(), tone.size());
    }
}

}  // namespace
